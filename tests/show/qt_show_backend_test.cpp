#include "platform/show/qt_show_backend.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWindow>
#include <csignal>
#include <fstream>

#include "base/message_box.h"
#include "platform/termination_signals.h"
#include "saver/run_show.h"
#include "tests/platform/qt_test_app.h"

namespace kv {
namespace {

bool ShowWindowIsUp() {
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    // The product name (Windows-1252 in the project) is the window's title.
    if (window->title() == QStringLiteral("Caf\u00e9 Scenes") && window->isVisible()) return true;
  }
  return false;
}

// Notes, for each message, whether the show's window was up; then ends the
// show as a host would.
class WindowProbe final : public MessageBox {
 public:
  void Show(const std::string& text) override { Record(text); }
  void ShowError(const std::string& text) override { Record(text); }
  std::vector<std::pair<std::string, bool>> seen;

 private:
  void Record(const std::string& text) {
    seen.emplace_back(text, ShowWindowIsUp());
    std::raise(SIGTERM);
  }
};

// A project without files says so without opening the show's window; one
// whose every file the user unchecked opens it and says it cannot run.
TEST(QtShowBackend, TheWindowOpensOnlyForAProjectWithFiles) {
  test::TestApp();
  const TerminationSignals termination;
  WindowProbe probe;
  SetMessages(&probe);
  const std::string program = testing::TempDir() + "Probe.scr";
  std::ofstream(program) << "";
  std::ofstream(testing::TempDir() + "Probe.ini") << "[Setting]\nImageMode=2\n[Files]\n0=\n";
  TKVCProject project;
  project.Setting.ProductName = "Caf\xE9 Scenes";
  {
    QtShowBackend backend(QtShowBackend::Target::kDesktop, 0, testing::TempDir(), program, false, &project.Setting);
    RunShow(project, backend, program);
  }
  project.FileList.Names = {testing::TempDir() + "a.bmp"};
  project.FileList.Flags = {"TRUE"};
  {
    QtShowBackend backend(QtShowBackend::Target::kDesktop, 0, testing::TempDir(), program, false, &project.Setting);
    RunShow(project, backend, program);
  }
  SetMessages(nullptr);
  ASSERT_EQ(probe.seen.size(), 2u);
  EXPECT_EQ(probe.seen[0], std::make_pair(std::string("No image found in Images List."), false));
  EXPECT_EQ(probe.seen[1], std::make_pair(std::string("Unable to run screensaver.\r\nPlease configure!"), true));
}

}  // namespace
}  // namespace kv

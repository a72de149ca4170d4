// kvtool forms render: a designed window drawn as the configuration window
// opens it, without a screen.
#include "tools/kvtool/forms_render.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <memory>
#include <optional>

#include "base/error.h"
#include "base/text.h"
#include "config/config_window.h"
#include "platform/forms/designed_form_window.h"
#include "platform/forms/qt_designed_window_factory.h"
#include "tools/kvtool/command_registry.h"
#include "tools/kvtool/forms_source.h"

namespace kv::tool {
namespace {

struct RenderOptions {
  std::string path;
  std::string form;
  std::string output;
  std::optional<int32_t> index;  // the selected picture; else as the window opens
};

// Takes exactly one positional PATH; each option takes the following argument as its value, and a
// missing value, an unknown dash argument (a lone "-" included) or a second positional throws
// UsageError.
RenderOptions ParseOptions(const std::vector<std::string>& args) {
  RenderOptions options;
  bool has_form = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Advances i past the value, so the value is never read again as an argument of its own.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError{arg + " needs a value"};
      return args[++i];
    };
    if (arg == "--form") {
      options.form = value();
      has_form = true;
    } else if (arg == "-o") {
      options.output = value();
    } else if (arg == "--index") {
      const auto index = ParseInt32(value());
      if (!index) throw UsageError{"--index needs an integer"};
      options.index = *index;
    } else if (!arg.empty() && arg[0] == '-') {
      throw UsageError{"unknown option " + arg};
    } else if (options.path.empty()) {
      options.path = arg;
    } else {
      throw UsageError{"unexpected argument " + arg};
    }
  }
  if (options.path.empty()) throw UsageError{"PATH is required"};
  if (!has_form) throw UsageError{"--form NAME is required"};
  if (options.output.empty()) throw UsageError{"-o OUT.png is required"};
  return options;
}

// Nothing of the desktop is reached while a window is rendered.
class OffscreenServices final : public ConfigServices {
 public:
  // Every question is answered no and the settings dialog reports that it was not accepted, so no
  // prompt can wait for a user.
  bool AskYesNo(const std::string&) override { return false; }
  void OpenDocument(const std::string&) override {}
  void RunShow(TKVCProject&) override {}
  DesktopWallpaper* Desktop() override { return nullptr; }
  bool RunSettingsDialog(SettingsDialogState&) override { return false; }
  void SetApplicationTitle(const std::string&) override {}
  // Windows are built by a Qt factory, which the static_cast to QtDesignedWindow in Render relies
  // on.
  DesignedWindowFactory& Windows() override { return factory_; }

 private:
  QtDesignedWindowFactory factory_;
};

void Render(const RenderOptions& options) {
  FormsSource source = LoadFormsSource(options.path);
  // Fails only when nothing was read; a partly loaded file still renders the definitions read
  // before the error.
  if (!source.loadError.empty() && source.forms.Items().empty()) throw Error(source.loadError);
  // A form file alone shows its placeholders as they are written.
  TKVCProject plain;
  plain.Setting.ProductName = "<ScreensaverName>";
  plain.Setting.Publisher = "<CompanyName>";
  plain.Setting.Website = "<Website>";
  TKVCProject& project = source.project ? *source.project : plain;
  // A screensaver's preferences apply as they do for /C; a form file has none.
  const ProgramStart start{options.path, source.project ? "/C" : ""};
  OffscreenServices services;
  // The session keeps references to these locals; window is declared after them, so it is
  // destroyed first.
  ConfigSession session(source.forms, project, start, services);
  // The command-line name arrives as UTF-8 and is converted to Windows-1252 before the lookup.
  std::unique_ptr<TfmKVConfigWindow> window = OpenDesignedWindow(session, Utf8ToCp1252(options.form));

  // The first show runs the window's own opening step (FormShow).
  QDialog& dialog = static_cast<QtDesignedWindow&>(window->Window()).Dialog();
  dialog.show();
  // Selecting after show() keeps the opening step from overriding the chosen picture.
  if (options.index) {
    window->SelectPicture(*options.index);
    for (DesignedControl* control : window->Window().Controls()) {
      // Each grid gets the window's own current index, not the raw option, so the grid matches
      // what SelectPicture kept.
      if (ThumbnailGridView* grid = control->AsThumbnailGrid()) grid->SelectItem(window->CurrentIndex());
    }
  }
  // Lets pending layout and paint events run so the grab sees the finished window.
  QApplication::processEvents();
  const QImage image = dialog.grab().toImage();
  dialog.hide();
  if (!image.save(QString::fromStdString(options.output), "PNG")) {
    throw Error("kvtool forms render: cannot write " + options.output);
  }
}

}  // namespace

// Options are parsed before any QApplication exists, so a usage error is reported without starting
// Qt.
int RunFormsRender(const std::vector<std::string>& args) {
  const RenderOptions options = ParseOptions(args);
  // A platform set by the caller is kept; otherwise Qt runs offscreen and needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // These are static because QApplication keeps argc and argv and requires them to stay valid
  // while it lives.
  static int argc = 1;
  static char name[] = "kvtool";
  static char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  Render(options);
  return 0;
}

// Registers the command under its two-word name, which main matches against the first two
// arguments.
KV_TOOL_COMMAND("forms render", "forms render PATH --form NAME -o OUT.png [--index N]",
                "a designed window as it opens, rendered offscreen to PNG (--index: the selected picture)",
                RunFormsRender);

}  // namespace kv::tool

/*
 * Tests how Qt key codes map to virtual-key numbers and typed characters, and how InputRouter
 * passes Qt events on to a ShowInput. RecordingInput logs each call as text so every test can
 * check the exact sequence. Forwarding happens only between BeginPump and EndPump, and music and
 * close notices wait for a pump. A router told not to forward user input still turns window close
 * requests into HostClose.
 */
#include "platform/show/input_router.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "saver/platform_interfaces.h"
#include "tests/platform/qt_test_app.h"

namespace kv {
namespace {

// Each override appends one short line to log, which keeps the order of calls so ElementsAre can
// check it.
class RecordingInput final : public ShowInput {
 public:
  void MouseMove(int32_t x, int32_t y) override {
    log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  }
  void MouseDown() override { log.push_back("down"); }
  void MouseUp() override { log.push_back("up"); }
  void KeyDown(int32_t vk) override { log.push_back("key " + std::to_string(vk)); }
  void KeyPress(uint32_t ch) override { log.push_back("char " + std::to_string(ch)); }
  void MusicNotify() override { log.push_back("music"); }
  void HostClose() override { log.push_back("close"); }
  std::vector<std::string> log;
};

TEST(VirtualKeyFromQt, MapsFunctionCursorAndLetterKeys) {
  // Function keys count up from 112 and Key_A maps to the letter's own code; Key_Menu is expected
  // to give 0.
  const std::pair<int, int32_t> cases[] = {{Qt::Key_F1, 112},    {Qt::Key_F2, 113},   {Qt::Key_F12, 123},
                                           {Qt::Key_Left, 37},   {Qt::Key_Down, 40},  {Qt::Key_A, 'A'},
                                           {Qt::Key_Escape, 27}, {Qt::Key_Shift, 16}, {Qt::Key_Menu, 0}};
  for (const auto& [qt, vk] : cases) EXPECT_EQ(VirtualKeyFromQt(qt), vk) << qt;
}

TEST(TypedCharacter, CharacterKeysTypeAndOthersDoNot) {
  test::TestApp();
  // Delete carries the text \x7f yet is expected to type 0, so the result does not follow the
  // event text alone.
  struct Case {
    int key;
    QString text;
    uint32_t typed;
  } cases[] = {{Qt::Key_A, "a", 'a'},        {Qt::Key_Space, " ", ' '}, {Qt::Key_Return, "\r", 13},
               {Qt::Key_Escape, "\x1b", 27}, {Qt::Key_F1, "", 0},       {Qt::Key_Right, "", 0},
               {Qt::Key_Delete, "\x7f", 0}};
  for (const auto& c : cases) {
    QKeyEvent event(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
    EXPECT_EQ(TypedCharacter(&event), c.typed) << c.key;
  }
}

TEST(InputRouter, ForwardsOnlyWhilePumping) {
  test::TestApp();
  InputRouter router;
  RecordingInput input;
  router.SetInput(&input);
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, "");
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  EXPECT_TRUE(router.Dispatch(&letter));  // handled, but dropped: not pumping
  router.BeginPump();
  router.Dispatch(&f1);
  router.Dispatch(&letter);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(11, 12), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  router.Dispatch(&press);
  QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(300, 200), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  router.Dispatch(&move);
  router.EndPump();
  // The letter gives both a key entry (88) and a char entry (120 for 'x'). The right-button press
  // logs as down, and the move reports the second, global, position (300, 200) rather than the
  // local one.
  EXPECT_THAT(input.log, ::testing::ElementsAre("key 112", "key 88", "char 120", "down", "move 300,200"));
}

TEST(InputRouter, KeepsMusicAndCloseUntilTheNextPump) {
  test::TestApp();
  InputRouter router;
  RecordingInput input;
  router.SetInput(&input);
  router.MusicNotify();
  router.HostClose();
  // Both notices are held while no pump runs. They come out close first and music second, although
  // music was sent first.
  EXPECT_TRUE(input.log.empty());
  router.BeginPump();
  router.EndPump();
  router.BeginPump();
  router.EndPump();
  EXPECT_THAT(input.log, ::testing::ElementsAre("close", "music"));
}

// The router of a window the show is embedded in.
class HostWindowRouter : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestApp();
    router.SetInput(&input);
    router.SetForwardUserInput(false);
    router.BeginPump();
  }
  void TearDown() override { router.EndPump(); }
  InputRouter router;
  RecordingInput input;
};

TEST_F(HostWindowRouter, AWindowCloseRequestBecomesHostCloseAndKeepsTheWindow) {
  QCloseEvent close;
  EXPECT_TRUE(router.Dispatch(&close));
  // The event is left unaccepted, so Qt does not close the window.
  EXPECT_FALSE(close.isAccepted());
  EXPECT_THAT(input.log, ::testing::ElementsAre("close"));
}

TEST_F(HostWindowRouter, InputIsNotForwarded) {
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  EXPECT_TRUE(router.Dispatch(&letter));
  router.HostClose();
  // HostClose sent during the pump still reaches the input, although the key press did not.
  EXPECT_THAT(input.log, ::testing::ElementsAre("close"));
}

}  // namespace
}  // namespace kv

#include "config/action_list.h"

#include <gtest/gtest.h>

#include "base/error.h"

namespace kv {
namespace {

TEST(ActionListTest, ReadsActionsAsTheyStand) {
  TActionList list;
  list.LoadFromText(
      "3\r\n"
      "btnWeb\r\n0\r\nhttp://example.com/<Website>\r\n \r\n \r\n"
      " Button2\r\n265\r\nParam one \r\n\tP2\r\n \r\n"
      "btnClose\r\n-1\r\nA\r\nB\r\nC");
  ASSERT_EQ(list.Items().size(), 3u);
  EXPECT_EQ(list.Items()[0].first, "btnWeb");
  EXPECT_EQ(list.Items()[0].second.Param1, "http://example.com/<Website>");
  EXPECT_EQ(list.Items()[0].second.Param2, " ");
  // Keys and parameters keep their blanks; the kind keeps its low 8 bits.
  EXPECT_EQ(list.Items()[1].first, " Button2");
  EXPECT_EQ(list.Items()[1].second.Kind, kActionSetWallpaper);
  EXPECT_EQ(list.Items()[1].second.Param1, "Param one ");
  EXPECT_EQ(list.Items()[1].second.Param2, "\tP2");
  EXPECT_EQ(list.Items()[2].second.Kind, 255);
  EXPECT_EQ(list.Items()[2].second.Param3, "C");

  EXPECT_EQ(list.FindAction("Button2"), nullptr);
  EXPECT_EQ(list.FindAction(" button2"), &list.Items()[1].second);
  EXPECT_EQ(list.FindAction("BTNCLOSE"), &list.Items()[2].second);
  EXPECT_EQ(list.FindAction("nothing"), nullptr);
}

// Counts and kinds are read as the settings dialog reads a typed number:
// leading blanks are skipped.
TEST(ActionListTest, LeadingBlanksOfCountAndKindAreSkipped) {
  TActionList list;
  list.LoadFromText(" 1\nk\n  6\na\nb\nc");
  ASSERT_EQ(list.Items().size(), 1u);
  EXPECT_EQ(list.Items()[0].second.Kind, kActionCloseWindow);
}

TEST(ActionListTest, FirstOfTwoEqualKeysWins) {
  TActionList list;
  list.LoadFromText("2\nMyButton1\n1\nFirst\n \n \nmybutton1\n2\nSecond\n \n ");
  ASSERT_NE(list.FindAction("mybutton1"), nullptr);
  EXPECT_EQ(list.FindAction("mybutton1")->Param1, "First");
  EXPECT_EQ(list.FindAction("MYBUTTON1")->Param1, "First");
}

TEST(ActionListTest, EmptyAndZeroCounts) {
  for (const char* text : {"", "0", "-4\nx", "0\ngarbage\nthat\nis\nignored"}) {
    TActionList list;
    list.LoadFromText(text);
    EXPECT_TRUE(list.Items().empty()) << text;
  }
}

TEST(ActionListTest, DamagedTextsAreErrors) {
  const char* const texts[] = {
      "two",                        // count not a number
      "1 \nk\n1\na\nb\nc",          // count with a trailing blank
      "1\nk\n1\na\nb",              // one line short
      "2\nk\n1\na\nb\nc",           // second action missing
      "1\nk\nx\na\nb\nc",           // kind not a number
      "1\nk\n9999999999\na\nb\nc",  // kind beyond 32 bits
      "1\nk\n\na\nb\nc",            // empty kind
  };
  for (const char* text : texts) {
    TActionList list;
    EXPECT_THROW(list.LoadFromText(text), Error) << text;
  }
}

}  // namespace
}  // namespace kv

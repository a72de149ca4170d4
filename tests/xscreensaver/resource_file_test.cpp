// The preferences file read by xscreensaver's rules.
#include <gtest/gtest.h>

#include "xscreensaver/resource_file.h"

namespace kv::xss {
namespace {

struct Case {
  const char* text;
  const char* key;
  const char* value;  // nullptr: no such resource
};

TEST(ResourceFile, ReadsAsXscreensaverDoes) {
  const Case cases[] = {
      {"mode:\t\tone\n", "mode", "one"},
      {"mode:  one  \r\n", "mode", "one"},
      {"Mode: random\nmode: one\n", "MODE", "one"},                    // the last wins, any case
      {"mode : one\n", "mode", nullptr},                               // the key is not stripped
      {"# mode: one\n", "mode", nullptr},
      {"! mode: one\n;x: y\n", "mode", nullptr},
      {"#comment \\\nmode: one\n", "mode", nullptr},                   // a comment goes on too
      {"programs: a \\n\\\n\tb\n", "programs", "a \n\tb"},             // escapes, continuation
      {"text: a\\tb\\\\n\\q\n", "text", "a\tb\\nq"},                    // "\\" then "n"; "\q" is q
      {"text: one\\\n", "text", "one"},                                // continued into the end
      {"text: ab\\", "text", "ab"},                                    // a last "\" ends the text
      {"text:\\ \n", "text", ""},                                      // an escaped blank is stripped too
      {"x:\\\nmode: one\n", "x", "mode: one"},
      {"\\\nmode: one\n", "mode", "one"},                              // two characters do not continue
  };
  for (const Case& c : cases) {
    const ResourceFile file = ReadResourceFile(c.text);
    const Resource* found = FindResource(file, c.key);
    if (!c.value) {
      EXPECT_EQ(found, nullptr) << c.text;
    } else {
      ASSERT_NE(found, nullptr) << c.text;
      EXPECT_EQ(found->value, c.value) << c.text;
    }
  }
}

TEST(ResourceFile, ANulJoinsTheRestOfItsLineToTheNext) {
  using namespace std::string_literals;
  const ResourceFile file = ReadResourceFile("text: a\0b\nc: d\n"s);
  ASSERT_EQ(file.resources.size(), 1u);
  EXPECT_EQ(file.resources[0].value, "ac: d");
}

TEST(ResourceFile, ResourcesKnowTheirPhysicalLines) {
  const ResourceFile file = ReadResourceFile("a: 1\nprograms: x \\n\\\n  y \\n\\\n  z\nb: 2\n");
  ASSERT_EQ(file.resources.size(), 3u);
  EXPECT_EQ(file.resources[1].first_line, 1u);
  EXPECT_EQ(file.resources[1].end_line, 4u);
  EXPECT_EQ(file.resources[2].first_line, 4u);
}

TEST(ResourceFile, EscapedTextReadsBackExactly) {
  for (const std::string text : {"a\\nb", "tab\there", "cr\rlf\nend", "back\\", "\\\\\\", "plain"}) {
    const ResourceFile file = ReadResourceFile("k: <" + EscapeResourceText(text) + ">\n");
    ASSERT_EQ(file.resources.size(), 1u) << text;
    EXPECT_EQ(file.resources[0].value, "<" + text + ">");
  }
}

}  // namespace
}  // namespace kv::xss

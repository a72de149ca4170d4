// Authors' UTF-8 into Windows-1252: exact for texts, transliterated for names.
#include <gtest/gtest.h>

#include "base/cp1252.h"
#include "base/error.h"

namespace kv {
namespace {

// IsUtf8Text is true only for valid UTF-8 that holds at least one multi-byte sequence; plain ASCII
// counts as not UTF-8.
TEST(Cp1252, TellsUtf8FromCp1252AndAscii) {
  EXPECT_TRUE(IsUtf8Text("Z\xC3\xBCrich"));
  EXPECT_TRUE(IsUtf8Text("\xE2\x82\xAC 5"));
  EXPECT_FALSE(IsUtf8Text("Zurich"));        // nothing beyond ASCII
  EXPECT_FALSE(IsUtf8Text("Z\xFCrich"));     // Windows-1252
  EXPECT_FALSE(IsUtf8Text("\xC0\x80"));      // overlong
  EXPECT_FALSE(IsUtf8Text("\xED\xA0\x80"));  // surrogate
  EXPECT_FALSE(IsUtf8Text("caf\xC3"));       // cut short
}

// Each character that Windows-1252 holds maps to its byte, even outside Latin-1. The second
// argument is the context that starts the error message, followed by the character and its code
// point.
TEST(Cp1252, ExactConversionNamesWhatItCannotHold) {
  EXPECT_EQ(Utf8ToCp1252Exact("Z\xC3\xBCrich \xE2\x82\xAC \xE2\x80\x93 \xC5\x92uvre", "x"),
            "Z\xFCrich \x80 \x96 \x8Cuvre");
  try {
    Utf8ToCp1252Exact("Praha \xC4\x8C", "project.ini, [General] ProductName");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(),
                 "project.ini, [General] ProductName: the character '\xC4\x8C' (U+010C) cannot be written in "
                 "Windows-1252");
  }
  // A character beyond the code page and a byte that is not valid UTF-8 both throw.
  EXPECT_THROW(Utf8ToCp1252Exact("\xF0\x9F\x93\xB7", "x"), Error);  // an emoji
  EXPECT_THROW(Utf8ToCp1252Exact("a\xFF", "x"), Error);
}

TEST(Cp1252, NamesKeepWhatTheCodePageHoldsAndTransliterateTheRest) {
  const struct {
    const char* utf8;
    const char* cp1252;
  } cases[] = {
      {"Z\xC3\xBCrich.jpg", "Z\xFCrich.jpg"},
      {"\xC5\x81\xC3\xB3" "d\xC5\xBA \xC5\xBE.png", "L\xF3" "dz \x9E.png"},  // ž is in the code page, ź is not
      {"Ho\xC3\xA0ng Vi\xE1\xBB\x87t.heic", "Ho\xE0ng Viet.heic"},
      {"\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1.jpg", "_____.jpg"},
      {"ASCII only", "ASCII only"},
  };
  // Names never throw here: characters the code page holds are kept, accented letters fall back to
  // their base letter, and each character that cannot be mapped becomes one underscore.
  for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1252Name(c.utf8), c.cp1252) << c.utf8;
}

}  // namespace
}  // namespace kv

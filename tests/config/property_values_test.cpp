// Typed reading of form-text values: colours and fonts.
#include "config/property_values.h"

#include <gtest/gtest.h>

#include "base/error.h"

namespace kv {
namespace {

// Wraps an integer in the property shape that ColorValue and ApplyFontProperty take.
FormProperty Integer(int64_t v) {
  FormProperty p{"P", {}, 1};
  p.value.kind = FormValue::Kind::Integer;
  p.value.integer = v;
  return p;
}

// Same as Integer, but holding an identifier text.
FormProperty Ident(std::string text) {
  FormProperty p{"P", {}, 1};
  p.value.kind = FormValue::Kind::Identifier;
  p.value.text = std::move(text);
  return p;
}

TEST(ColorTable, NamesIntegersAndSystemColoursResolveToRgb) {
  EXPECT_EQ(ColorToRgb(*ColorFromIdentifier("clRed")), 0xFFFF0000u);
  EXPECT_EQ(ColorToRgb(*ColorFromIdentifier("CLNAVY")), 0xFF000080u);
  // Integers are 0x00BBGGRR.
  EXPECT_EQ(ColorToRgb(ColorValue(Integer(0x00336699))), 0xFF996633u);
  // clBtnFace as a name, as the signed integer a text stores, and in the
  // older 0x80000000 form: one table entry.
  const uint32_t face = ColorToRgb(*ColorFromIdentifier("clBtnFace"));
  // -16777201 is 0xFF00000F as a signed 32-bit value. That form, the 0x8000000F form and the name
  // clBtnFace must all resolve to one colour.
  EXPECT_EQ(ColorToRgb(ColorValue(Integer(-16777201))), face);
  EXPECT_EQ(ColorToRgb(static_cast<TColor>(0x8000000Fu)), face);
  EXPECT_EQ(ColorToRgb(ColorValue(Integer(0xFF00000F))), face);
  // kClNone is drawn with the same RGB as kClWindow.
  EXPECT_EQ(ColorToRgb(kClNone), ColorToRgb(kClWindow));
  EXPECT_FALSE(ColorFromIdentifier("clNotAColour"));
  EXPECT_THROW(ColorValue(Ident("clNotAColour")), Error);
}

TEST(FontSpec, HeightSizeStyleAndColour) {
  FontSpec font;
  EXPECT_EQ(FontPixelSize(font), 11);
  EXPECT_TRUE(ApplyFontProperty(font, "Size", Integer(8)));
  // Size 8 is stored as the negative height -11. The default FontSpec already reports a pixel size
  // of 11.
  EXPECT_EQ(font.height, -11);
  EXPECT_TRUE(ApplyFontProperty(font, "Height", Integer(-13)));
  EXPECT_EQ(FontPixelSize(font), 13);
  EXPECT_TRUE(ApplyFontProperty(font, "Height", Integer(16)));
  // A positive height of 16 gives a pixel size of 14, unlike a negative height, whose magnitude is
  // the pixel size.
  EXPECT_EQ(FontPixelSize(font), 14);

  FormProperty style{"Font.Style", {}, 3};
  style.value.kind = FormValue::Kind::Set;
  style.value.items = {"fsBold", "fsUnderline"};
  ASSERT_TRUE(ApplyFontProperty(font, "Style", style));
  EXPECT_TRUE(font.bold && font.underline && !font.italic && !font.strikeOut);
  style.value.items = {};
  // An empty set clears the bold and underline that were set before it.
  ApplyFontProperty(font, "Style", style);
  EXPECT_FALSE(font.bold);
  style.value.items = {"fsHeavy"};
  EXPECT_THROW(ApplyFontProperty(font, "Style", style), Error);

  // An unhandled property such as Charset returns false rather than throwing.
  EXPECT_FALSE(ApplyFontProperty(font, "Charset", Ident("DEFAULT_CHARSET")));
  EXPECT_TRUE(ApplyFontProperty(font, "Color", Ident("clWhite")));
  EXPECT_EQ(font.color, 0xFFFFFF);
  // An integer value for Name is a type error and throws.
  EXPECT_THROW(ApplyFontProperty(font, "Name", Integer(3)), Error);
}

}  // namespace
}  // namespace kv

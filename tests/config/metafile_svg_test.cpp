/*
 * Checks MetafileToSvg, which turns Windows or enhanced metafile bytes into SVG text of the
 * requested size. It is run on the fixture's red rectangle, and truncated, zeroed or wrong-format
 * input must throw Error.
 */
#include "config/metafile_svg.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "tests/config/metafile_fixture.h"

namespace kv {
namespace {

using testing::Bytes;
using testing::RedRectangleEmf;
using testing::RedRectangleWmf;

TEST(MetafileSvgTest, DrawsBothKindsOfMetafile) {
  // The rectangle keeps its place in the picture's frame.
  const std::string wmf = MetafileToSvg(FormPictureFormat::Wmf, RedRectangleWmf(), 100, 50);
  EXPECT_NE(wmf.find("<svg width=\"100\" height=\"50\""), std::string::npos) << wmf;
  // The rectangle spans 50 of the picture's 100 units of width, so the drawn rect is 50 wide in a
  // 100-wide frame.
  EXPECT_NE(wmf.find("width=\"50.000000\""), std::string::npos) << wmf;
  EXPECT_NE(wmf.find("fill:red"), std::string::npos) << wmf;
  const std::string emf = MetafileToSvg(FormPictureFormat::Emf, RedRectangleEmf(), 100, 50);
  EXPECT_NE(emf.find("<svg"), std::string::npos) << emf;
  EXPECT_NE(emf.find("fill=\"#FF0000\""), std::string::npos) << emf;
}

TEST(MetafileSvgTest, DamagedMetafilesAreErrors) {
  Bytes cut = RedRectangleWmf();
  cut.resize(30);
  EXPECT_THROW(MetafileToSvg(FormPictureFormat::Wmf, cut, 100, 50), Error);
  EXPECT_THROW(MetafileToSvg(FormPictureFormat::Emf, Bytes(20, 0), 100, 50), Error);
  // Valid metafile bytes are rejected when Bmp is given, so the format argument chooses the
  // reader.
  EXPECT_THROW(MetafileToSvg(FormPictureFormat::Bmp, RedRectangleWmf(), 100, 50), Error);
}

}  // namespace
}  // namespace kv

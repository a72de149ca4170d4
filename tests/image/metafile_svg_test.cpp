/*
 * Checks that MetafileToSvg turns the shared red-rectangle WMF and EMF fixtures into SVG text,
 * still draws them when the WMF header's largest-record figure is altered, and throws Error for
 * cut or inconsistent files. Every conversion goes through Svg, so all results use the same 100 x
 * 50 frame. The checks search the returned text for fragments rather than parse it.
 */
#include "image/metafile_svg.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "tests/config/metafile_fixture.h"

namespace kv {
namespace {

using testing::Bytes;
using testing::RedRectangleEmf;
using testing::RedRectangleWmf;

std::string Svg(MetafileKind kind, const Bytes& file) {
  // Every test asks for the same 100 x 50 output size, which is why the WMF result must open with
  // width 100 and height 50.
  return MetafileToSvg(kind, file.data(), file.size(), 100, 50);
}

TEST(MetafileSvgTest, DrawsBothKindsOfMetafile) {
  // The rectangle keeps its place in the picture's frame.
  const std::string wmf = Svg(MetafileKind::Wmf, RedRectangleWmf());
  EXPECT_NE(wmf.find("<svg width=\"100\" height=\"50\""), std::string::npos) << wmf;
  EXPECT_NE(wmf.find("width=\"50.000000\""), std::string::npos) << wmf;
  EXPECT_NE(wmf.find("fill:red"), std::string::npos) << wmf;
  const std::string emf = Svg(MetafileKind::Emf, RedRectangleEmf());
  EXPECT_NE(emf.find("<svg"), std::string::npos) << emf;
  // The two converters spell the colour differently, fill:red for WMF and fill="#FF0000" for EMF,
  // so each result is searched for its own form.
  EXPECT_NE(emf.find("fill=\"#FF0000\""), std::string::npos) << emf;
}

TEST(MetafileSvgTest, TheLargestRecordSizeIsTakenFromTheRecords) {
  // Overstated (3 GB) or understated, the header's figure is not trusted.
  for (const uint8_t largest : {uint8_t{0x60}, uint8_t{0}}) {
    Bytes wmf = RedRectangleWmf();
    // Both passes set the same byte to 3 and change only the other one, so the header's figure is
    // once far larger than any record and once zero. The red fill must appear either way.
    wmf[22 + 12] = 3;
    wmf[22 + 15] = largest;
    EXPECT_NE(Svg(MetafileKind::Wmf, wmf).find("fill:red"), std::string::npos);
  }
}

TEST(MetafileSvgTest, DamagedMetafilesAreErrors) {
  Bytes cut = RedRectangleWmf();
  cut.resize(30);
  EXPECT_THROW(Svg(MetafileKind::Wmf, cut), Error);
  // Twenty zero bytes cannot be a valid EMF, and a WMF cut to 30 bytes ends inside its records.
  // Both must throw rather than return partial SVG.
  EXPECT_THROW(Svg(MetafileKind::Emf, Bytes(20, 0)), Error);
  // Sizes the converters would trust: a record beyond the file, a
  // description outside the header.
  Bytes wmf_record = RedRectangleWmf();
  wmf_record[22 + 18] = 0xF0;
  Bytes description = RedRectangleEmf();
  description[60] = 0x40;
  description[64] = 88;
  Bytes emf_record = RedRectangleEmf();
  emf_record[88 + 4] = 0xF0;
  const std::pair<MetafileKind, Bytes> cases[] = {
      {MetafileKind::Wmf, wmf_record}, {MetafileKind::Emf, description}, {MetafileKind::Emf, emf_record}};
  // Each damaged copy differs from a working fixture in one or two bytes, so the throw comes from
  // the size check alone.
  for (const auto& [format, file] : cases) EXPECT_THROW(Svg(format, file), Error);
}

}  // namespace
}  // namespace kv

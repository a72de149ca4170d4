/*
 * Renders the fixture's red-rectangle WMF and EMF files with SvgMetafileRenderer and checks sizes,
 * opaque red and transparent pixels, decoding through DecodeFormPicture, and refusals; the shared
 * Qt application is made before any rendering.
 */
#include "platform/svg_metafile_renderer.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "tests/config/metafile_fixture.h"
#include "tests/platform/qt_test_app.h"

namespace kv {
namespace {

using testing::RedRectangleEmf;
using testing::RedRectangleWmf;

TEST(SvgMetafileRendererTest, DrawsBothKindsWithATransparentBackground) {
  test::TestApp();
  for (const auto& [format, file] : {std::pair{FormPictureFormat::Wmf, RedRectangleWmf()},
                                     std::pair{FormPictureFormat::Emf, RedRectangleEmf()}}) {
    const Bitmap32 picture = SvgMetafileRenderer().Render(format, file, 100, 50);
    ASSERT_EQ(picture.Width(), 100);
    ASSERT_EQ(picture.Height(), 50);
    // (20,20) lies inside the rectangle and must be opaque red; (80,20) lies outside it, so only
    // its alpha is checked, and it must be zero.
    EXPECT_EQ(picture.Pixel(20, 20), 0xFFFF0000u);
    EXPECT_EQ(picture.Pixel(80, 20) >> 24, 0u);
  }
}

TEST(SvgMetafileRendererTest, DecodesThroughTheFormPicture) {
  test::TestApp();
  const auto emf = RedRectangleEmf();
  const auto value = testing::PictureValue("TMetafile", emf);
  const SvgMetafileRenderer renderer;
  const FormPicture picture = DecodeFormPicture(value, &renderer);
  EXPECT_EQ(picture.info.format, FormPictureFormat::Emf);
  EXPECT_EQ(picture.pixels.Width(), picture.info.width);
  // A 100000 x 100000 target, and a Bmp format handed to the metafile renderer, must both throw.
  EXPECT_THROW(renderer.Render(FormPictureFormat::Emf, emf, 100000, 100000), Error);
  EXPECT_THROW(renderer.Render(FormPictureFormat::Bmp, RedRectangleWmf(), 100, 50), Error);
}

}  // namespace
}  // namespace kv

/*
 * WriteManifestFixture writes the pictures a fuzzed manifest names into a folder, and
 * SeedManifests gives seed texts that name those pictures. The fixture must be written before a
 * manifest is loaded from that folder, or its Background and Mask names find nothing. The sound
 * names in the seeds (old.wav, surf.wav, gull.wav) are not written by the fixture.
 */
#pragma once

// The pictures a fuzzed scene manifest may name, and the seed manifests.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "fuzz/fuzz_seed_writer.h"
#include "image/bmp_codec.h"
#include "image/jpeg_codec.h"
#include "image/png_codec.h"
#include "scene/area_colors.h"

namespace kv::fuzz {

// A 12 x 8 background (JPEG, BMP, PNG), masks of its size and of another
// size, a sound name. Returns the folder, "" when it cannot be written.
inline std::string WriteManifestFixture(const std::string& folder) {
  ::mkdir(folder.c_str(), 0700);
  Bitmap32 background(12, 8, 0xFF336699u);
  Bitmap32 mask(12, 8, 0xFF000000u);
  // The mask is black except for row 6, all in AreaColors[1], and the left half of row 7, in
  // AreaColors[2]. That gives two areas of different widths.
  for (int32_t x = 0; x < 12; ++x) mask.SetPixel(x, 6, AreaColors[1]);
  for (int32_t x = 0; x < 6; ++x) mask.SetPixel(x, 7, AreaColors[2]);
  // Any exception from an encoder gives "" just like a failed write, so the target can skip every
  // input.
  try {
    const std::vector<uint8_t> jpeg = EncodeJpeg(background, 80);
    bool ok = WriteSeed(folder, "bg.jpg", jpeg);
    ok &= WriteSeed(folder, "bg.bmp", EncodeBmp(background));
    ok &= WriteSeed(folder, "bg.png", EncodePng(background));
    ok &= WriteSeed(folder, "mask.bmp", EncodeBmp(mask));
    ok &= WriteSeed(folder, "mask.png", EncodePng(mask));
    // 3 x 2 does not match the 12 x 8 background, for the seed that uses it as a mask.
    ok &= WriteSeed(folder, "small.bmp", EncodeBmp(Bitmap32(3, 2, 0xFF000000u)));
    return ok ? folder : std::string();
  } catch (...) {
    return std::string();
  }
}

inline const std::vector<std::string>& SeedManifests() {
  // Built once, on the first call, and shared by every later call.
  static const std::vector<std::string> seeds = {
      "[Scene]\r\nTitle=Sea\r\nBackground=bg.jpg\r\n",
      "[Scene]\r\nTitle=Bay\r\nNote=caf\xC3\xA9\r\nBackground=bg.bmp\r\nPreview=bg.png\r\nMask=mask.bmp\r\n"
      "[Area1]\r\nAmplitude=3\r\nWaveCount=10\r\nSpeed=10\r\nHorizontal=1\r\nVertical=1\r\nPeriod=360\r\n"
      "Reflection=1\r\n[Area2]\r\nAmplitude=1\r\nPerspective=1\r\nColumnJitter=2\r\n",
      "[Scene]\r\nBackground=bg.png\r\nMask=mask.png\r\nTail=0\r\nLegacySound=old.wav\r\n"
      "[Weather]\r\nKind=2\r\nAmount=40\r\nSpeedIndex=5\r\nAngle=10\r\nDropLength=6\r\nOpacity=50\r\n",
      "[Scene]\r\nBackground=bg.jpg\r\nMask=small.bmp\r\n",
      "[Scene]\r\nBackground=bg.jpg\r\nTrailer=end\r\n[Sound1]\r\nFileName=surf.wav\r\nPlayMode=1\r\n"
      "MinInterval=2\r\nMaxInterval=9\r\n[Sound8]\r\nFileName=gull.wav\r\nPlayMode=2\r\nMinInterval=4\r\n",
  };
  return seeds;
}

}  // namespace kv::fuzz

/*
 * Tests the scene file reader, the stream beneath it and the area mask run coding. Most files come
 * from the fixture's SceneFileData writer; one is built byte by byte so that a field moved in both
 * reader and writer still shows. Failures are compared by their exact Error text through ErrorOf.
 * The stream tests check that views into its byte buffer outlive the stream. The mask tests encode
 * and decode runs whose word is the run length times ten plus the area index.
 */
#include "scene/file_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/error.h"
#include "scene/area_colors.h"
#include "scene/area_mask.h"
#include "scene/my_stream.h"
#include "tests/scene/scene_fixture.h"

namespace kv {
namespace {

// Runs f and returns the text of the Error it throws, or "" when it returns normally. Exceptions
// of other types pass through and fail the test.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

TEST(FileLoader, ReadsEveryItemAndTail) {
  SceneFileData d = test::SmallScene();
  TWaveParam a;
  a.Amplitude = 5;
  a.Direction = -7;
  a.Horizontal = 2;
  a.Period = 360;
  a.Reflection = 1;
  // Two areas are written but four are read back, so slots 2 and 3 must come out as default
  // TWaveParam values.
  d.Areas = {a, TWaveParam{}};
  d.Weather = {2, 500, 10, 80, 15, 0};
  d.LegacySound = "old.wav";
  d.Sounds[0] = {"rain.wav", 1, 2, 9};
  d.TrailerText = "end";
  TFileLoader loader;
  loader.Read(test::WriteTemp(d, "all.kvp"));
  EXPECT_EQ(loader.Title(), "Sea");
  EXPECT_EQ(loader.Note(), "note");
  EXPECT_EQ(loader.LegacySound(), "old.wav");
  EXPECT_EQ(loader.TrailerText(), "end");
  std::array<TWaveParam, 4> areas;
  loader.GetWaterAreas(areas);
  EXPECT_EQ(areas[0], a);
  EXPECT_EQ(areas[2], TWaveParam{});
  TWeatherParam w;
  loader.GetWeather(w);
  EXPECT_EQ(w, d.Weather);
  TSoundSlots slots;
  loader.GetSounds(slots);
  EXPECT_EQ(slots[0], d.Sounds[0]);
  // Only one of the eight sound slots is filled, so exactly one counts as used.
  EXPECT_EQ(UsedSoundSlots(slots), 1);
  Bitmap32 bg;
  loader.GetBackground(bg);
  EXPECT_EQ(bg.Width(), 8);
  EXPECT_EQ(bg.Height(), 4);
  // The background is decoded from JPEG with full alpha in every pixel.
  EXPECT_EQ(bg.Pixel(0, 0) >> 24, 0xFFu);
}

// A file put together byte by byte at the record offsets, not through the
// scene writer, so that a field moved in both the reader and the writer shows.
TEST(FileLoader, ReadsTheRecordsAtTheirByteOffsets) {
  std::vector<uint8_t> file;
  // put32 writes little-endian, and putBytes writes a 32-bit length followed by the bytes,
  // matching the reader's string and blob fields.
  auto put = [&](std::initializer_list<uint8_t> bytes) { file.insert(file.end(), bytes); };
  auto put32 = [&](int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    put({uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)});
  };
  auto putBytes = [&](const std::vector<uint8_t>& bytes) {
    put32(static_cast<int32_t>(bytes.size()));
    file.insert(file.end(), bytes.begin(), bytes.end());
  };
  const SceneFileData small = test::SmallScene();
  // The layout is: signature, title "T", empty note, preview, an area count of 1, then one area
  // record.
  put({'K', 'V', '0', '6', '0', '6', '9', '7'});
  putBytes({'T'});
  putBytes({});
  putBytes(small.PreviewJpeg);
  put32(1);
  put32(-3);                                  // Amplitude
  put32(4);                                   // WaveCount
  put32(-20);                                 // Speed
  put32(0x100);                               // Direction
  // 0x80 must come back as 128, so these single bytes are read unsigned; the padding byte 0xEE
  // must not appear in any field.
  put({0x80, 0, 7, 0xEE});                    // Horizontal, Vertical, Perspective, padding
  put32(270);                                 // Period
  put32(6);                                   // ColumnJitter
  // The reserved 9 and the padding bytes 0xAB 0xCD are written so that a reader taking the wrong
  // byte for Reflection gets a visibly wrong value.
  put({9, 0x40, 0xAB, 0xCD});                 // reserved, Reflection, padding
  // 321 = 32 * 10 + 1: one run of 32 pixels with index 1 covers the whole 8 x 4 mask.
  for (int32_t v : {3, 8, 4, 321}) put32(v);  // 3 mask words: 8 x 4, 32 pixels of area 1
  putBytes(small.BackgroundJpeg);
  putBytes({'s', '.', 'w', 'a', 'v'});
  for (int32_t v : {2, 1500, 20, 60, 17, 4}) put32(v);  // weather
  // Each sound slot is 268 bytes: a length byte and up to 255 name bytes, then PlayMode,
  // MinInterval and MaxInterval as 32-bit words at offsets 256, 260 and 264.
  std::vector<uint8_t> slot(268, 0x5A);                 // bytes after the name are undefined
  slot[0] = 3, slot[1] = 'a', slot[2] = 'b', slot[3] = 'c';
  std::fill(slot.begin() + 256, slot.end(), 0);
  slot[256] = 2, slot[260] = 5, slot[264] = 7;  // PlayMode, MinInterval, MaxInterval
  file.insert(file.end(), slot.begin(), slot.end());
  // Eight slots in all. The file ends right after them, so the trailer text is absent and must
  // read as empty.
  file.resize(file.size() + 7 * 268);  // seven unused slots, no trailer text
  const std::string path = test::TempPath("bytes.kvp");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

  TFileLoader loader;
  loader.Read(path);
  std::array<TWaveParam, 4> areas;
  loader.GetWaterAreas(areas);
  const TWaveParam& a = areas[0];
  EXPECT_EQ(a.Amplitude, -3);
  EXPECT_EQ(a.WaveCount, 4);
  EXPECT_EQ(a.Speed, -20);
  EXPECT_EQ(a.Direction, 0x100);
  EXPECT_EQ(a.Horizontal, 0x80);
  EXPECT_EQ(a.Vertical, 0);
  EXPECT_EQ(a.Perspective, 7);
  EXPECT_EQ(a.Period, 270);
  EXPECT_EQ(a.ColumnJitter, 6);
  EXPECT_EQ(a.Reflection, 0x40);
  // With one area in the file, the second slot stays default.
  EXPECT_EQ(areas[1], TWaveParam{});
  TWeatherParam w;
  loader.GetWeather(w);
  EXPECT_EQ(w, (TWeatherParam{2, 1500, 20, 60, 17, 4}));
  TSoundSlots slots;
  loader.GetSounds(slots);
  EXPECT_EQ(slots[0], (TSoundRecord{"abc", 2, 5, 7}));
  EXPECT_EQ(UsedSoundSlots(slots), 1);
  EXPECT_EQ(loader.LegacySound(), "s.wav");
  EXPECT_EQ(loader.TrailerText(), "");
  Bitmap32 mask;
  loader.GetMask(mask);
  EXPECT_EQ(mask.Pixel(7, 3), AreaColors[1]);
  // The first and last pixels of the mask both belong to area 1, which shows the single run filled
  // all 32 pixels.
  EXPECT_EQ(mask.Pixel(0, 0), AreaColors[1]);
}

TEST(FileLoader, TailLayouts) {
  SceneFileData d = test::SmallScene();
  d.Sounds[0] = {"a.wav", 0, 0, 0};
  d.TrailerText = "t";
  // None has no sound slots, SlotsOnly has slots but no trailer text, and Full has both.
  for (auto tail : {SceneFileData::Tail::None, SceneFileData::Tail::SlotsOnly, SceneFileData::Tail::Full}) {
    d.TailLayout = tail;
    TFileLoader loader;
    loader.Read(test::WriteTemp(d, "tail.kvp"));
    TSoundSlots slots;
    loader.GetSounds(slots);
    EXPECT_EQ(UsedSoundSlots(slots), tail == SceneFileData::Tail::None ? 0 : 1);
    EXPECT_EQ(loader.TrailerText(), tail == SceneFileData::Tail::Full ? "t" : "");
  }
}

TEST(FileLoader, ShortTailKeepsWholeSlotsAndSucceeds) {
  SceneFileData d = test::SmallScene();
  d.Sounds[0] = {"a.wav", 2, 3, 4};
  d.Sounds[1] = {"b.wav", 0, 0, 0};
  std::vector<uint8_t> bytes = SceneFileBytes(d);
  // The tail is eight 268-byte slots plus the 4-byte length word of the trailer text; everything
  // before it is the head.
  const size_t headLength = bytes.size() - 8 * 268 - 4;
  bytes.resize(headLength + 268 + 10);  // one slot and a bit of the next
  // WriteTemp only supplies the path; the truncated bytes then overwrite that file.
  const std::string path = test::WriteTemp(test::SmallScene(), "shorttail.kvp");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  TFileLoader loader;
  loader.Read(path);
  TSoundSlots slots;
  loader.GetSounds(slots);
  EXPECT_EQ(slots[0], d.Sounds[0]);
  // The 10 bytes of slot 1 hold its length byte and "b.wav", so the name survives and the fields
  // beyond it read as 0.
  EXPECT_EQ(slots[1].FileName, "b.wav");  // the bytes that were there
  EXPECT_EQ(slots[1].PlayMode, 0);
}

TEST(FileLoader, Errors) {
  struct Case {
    const char* name;
    std::function<void(SceneFileData&)> change;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"signature case", [](SceneFileData& d) { d.Signature = "kv060697"; }, "Incorrect Project File!"},
      {"five areas", [](SceneFileData& d) { d.Areas.resize(5); }, "Damaged scene file: 5 water areas (0 to 4 allowed)"},
      {"one mask word", [](SceneFileData& d) { d.MaskWords = {8}; },
       "Damaged scene file: 1 area mask words (at least 2)"},
  };
  for (const Case& c : cases) {
    SceneFileData d = test::SmallScene();
    c.change(d);
    const std::string path = test::WriteTemp(d, "err.kvp");
    // A fresh loader reads each damaged file, and the message must match exactly.
    EXPECT_EQ(ErrorOf([&] { TFileLoader().Read(path); }), c.message) << c.name;
  }
}

TEST(FileLoader, TruncatedFilesFailWithoutAllocating) {
  const std::vector<uint8_t> bytes = SceneFileBytes(test::SmallScene());
  const size_t headEnd = bytes.size() - 8 * 268 - 4;
  const std::string path = test::WriteTemp(test::SmallScene(), "trunc.kvp");
  // The cuts fall inside the signature, the title's length, the later head fields and one byte
  // short of the head's end; each one must fail with the same message.
  for (size_t cut : {size_t{0}, size_t{7}, size_t{12}, size_t{40}, headEnd - 1}) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(cut));
    EXPECT_EQ(ErrorOf([&] { TFileLoader().Read(path); }), "Read beyond end of file") << cut;
  }
  // A length far beyond the file is refused before anything is allocated.
  std::vector<uint8_t> huge(bytes.begin(), bytes.begin() + 8);
  // After the signature, a title length of 0x7FFFFFFF is far beyond the 8 + 4 bytes of the file.
  huge.insert(huge.end(), {0xFF, 0xFF, 0xFF, 0x7F});
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(huge.data()), static_cast<std::streamsize>(huge.size()));
  EXPECT_EQ(ErrorOf([&] { TFileLoader().Read(path); }), "Read beyond end of file");
  // Opening a missing file must throw an Error with some text.
  EXPECT_NE(ErrorOf([&] { TMyStream("/nonexistent/x.kvp"); }), "");
}

TEST(FileLoader, ReadHeaderStopsAfterPreview) {
  SceneFileData d = test::SmallScene();
  std::vector<uint8_t> bytes = SceneFileBytes(d);
  // 8 bytes of signature, 4 + 3 for the title "Sea", 4 + 4 for the note, then the preview's 4-byte
  // length and its bytes.
  const size_t previewEnd = 8 + 4 + 3 + 4 + 4 + 4 + d.PreviewJpeg.size();
  bytes.resize(previewEnd + 4);
  for (size_t i = 0; i < 4; ++i) bytes[previewEnd + i] = 0xFF;  // area count -1
  const std::string path = test::WriteTemp(d, "header.kvp");
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  TFileLoader loader;
  // ReadHeader stops after the preview, so the damaged area count that follows does not affect it,
  // while a full Read reports that count.
  loader.ReadHeader(path);
  Bitmap32 preview;
  loader.GetPreview(preview);
  EXPECT_EQ(preview.Width(), 4);
  EXPECT_EQ(ErrorOf([&] { TFileLoader().Read(path); }), "Damaged scene file: -1 water areas (0 to 4 allowed)");
}

// A file several read spans long: views stay valid while more is read and
// after the stream is gone; a read past the end takes nothing.
TEST(MyStream, ViewsOfALargeFileStayValid) {
  std::vector<uint8_t> bytes(300000);
  // The pattern gives each offset a byte that varies with its position, so a view taken at the
  // wrong place fails the comparisons.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
  const std::string path = test::TempPath("big.bin");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  TMyStream::Bytes buffer;
  std::span<const uint8_t> head, middle;
  {
    // The buffer is owned outside the stream, which is why spans taken from it can still be
    // compared after the stream is destroyed.
    TMyStream stream(path, buffer);
    EXPECT_EQ(stream.Size(), 300000);
    head = stream.ReadSpan(100);
    middle = stream.ReadSpan(200000);  // beyond the first read
    uint8_t rest[99890];
    // Reading 99890 bytes after 100 + 200000 leaves the position at 299990 with 10 bytes left.
    stream.ReadBuffer(rest, sizeof(rest));
    EXPECT_EQ(std::memcmp(rest, bytes.data() + 200100, sizeof(rest)), 0);
    EXPECT_EQ(ErrorOf([&] { stream.ReadSpan(11); }), "Read beyond end of file");
    // The failed 11-byte read took nothing, so all 10 bytes remain.
    EXPECT_EQ(stream.Remaining(), 10);
    // ReadInteger is little-endian: the lowest byte comes first.
    EXPECT_EQ(stream.ReadInteger(), int32_t(bytes[299990] | bytes[299991] << 8 | bytes[299992] << 16 |
                                            uint32_t(bytes[299993]) << 24));
  }
  EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
  EXPECT_TRUE(std::equal(middle.begin(), middle.end(), bytes.begin() + 100));
}

TEST(AreaMask, RunsCrossRowsAndOddIndices) {
  // 3 x 2: 21 = two of area 1, 9 = nothing, 25 = two of index 5 (no area), 22 = two of area 2.
  Bitmap32 mask;
  // The run with index 5 covers pixels 2 and 3, crossing from the end of row 0 to the start of row
  // 1.
  DecodeAreaMask({3, 2, 21, 9, 25, 22}, mask);
  const std::vector<uint32_t> expected = {AreaColors[1], AreaColors[1], 0, 0, AreaColors[2], AreaColors[2]};
  ASSERT_EQ(mask.Width(), 3);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(mask.Pixel(i % 3, i / 3), expected[static_cast<size_t>(i)]) << i;
  // Three pixels with index 5 are all left at 0, because index 5 has no area colour.
  DecodeAreaMask({3, 1, 35}, mask);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(mask.Pixel(x, 0), 0u);
  // Decoding into the used mask with no runs replaces its contents, so the last pixel is 0.
  DecodeAreaMask({3, 2}, mask);
  EXPECT_EQ(mask.Pixel(2, 1), 0u);
}

TEST(AreaMask, Errors) {
  Bitmap32 mask;
  // 71 asks for 7 pixels where only 3 * 2 = 6 exist.
  EXPECT_EQ(ErrorOf([&] { DecodeAreaMask({3, 2, 71}, mask); }), "Scan line index out of range");
  EXPECT_EQ(ErrorOf([&] { DecodeAreaMask({3, 0, 11}, mask); }), "Scan line index out of range");
  // A height of 0 fails even with no runs, and so does a width of 0.
  EXPECT_EQ(ErrorOf([&] { DecodeAreaMask({3, 0}, mask); }), "Scan line index out of range");
  EXPECT_EQ(ErrorOf([&] { DecodeAreaMask({0, 0}, mask); }), "Scan line index out of range");
  EXPECT_EQ(ErrorOf([&] { DecodeAreaMask({3, 2, -10}, mask); }), "Damaged scene file: negative area mask run");
  EXPECT_EQ(ErrorOf([&] { DecodeAreaMask({-3, 2}, mask); }), "Damaged scene file: negative area mask size");
  EXPECT_EQ(ErrorOf([&] { DecodeAreaMask({100000, 100000}, mask); }), "Damaged scene file: area mask too large");
}

TEST(AreaMask, EncodeRoundTrip) {
  Bitmap32 mask(5, 3, 0);
  // In row-major order the marked pixels are 4, 5 and 12. That gives 4 empty (40), 2 of area 3
  // (23), 6 empty (60) and 1 of area 4 (14); the two empty pixels at the end are not written.
  mask.SetPixel(4, 0, AreaColors[3] | 0xFF000000u);  // alpha ignored
  mask.SetPixel(0, 1, AreaColors[3]);
  mask.SetPixel(2, 2, AreaColors[4]);
  const std::vector<int32_t> words = EncodeAreaMask(mask);
  EXPECT_EQ(words, (std::vector<int32_t>{5, 3, 40, 23, 60, 14}));
  Bitmap32 back;
  DecodeAreaMask(words, back);
  EXPECT_EQ(back.Pixel(4, 0), AreaColors[3]);
  EXPECT_EQ(back.Pixel(2, 2), AreaColors[4]);
  mask.SetPixel(1, 1, 0x123456);
  // A colour that is no area colour makes encoding throw an error naming the pixel as (x, y).
  EXPECT_NE(ErrorOf([&] { EncodeAreaMask(mask); }).find("(1, 1)"), std::string::npos);
}

}  // namespace
}  // namespace kv

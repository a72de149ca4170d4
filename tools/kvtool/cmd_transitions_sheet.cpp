// kvtool transitions sheet: a contact sheet of every transition effect, a
// grid of labelled blocks with one scaled-down cell per progress value.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/random.h"
#include "base/text.h"
#include "image/picture_loader.h"
#include "image/png_codec.h"
#include "saver/effects/effect.h"
#include "saver/effects/raster.h"
#include "tools/kvtool/command_options.h"
#include "tools/kvtool/command_registry.h"
#include "tools/kvtool/fit_on_screen.h"

namespace kv::tool {
namespace {

// A 5 x 7 font: each glyph is seven rows, bit 4 the leftmost column.
struct Glyph {
  char c;
  uint8_t rows[7];
};
// Searched linearly by FindGlyph.
constexpr Glyph kFont[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}}, {'C', {14, 17, 16, 16, 16, 17, 14}},
    {'D', {30, 17, 17, 17, 17, 17, 30}}, {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
    {'J', {7, 2, 2, 2, 2, 18, 12}},      {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}},
    {'P', {30, 17, 17, 30, 16, 16, 16}}, {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},       {'U', {17, 17, 17, 17, 17, 17, 14}},
    {'V', {17, 17, 17, 17, 17, 10, 4}},  {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 17, 10, 4, 4, 4}},    {'Z', {31, 1, 2, 4, 8, 16, 31}},     {'0', {14, 17, 19, 21, 25, 17, 14}},
    {'1', {4, 12, 4, 4, 4, 4, 14}},      {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},   {'6', {6, 8, 16, 30, 17, 17, 14}},
    {'7', {31, 1, 2, 4, 8, 8, 8}},       {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'(', {2, 4, 8, 8, 8, 4, 2}},        {')', {8, 4, 2, 2, 2, 4, 8}},        {'/', {1, 1, 2, 4, 8, 16, 16}},
    {'=', {0, 0, 31, 0, 31, 0, 0}},      {'-', {0, 0, 0, 31, 0, 0, 0}},       {'%', {24, 25, 2, 4, 8, 19, 3}},
    {'.', {0, 0, 0, 0, 0, 12, 12}},      {'?', {14, 17, 1, 2, 4, 0, 4}},
};
// Five columns of ink plus one column of space per character.
constexpr int32_t kGlyphAdvance = 6;
// Common picture viewers refuse larger pictures.
constexpr int64_t kMaxSheetSide = 8000;
// The font's row count, which is also the height of every text line on the sheet.
constexpr int32_t kTextHeight = 7;

// Upper-cases first, so lower-case letters use the capitals. A space gives nullptr and is skipped.
// Any other unknown character falls back to '?', which is in the table, so the recursion stops
// after one step.
const Glyph* FindGlyph(char c) {
  const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Glyph& g : kFont)
    if (g.c == u) return &g;
  return c == ' ' ? nullptr : FindGlyph('?');
}

// Draws each set bit as one pixel from the top-left (x, y), clipping pixels outside b. x advances
// 6 per character, spaces included, so "AB" covers 11 columns.
void DrawText(Bitmap32& b, int32_t x, int32_t y, const std::string& text, uint32_t color) {
  for (char c : text) {
    if (const Glyph* g = FindGlyph(c)) {
      for (int32_t r = 0; r < kTextHeight; ++r)
        for (int32_t col = 0; col < 5; ++col)
          if ((g->rows[r] >> (4 - col)) & 1) {
            if (b.Contains(x + col, y + r)) b.SetPixel(x + col, y + r, color);
          }
    }
    x += kGlyphAdvance;
  }
}

// Splits on commas. Because the loop runs while start <= size, the field after the last comma is
// always read, even when it is empty. Every field must parse as a whole number from 0 to 100.
std::vector<int32_t> ParseProgressList(const std::string& text) {
  std::vector<int32_t> list;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const auto value = ParseInt32(text.substr(start, end - start));
    if (!value || *value < 0 || *value > 100) throw UsageError{"--progress takes numbers from 0 to 100, like 25,50,75"};
    list.push_back(*value);
    // Checked after the push, so the 21st value is the one that fails.
    if (list.size() > 20) throw UsageError{"--progress takes at most 20 values"};
    start = end + 1;
  }
  return list;
}

// Both sides are required, each 8 to 1024. Once --size is given, the cell height is no longer
// derived from the picture.
void ParseSize(const std::string& text, int32_t& w, int32_t& h) {
  const size_t x = text.find_first_of("xX");
  const auto pw = x == std::string::npos ? std::nullopt : ParseInt32(text.substr(0, x));
  const auto ph = x == std::string::npos ? std::nullopt : ParseInt32(text.substr(x + 1));
  if (!pw || !ph || *pw < 8 || *ph < 8 || *pw > 1024 || *ph > 1024) {
    throw UsageError{"--size takes the cell size WxH, each from 8 to 1024, like 160x120"};
  }
  w = *pw;
  h = *ph;
}

int RunTransitionsSheet(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  std::string out;
  std::vector<int32_t> progress = {25, 50, 75};
  int32_t cell_w = 160;
  int32_t cell_h = 0;
  OptionCursor c(args);
  while (c.Next()) {
    const std::string& a = c.Arg();
    if (a == "-o") {
      out = c.Value();
    } else if (a == "--progress") {
      progress = ParseProgressList(c.Value());
    } else if (a == "--size") {
      ParseSize(c.Value(), cell_w, cell_h);
    } else if (c.IsOption()) {
      throw UsageError{"unknown option " + a};
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2) throw UsageError{"give the old and the new picture"};
  if (out.empty()) throw UsageError{"-o SHEET.png is required"};

  // The old picture sets the frame size every effect runs at. The new picture is fitted to that
  // size.
  const Bitmap32 old = LoadPicture(files[0]);
  const int32_t W = old.Width();
  const int32_t H = old.Height();
  if (W == 0 || H == 0) throw Error("The pictures are empty");
  // The new picture fitted to the old one's size as the show fits it.
  const Bitmap32 image = FitOnScreen(LoadPicture(files[1]), W, H);
  // The default height keeps the old picture's aspect: a 160-wide cell for a 1024x768 picture
  // gives 160*768/1024 = 120, never below 8. The 64-bit product avoids overflow.
  if (cell_h == 0) cell_h = std::max<int32_t>(8, static_cast<int32_t>(int64_t{cell_w} * H / W));

  // One block per effect: its label over one cell per progress value. The
  // blocks fill a grid about as wide as it is high.
  constexpr int32_t kPad = 4;
  constexpr uint32_t kBack = 0xFF202020u;
  constexpr uint32_t kInk = 0xFFF0F0F0u;
  const int32_t columns = static_cast<int32_t>(progress.size());
  // With three progress values and 160x120 cells, a block is 3*(160+4)+4 = 496 wide and 7+8+120 =
  // 135 high, and the header band is 15.
  const int32_t block_w = columns * (cell_w + kPad) + kPad;
  const int32_t block_h = kTextHeight + 2 * kPad + cell_h;
  const int32_t header = kTextHeight + 2 * kPad;
  // Adds grid columns until the grid is at least as wide as its rows are tall. For example, with
  // 10 effects and 496x135 blocks: 1 column gives 496 < 1350, and 2 columns gives 992 >= 675, so 2
  // columns in 5 rows.
  int32_t grid_columns = 1;
  while (int64_t{grid_columns} * block_w < int64_t{(kEffectCount + grid_columns - 1) / grid_columns} * block_h)
    ++grid_columns;
  const int32_t grid_rows = (kEffectCount + grid_columns - 1) / grid_columns;
  const int64_t sheet_w = int64_t{grid_columns} * block_w;
  const int64_t sheet_h = header + int64_t{grid_rows} * block_h + kPad;
  // Checked in 64 bits before the sheet is allocated, so an oversize request fails as a usage
  // error.
  if (sheet_w > kMaxSheetSide || sheet_h > kMaxSheetSide) {
    throw UsageError{"the sheet would be " + std::to_string(sheet_w) + " x " + std::to_string(sheet_h) +
                     " pixels, more than " + std::to_string(kMaxSheetSide) +
                     " a side: give a smaller --size or fewer --progress values"};
  }
  Bitmap32 sheet(static_cast<int32_t>(sheet_w), static_cast<int32_t>(sheet_h), kBack);
  std::string legend = "P =";
  // With the default list the legend reads "P =  25%  50%  75%".
  for (const int32_t p : progress) legend += "  " + std::to_string(p) + "%";
  DrawText(sheet, kPad, kPad, legend, kInk);
  Bitmap32 work;
  for (int32_t n = 1; n <= kEffectCount; ++n) {
    const TEffect& effect = Effects()[static_cast<size_t>(n)];
    // Effects fill the grid row by row, starting from number 1 at the top left.
    const int32_t left = ((n - 1) % grid_columns) * block_w;
    const int32_t top = header + ((n - 1) / grid_columns) * block_h;
    DrawText(sheet, left + kPad, top + kPad, std::to_string(n) + " " + std::string(effect.Name), kInk);
    for (int32_t c = 0; c < columns; ++c) {
      // Each cell starts again from the old picture, because the effect changes work in place.
      work = old;
      const EffectExtents e = ComputeExtents(W, H, progress[c]);
      // Reseeding to 1 for every cell keeps each cell independent of the cells drawn before it.
      ScopedRandSeed seed(1);
      effect.Proc(work, image, W, H, e.X, e.Y, progress[c]);
      // The whole W x H frame is scaled into the cell below the label band, whose height equals
      // header.
      StretchBlock(sheet, left + kPad + c * (cell_w + kPad), top + header, cell_w, cell_h, work, 0, 0, W, H);
    }
  }
  SavePng(sheet, out);
  return 0;
}

}  // namespace

KV_TOOL_COMMAND("transitions sheet", "transitions sheet OLD NEW -o SHEET.png [--progress 25,50,75] [--size WxH]",
                "a contact sheet of all 169 transition effects, a grid of labelled blocks",
                RunTransitionsSheet);

}  // namespace kv::tool

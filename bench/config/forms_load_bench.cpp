/*
 * Benchmarks loading a form definition file of about 5 MB with TKVForms and turning every form
 * into text and back, against a floor of reading the same file once and decoding its hex. Fixture
 * writes the file into the temporary folder and removes it afterwards. InterleavedRatio times the
 * floor and the load back to back in each iteration. main reports the ratios with a target of 4.0
 * for every benchmark.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/text.h"
#include "bench/common/interleaved_ratio.h"
#include "config/form_object.h"
#include "config/kv_forms.h"
#include "image/bmp_codec.h"
#include "image/jpeg_codec.h"

namespace kv {
namespace {

using Bytes = std::vector<uint8_t>;

// A linear congruential step per pixel makes the pictures noisy and hard to compress, and the same
// seed always gives the same bytes. Alpha is 0xFF, red comes from (x*3 + y) & 0xFF, and green and
// blue come from the top 16 bits of the seed.
Bitmap32 Noise(int32_t width, int32_t height, uint32_t seed) {
  Bitmap32 picture(width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      picture.SetPixel(x, y, 0xFF000000u | ((static_cast<uint32_t>(x * 3 + y) & 0xFF) << 16) | (seed >> 16));
    }
  }
  return picture;
}

// The value is one length byte, the class name, a 4-byte little-endian file size, and then the
// file. "TBitmap" gives byte 7 followed by those seven characters.
Bytes PictureValue(const std::string& graphic_class, const Bytes& file) {
  std::string head = static_cast<char>(graphic_class.size()) + graphic_class;
  for (int i = 0; i < 4; ++i) head += static_cast<char>(file.size() >> (8 * i));
  Bytes out(head.begin(), head.end());
  out.resize(head.size() + file.size());
  std::copy(file.begin(), file.end(), out.begin() + static_cast<std::ptrdiff_t>(head.size()));
  return out;
}

// Upper-case hex inside braces, with CR LF line ends. Every 32 bytes (64 digits) begin a new line
// indented by six spaces.
void AppendHex(std::string& text, const Bytes& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  text += "{";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 32 == 0) text += "\r\n      ";
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  text += "}\r\n";
}

// Ten windows, each with a bitmap background, a JPEG picture button and a
// bitmap glyph: about 5 MB of form definition file.
struct Fixture {
  std::string path;
  Fixture() {
    // The file starts with the window count. Each window is its line count, its text, and a fixed
    // trailer.
    std::string file = "10\r\n";
    for (int w = 0; w < 10; ++w) {
      std::string text = "object Window" + std::to_string(w) +
                         ": TfmSkin\r\n"
                         "  Left = 200\r\n  Top = 100\r\n  Caption = 'Window <ScreensaverName>'\r\n"
                         "  ClientHeight = 480\r\n  ClientWidth = 640\r\n  Color = clBtnFace\r\n"
                         "  Visible = True\r\n  OnShow = FormShow\r\n"
                         "  object Background: TImage\r\n    Align = alClient\r\n    Picture.Data = ";
      AppendHex(text, PictureValue("TBitmap", EncodeBmp(Noise(240, 180, static_cast<uint32_t>(w)))));
      text += "  end\r\n  object btnNext: TMyButton\r\n    Left = 8\r\n    Top = 400\r\n    ButtonUp.Data = ";
      AppendHex(text,
                PictureValue("TJPEGImage", EncodeJpeg(Noise(280, 200, static_cast<uint32_t>(w + 50)), 92)));
      text += "  end\r\n  object btnClose: TBitBtn\r\n    Caption = 'Close'\r\n    Glyph.Data = ";
      // A bare glyph: no class name.
      Bytes glyph = PictureValue("", EncodeBmp(Noise(48, 24, static_cast<uint32_t>(w + 99))));
      // With an empty class name, the first byte is the length 0. Removing it leaves the glyph
      // starting with its 4-byte size.
      glyph.erase(glyph.begin());
      AppendHex(text, glyph);
      text += "  end\r\nend";
      // The text ends with "end" and no line break, so SplitLines counts exactly the lines
      // written.
      const size_t lines = SplitLines(text).size();
      file += std::to_string(lines) + "\r\n" + text + "\r\n";
      file += "11\r\n2\r\nbtnClose\r\n6\r\n\r\n\r\n\r\nbtnNext\r\n2\r\n\r\n\r\n\r\n0\r\n";
    }
    // The process id in the name keeps concurrent runs from sharing one file.
    path =
        (std::filesystem::temp_directory_path() / ("kv_forms_bench_" + std::to_string(::getpid()) + ".wui"))
            .string();
    // Binary mode keeps the CR LF pairs byte for byte.
    std::ofstream(path, std::ios::binary) << file;
  }
  ~Fixture() { std::filesystem::remove(path); }
};

// The floor: the file read once and the digits of its braces decoded.
size_t ReadAndDecodeHex(const std::string& path, std::vector<Bytes>& values) {
  // Built once per process. 0xFF marks each byte that is not a hex digit.
  static const struct Table {
    uint8_t v[256];
    Table() {
      for (int i = 0; i < 256; ++i) v[i] = 0xFF;
      for (int i = 0; i < 10; ++i) v['0' + i] = static_cast<uint8_t>(i);
      for (int i = 0; i < 6; ++i) v['A' + i] = v['a' + i] = static_cast<uint8_t>(10 + i);
    }
  } hex;
  // Opening at the end lets tellg() give the file size in one step.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string text(static_cast<size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  values.clear();
  size_t at = text.find('{');
  while (at != std::string::npos) {
    const size_t end = text.find('}', at);
    if (end == std::string::npos) break;
    Bytes& bytes = values.emplace_back();
    bytes.reserve((end - at) / 2);
    // Bytes that are not hex digits, such as CR, LF and the indent, are skipped one at a time. i +
    // 1 < end keeps both digits of a pair inside the braces.
    for (size_t i = at + 1; i + 1 < end;) {
      const uint8_t hi = hex.v[static_cast<uint8_t>(text[i])];
      if (hi == 0xFF) {
        ++i;
        continue;
      }
      bytes.push_back(static_cast<uint8_t>((hi << 4) | hex.v[static_cast<uint8_t>(text[i + 1])]));
      i += 2;
    }
    at = text.find('{', end);
  }
  // The size feeds the file_MB counter.
  return text.size();
}

// Loading the file and reading every window's rewritten text, against the
// floor timed right before it in every iteration (thread CPU time).
void BM_LoadAndReadFormFile(benchmark::State& state) {
  // The fixture is built inside the benchmark function, outside the timed loop, so each repetition
  // writes a fresh file.
  const Fixture f;
  std::vector<Bytes> values;
  size_t file_size = 0;
  // The floor writes into `values` and `file_size`, which are declared outside it, so its result
  // survives for the counters.
  bench::InterleavedRatio ratio(
      [&] {
        file_size = ReadAndDecodeHex(f.path, values);
        benchmark::DoNotOptimize(values.data());
      },
      bench::RatioClock::kThreadCpu);
  for (auto _ : state) {
    // With UseManualTime, the time reported is only the kernel's seconds, while the floor is timed
    // but kept out of it.
    state.SetIterationTime(ratio.Time([&] {
      TKVForms forms;
      forms.LoadFromFile(f.path);
      for (const auto& form : forms.Items()) {
        const FormObject window = ReadFormText(BuildFormText(*form));
        benchmark::DoNotOptimize(&window);
      }
    }));
  }
  ratio.Report(state);
  state.counters["file_MB"] = static_cast<double>(file_size) / 1e6;
}
// MinTime counts manual time, so at least one second of load time is gathered in each repetition.
BENCHMARK(BM_LoadAndReadFormFile)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

}  // namespace
}  // namespace kv

int main(int argc, char** argv) {
  // The same target is given to every benchmark: the median ratio must be at most 4.0. A miss
  // shows only in the printed table.
  return kv::bench::RunWithRatioTable(argc, argv, "reading the file and decoding its hex once",
                                      [](const std::string&, const std::string&) { return 4.0; });
}

// kvtool render transition: one step of a transition effect, as a PNG.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/random.h"
#include "image/picture_loader.h"
#include "image/png_codec.h"
#include "saver/effects/effect.h"
#include "tools/kvtool/command_options.h"
#include "tools/kvtool/command_registry.h"
#include "tools/kvtool/fit_on_screen.h"

namespace kv::tool {
namespace {

// effect 0 and progress -1 mark options that were not given, since neither value is in its
// accepted range (1 to kEffectCount, and 0 to 100).
int RunRenderTransition(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  std::string out;
  int32_t screen_w = 0;
  int32_t screen_h = 0;
  int32_t effect = 0;
  int32_t progress = -1;
  uint32_t seed = 1;
  OptionCursor c(args);
  while (c.Next()) {
    const std::string& a = c.Arg();
    if (a == "--effect") {
      effect = static_cast<int32_t>(WholeOption("--effect", c.Value(), 1, kEffectCount));
    } else if (a == "--progress") {
      progress = static_cast<int32_t>(WholeOption("--progress", c.Value(), 0, 100));
    } else if (a == "--seed") {
      seed = static_cast<uint32_t>(WholeOption("--seed", c.Value(), 0, std::numeric_limits<uint32_t>::max()));
    } else if (a == "--screen") {
      const std::string& size = c.Value();
      // Unlike the --fit option of render scene, either 'x' or 'X' separates the sides here, each
      // 1 to 8192.
      const size_t x = size.find_first_of("xX");
      if (x == std::string::npos) throw UsageError{"--screen takes the screen size WxH, like 1024x768"};
      screen_w = static_cast<int32_t>(WholeOption("--screen width", size.substr(0, x), 1, 8192));
      screen_h = static_cast<int32_t>(WholeOption("--screen height", size.substr(x + 1), 1, 8192));
    } else if (a == "-o") {
      out = c.Value();
    } else if (c.IsOption()) {
      throw UsageError{"unknown option " + a};
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2) throw UsageError{"give the old and the new picture"};
  if (effect == 0) throw UsageError{"--effect is required"};
  if (progress < 0) throw UsageError{"--progress is required"};
  if (out.empty()) throw UsageError{"-o OUT.png is required"};

  const Bitmap32 old = LoadPicture(files[0]);
  // Without --screen, the screen is the old picture's own size. A picture with zero width or
  // height then fails the check below.
  if (screen_w == 0) {
    screen_w = old.Width();
    screen_h = old.Height();
  }
  if (screen_w == 0 || screen_h == 0) throw Error("The picture " + files[0] + " is empty");
  // Both pictures fitted to the screen as the show fits them.
  Bitmap32 work = FitOnScreen(old, screen_w, screen_h);
  const Bitmap32 image = FitOnScreen(LoadPicture(files[1]), screen_w, screen_h);
  const int32_t W = screen_w;
  const int32_t H = screen_h;
  const EffectExtents e = ComputeExtents(W, H, progress);
  // Seeding just before the effect runs means any use of the random source by the effect repeats
  // for the same --seed.
  SetRandSeed(seed);
  // Effects are indexed by their 1-based number, exactly as --effect takes it.
  Effects()[static_cast<size_t>(effect)].Proc(work, image, W, H, e.X, e.Y, progress);
  SavePng(work, out);
  return 0;
}

}  // namespace

KV_TOOL_COMMAND("render transition",
                "render transition OLD NEW --effect N --progress P [--seed S] [--screen WxH] -o OUT.png",
                "one step of transition effect N at progress P (0..100) from OLD to NEW, as a PNG",
                RunRenderTransition);

}  // namespace kv::tool

// The transition run between two slides.
#include <algorithm>
#include <cstring>
#include <optional>

#include "base/error.h"
#include "base/random.h"
#include "base/rounding.h"
#include "base/text.h"
#include "render/anim_engine.h"
#include "render/stretch_to_fit.h"
#include "saver/effects/raster.h"
#include "saver/kvfm_scr_svr.h"

namespace kv {
namespace {

// The new frame starts filled with this colour, so any area the slide does not cover shows black.
constexpr uint32_t kBlack = 0xFF000000u;

void DrawOpaque(Bitmap32& target, int32_t x, int32_t y, const Bitmap32& source) {
  CopyBlock(target, x, y, source.Width(), source.Height(), source, 0, 0);
}

}  // namespace

void TKVfmScrSvr::RunTransition(int32_t transitionTime) {
  ShowScreen& screen = backend_.Screen();
  Clock& clock = backend_.Ticks();
  ProcessMessages();

  int32_t width = 0;
  int32_t height = 0;
  // The scaled surface is captured at its own size, and the slide goes at offset 0, as in
  // DrawFrame.
  if (use_directx_) {
    width = screen.SurfaceWidth();
    height = screen.SurfaceHeight();
    old_frame_.SetSize(width, height);
    new_frame_.SetSize(width, height);
    work_frame_.SetSize(width, height);
    ProcessMessages();
    screen.Capture(old_frame_);
    new_frame_.Fill(kBlack);
    ProcessMessages();
    off_x_ = 0;
    off_y_ = 0;
  } else {
    width = ScreenWidth();
    height = ScreenHeight();
    old_frame_.SetSize(width, height);
    new_frame_.SetSize(width, height);
    work_frame_.SetSize(width, height);
    ProcessMessages();
    new_frame_.Fill(kBlack);
    // The offset must exist before the slide is copied into new_frame_ below. The capture still
    // holds the old slide, because the new one has been loaded but not yet drawn.
    PlaceSlide(width, height);
    screen.Capture(old_frame_);
    ProcessMessages();
  }

  uint32_t t0 = 0;
  if (is_picture_) {
    DrawOpaque(new_frame_, off_x_, off_y_, picture_);
    t0 = clock.TickCount();
  } else {
    // For scenes, t0 is taken before the engine steps, so the time of that step counts in the
    // measured first step.
    t0 = clock.TickCount();
    engine_->Step();
    DrawOpaque(new_frame_, off_x_, off_y_, engine_->CurrentFrame());
  }

  // An entry that is not a whole number, or names no effect, ends the run.
  const std::string& entry =
      allowed_effects_[static_cast<size_t>(Random(static_cast<int32_t>(allowed_effects_.size())))];
  const std::optional<int32_t> number = ParseInt32(Trim(entry));
  if (!number) throw Error("'" + entry + "' is not a valid integer value");
  // The table has kEffectCount + 1 entries, so valid numbers 1..kEffectCount index it directly.
  if (*number < 1 || *number > kEffectCount || (*effects_)[static_cast<size_t>(*number)].Proc == nullptr) {
    throw Error("Transition effect " + entry + " does not exist");
  }
  effect_ = (*effects_)[static_cast<size_t>(*number)].Proc;
  // A zero-size screen keeps the chosen effect but draws no step.
  if (width <= 0 || height <= 0) return;

  progress_ = 0;
  last_step_time_ = t0;  // the first step is measured with its wait
  PaceFrame(last_step_time_, false);
  TransitionStep();
  // The number of steps comes from how long the first step took. Example: 2000 ms with a 39 ms
  // first step gives 2000/40 = 50 steps, with progress 2, 4, ..., 100. A first step longer than
  // the whole time gives 0 steps, so only progress 0 is shown.
  const int64_t steps = transitionTime / (static_cast<int64_t>(clock.TickCount() - t0) + 1);
  transition_steps_ = steps > 0 ? static_cast<int32_t>(steps) : 0;
  for (int32_t i = 1; i <= transition_steps_; ++i) {
    progress_ = RoundHalfEven(static_cast<double>(i) * 100.0 / transition_steps_);
    // When the screen changed size during the transition, it goes on at the new size.
    if (FollowScreenSize()) ResizeTransition();
    if (!is_picture_) {
      engine_->Step();
      DrawOpaque(new_frame_, off_x_, off_y_, engine_->CurrentFrame());
    }
    PaceFrame(last_step_time_, false);
    TransitionStep();
    ProcessMessages();
  }
}

void TKVfmScrSvr::ResizeTransition() {
  const int32_t width = ScreenWidth();
  const int32_t height = ScreenHeight();
  // The old picture is moved out first, because old_frame_ is resized and then refilled from it.
  const Bitmap32 old = std::move(old_frame_);
  old_frame_.SetSize(width, height);
  StretchToFit(old, old_frame_);
  new_frame_.SetSize(width, height);
  work_frame_.SetSize(width, height);
  PlaceSlide(width, height);
  DrawOpaque(new_frame_, off_x_, off_y_, is_picture_ ? picture_ : engine_->CurrentFrame());
}

void TKVfmScrSvr::PlaceSlide(int32_t width, int32_t height) {
  off_x_ = 0;
  off_y_ = 0;
  if (!stretch_ || proportional_) {
    const Bitmap32& shown = is_picture_ ? picture_ : engine_->CurrentFrame();
    off_x_ = TruncDiv(width - shown.Width(), 2);
    off_y_ = TruncDiv(height - shown.Height(), 2);
  }
}

void TKVfmScrSvr::TransitionStep() {
  const int32_t width = work_frame_.Width();
  const int32_t height = work_frame_.Height();
  // Each step starts again from the old picture; the effect then paints the new frame's share for
  // progress_. The copy relies on old_frame_ and work_frame_ being sized together, which both
  // RunTransition and ResizeTransition do.
  std::memcpy(work_frame_.Bits(), old_frame_.Bits(), work_frame_.ByteSize());
  const EffectExtents ext = ComputeExtents(width, height, progress_);
  effect_(work_frame_, new_frame_, width, height, ext.X, ext.Y, progress_);
  PresentFrame(0, 0, work_frame_);
}

void TKVfmScrSvr::PresentFrame(int32_t x, int32_t y, const Bitmap32& bitmap) {
  ShowScreen& screen = backend_.Screen();
  // A transition frame is not a still picture, so the next DrawFrame must present afresh.
  still_on_screen_ = {};
  if (use_directx_ && !screen.CanDraw()) return;
  screen.Present(x, y, bitmap);
}

}  // namespace kv

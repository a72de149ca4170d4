/*
 * Implements the engine's frame composition. AttachScene borrows the scene's pictures and water
 * areas; Prepare derives the area map, the reflected sampling picture and the column jitter; Step
 * then renders the water from that source into the frame or into the weather layer. With weather
 * on, water goes into the layer only and the frame falls behind until CatchUpFrame copies the
 * layer back and the particle systems restore the pixels they covered. Step writes no water before
 * Prepare.
 */
#include "render/anim_engine.h"

#include <algorithm>
#include <limits>

#include "base/random.h"
#include "render/reflection.h"

namespace kv {
namespace {

// Copies src into dst; dst takes src's size first when the sizes differ.
void CopyPicture(const Bitmap32& src, Bitmap32& dst) {
  if (dst.Width() == src.Width() && dst.Height() == src.Height()) {
    // Equal sizes reuse dst's pixel buffer; ByteSize divided by four is the pixel count.
    std::copy(src.Bits(), src.Bits() + src.ByteSize() / sizeof(uint32_t), dst.Bits());
  } else {
    dst = src;
  }
}

// 180 - angle, the direction the rain system expects.
int32_t RainDirection(int32_t angle) {
  const int64_t a = 180 - static_cast<int64_t>(angle);
  // Only a very negative angle gets here: angle INT32_MIN gives 2147483828, reduced to 308.
  if (a > std::numeric_limits<int32_t>::max()) return static_cast<int32_t>(a % 360);
  return static_cast<int32_t>(a);
}

}  // namespace

void TAnimEngine::AttachScene(TProject& project) {
  scene_ = &project;
  background_ = &project.Background;
  mask_ = &project.AreaMask;
  for (int32_t k = 0; k < kWaterAreaCount; ++k) areas_[k] = &project.WaveArea(k);
  speedPercent_ = project.SpeedPercent;
  // Step draws no water until Prepare rebuilds the map and jitter for the new scene.
  prepared_ = false;
}

std::array<bool, kWaterAreaCount> TAnimEngine::Reflects() const {
  std::array<bool, kWaterAreaCount> reflects{};
  for (int32_t k = 0; k < kWaterAreaCount; ++k) reflects[k] = areas_[k] && areas_[k]->Reflection != 0;
  return reflects;
}

void TAnimEngine::Prepare() {
  if (!background_) return;
  lastTick_ = clock_.TickCount();
  width_ = background_->Width();
  height_ = background_->Height();
  CopyPicture(*background_, frame_);
  Randomize(clock_);
  phase_.fill(0);
  const std::array<bool, kWaterAreaCount> reflects = Reflects();
  reflecting_ = std::any_of(reflects.begin(), reflects.end(), [](bool r) { return r; });
  BuildAreaMap(*mask_, width_, height_, map_);
  source_ = background_;
  // Reflections are drawn into a copy, so the borrowed background stays untouched and remains the
  // source for ResetFrame.
  if (reflecting_) {
    CopyPicture(*background_, sampling_);
    BuildReflection(map_, reflects, *background_, sampling_);
    source_ = &sampling_;
  } else {
    sampling_ = Bitmap32();
  }
  std::array<int32_t, kWaterAreaCount> columnJitter{};
  for (int32_t k = 0; k < kWaterAreaCount; ++k) columnJitter[k] = areas_[k]->ColumnJitter;
  BuildJitter(columnJitter, width_, jitter_);
  prepared_ = true;
  // The Step runs with almost zero elapsed time; the frame is then reset and both flags cleared,
  // so the first frame shown is the plain background and the next Step copies the frame into any
  // layer.
  Step();
  CopyPicture(*background_, frame_);
  frameBehind_ = false;
  layerInSync_ = false;
}

void TAnimEngine::SetWeather(bool on) {
  // While the frame is behind, its latest water exists only in the layer, so it must be caught up
  // before the layer is dropped.
  CatchUpFrame();
  layer_.reset();
  snow_.reset();
  rain_.reset();
  weatherOn_ = on;
  if (!on) return;
  layer_ = std::make_unique<Bitmap32>(frame_);
  layerInSync_ = true;
  if (!scene_) return;
  const TWeatherParam& weather = scene_->Weather;
  if (weather.Kind == 1) {
    snow_ = std::make_unique<TSnow>();
    snow_->SetLayer(layer_.get());
    snow_->SetCount(weather.Amount);
    snow_->Init();
  } else if (weather.Kind == 2) {
    rain_ = std::make_unique<TRain>();
    rain_->SetLayer(layer_.get());
    rain_->SetCount(weather.Amount);
    rain_->Init();
  }
}

void TAnimEngine::Step() {
  const uint32_t now = clock_.TickCount();
  // Unsigned subtraction survives a tick wraparound: lastTick_ 0xFFFFFFF0 and now 0x10 give dt 32.
  const uint32_t dt = now - lastTick_;
  lastTick_ = now;
  // A layer in sync differs from the frame only where the particles were
  // drawn: with those pixels restored it is the frame, and the water pass
  // writes into it alone. The frame then falls behind until CatchUpFrame.
  const bool layered = weatherOn_ && layer_ && layerInSync_ && layer_->Width() == frame_.Width() &&
                       layer_->Height() == frame_.Height();
  if (layered) {
    // Erasing restores the pixels under the previous particles, so the layer equals the frame
    // before the water pass overwrites it.
    if (snow_) snow_->Erase();
    if (rain_) rain_->Erase();
  }
  if (prepared_) WaterPass(map_, areas_, phase_, jitter_, *source_, layered ? *layer_ : frame_);
  if (layered) frameBehind_ = true;
  AdvancePhases(areas_, dt, speedPercent_, phase_);

  if (!weatherOn_ || !layer_) return;
  if (!layered) {
    // The layer is out of sync or has another size, so all of it is rebuilt from the frame.
    CopyPicture(frame_, *layer_);
    layerInSync_ = true;
  }
  if (!scene_) return;
  const TWeatherParam& weather = scene_->Weather;
  const int32_t elapsed = static_cast<int32_t>(dt);
  if (weather.Kind == 1 && snow_) {
    snow_->SetStepInputs(weather.SpeedIndex, speedPercent_, elapsed, weather.Opacity);
    snow_->StepAndDraw();
  } else if (weather.Kind == 2 && rain_) {
    rain_->SetStepInputs(weather.SpeedIndex, elapsed, RainDirection(weather.Angle), speedPercent_,
                         weather.DropLength, weather.Opacity);
    rain_->StepAndDraw();
  }
}

const Bitmap32& TAnimEngine::CurrentFrame() const { return weatherOn_ && layer_ ? *layer_ : frame_; }

const Bitmap32& TAnimEngine::Frame() const {
  CatchUpFrame();
  return frame_;
}

void TAnimEngine::CatchUpFrame() const {
  if (!frameBehind_) return;
  // frameBehind_ is only set by a layered Step, and SetWeather catches up before it drops the
  // layer, so layer_ exists here.
  CopyPicture(*layer_, frame_);
  if (snow_) snow_->RestoreCovered(frame_);
  if (rain_) rain_->RestoreCovered(frame_);
  frameBehind_ = false;
}

void TAnimEngine::ResetFrame() {
  // The map and jitter were built for the old size, so a resized background is left alone until
  // Prepare runs again.
  if (!prepared_ || background_->Width() != width_ || background_->Height() != height_) return;
  CopyPicture(*background_, frame_);
  frameBehind_ = false;
  layerInSync_ = false;
  if (reflecting_) BuildReflection(map_, Reflects(), *background_, sampling_);
}

}  // namespace kv

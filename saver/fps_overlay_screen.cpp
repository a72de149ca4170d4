/*
 * Measures frames per second and process CPU load, and draws both into every frame it passes on to
 * an inner screen. Present counts each frame in the FpsCounter, copies the frame, and draws the
 * counter's lines into the copy's bottom-left corner before presenting it. A partial frame that
 * does not hold the whole box also gets the box presented on its own.
 */
#include "saver/fps_overlay_screen.h"

#include <time.h>

#include <algorithm>

#include <cstdio>

namespace kv {
namespace {

constexpr uint32_t kMeasureMs = 1000;
// Distance of the box from the screen's edges, before scaling.
constexpr int32_t kEdge = 4;

std::string Format(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

uint64_t ProcessCpuMicros() {
  timespec t = {};
  // A failed clock read reports zero CPU time.
  if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0;
  return static_cast<uint64_t>(t.tv_sec) * 1000000u + static_cast<uint64_t>(t.tv_nsec) / 1000u;
}

FpsCounter::FpsCounter(std::function<uint64_t()> cpu_micros) : cpu_micros_(std::move(cpu_micros)) {}

void FpsCounter::Frame(uint32_t now_ms) {
  // The first frame only opens the measuring window, so frames are counted from the second one on.
  if (!started_) {
    started_ = true;
    start_ms_ = now_ms;
    start_cpu_ = cpu_micros_();
    return;
  }
  ++frames_;
  const uint32_t elapsed = now_ms - start_ms_;
  if (elapsed < kMeasureMs) return;
  const uint64_t cpu = cpu_micros_();
  fps_ = frames_ * 1000.0 / elapsed;
  // CPU microseconds divided by elapsed milliseconds and then by 10 is a percentage: 120000 µs of
  // CPU over 1000 ms gives 12.0%.
  load_ = static_cast<double>(cpu - start_cpu_) / 10.0 / elapsed;
  frames_ = 0;
  start_ms_ = now_ms;
  start_cpu_ = cpu;
}

std::vector<std::string> FpsCounter::Lines() const {
  if (fps_ < 0) return {"FPS: -", "Load: -"};
  return {Format("FPS: %.1f", fps_), Format("Load: %.1f%%", load_)};
}

FpsOverlayScreen::FpsOverlayScreen(ShowScreen& inner, Clock& clock, std::function<uint64_t()> cpu_micros)
    : inner_(inner), clock_(clock), counter_(std::move(cpu_micros)) {}

void FpsOverlayScreen::Present(int32_t x, int32_t y, const Bitmap32& frame) {
  counter_.Frame(clock_.TickCount());
  // A frame at the origin is the whole picture (the scaled surface takes
  // its size); a smaller one sits on a screen of its own size.
  const bool whole = x == 0 && y == 0;
  const int32_t height = whole ? frame.Height() : ScreenHeight();
  // The text scale grows with the height and is at least 1; a height of 1080 gives 1080 / 300 = 3.
  OverlayText text{counter_.Lines(), std::max(1, height / 300)};
  const int32_t box_x = kEdge * text.scale;
  const int32_t box_y = height - kEdge * text.scale - OverlayHeight(text);
  // The incoming frame is const, so the overlay is drawn into the kept member copy instead.
  copy_ = frame;
  DrawOverlay(copy_, box_x - x, box_y - y, text);
  inner_.Present(x, y, copy_);
  const bool inside = box_x >= x && box_y >= y && box_x + OverlayWidth(text) <= x + frame.Width() &&
                      box_y + OverlayHeight(text) <= y + frame.Height();
  if (!inside && !whole) {
    Bitmap32 box(OverlayWidth(text), OverlayHeight(text));
    DrawOverlay(box, 0, 0, text);
    inner_.Present(box_x, box_y, box);
  }
}

}  // namespace kv

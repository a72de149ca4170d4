#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <memory>

#include "platform/show/frame_copy.h"

class QWindow;

namespace kv {

// The pixels the monitor windows draw from (0xAARRGGBB words, rows top-down,
// QImage::Format_RGB32 memory). On X11, when the server takes shared memory
// (MIT-SHM) and a window's pixels are laid out alike, the pixels live in a
// segment the server reads: a window's rows then go to it without a copy on
// our side. Elsewhere they live on the heap and windows paint from Image().
class ShowCanvas {
 public:
  ShowCanvas();
  ~ShowCanvas();
  ShowCanvas(const ShowCanvas&) = delete;
  ShowCanvas& operator=(const ShowCanvas&) = delete;

  // Gives the canvas that size, black; 0 x 0 frees it.
  void SetSize(int32_t width, int32_t height);
  int32_t Width() const { return rows_.width; }
  int32_t Height() const { return rows_.height; }
  bool Empty() const { return rows_.width <= 0 || rows_.height <= 0; }
  const PixelRows& Rows() const { return rows_; }
  void Fill(uint32_t color);
  // The pixels as an image, without a copy; null while empty.
  const QImage& Image() const { return image_; }

  // Copies `area` of the canvas into `window` at `at` (device pixels) through
  // shared memory and waits until the server has it. False when it cannot
  // (no shared segment, another pixel layout): paint from Image() instead.
  bool PutInto(const QWindow& window, const QRect& area, const QPoint& at) const;

 private:
  struct Shared;
  void Release();

  std::unique_ptr<Shared> shared_;  // the X11 segment, when there is one
  std::unique_ptr<uint32_t[]> heap_;
  PixelRows rows_;
  QImage image_;
};

}  // namespace kv

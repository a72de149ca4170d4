#pragma once

#include <QBackingStore>
#include <QImage>
#include <QWindow>

#include "saver/monitor_layout.h"

namespace kv {

class InputRouter;
class ShowCanvas;

// A borderless window covering one monitor, drawn from the show's canvas
// through its view: black, a part of the canvas at its own size (put
// straight from the canvas's shared memory where it has some), or the whole
// canvas fitted (a mirror; Qt's raster painting). It is black from
// before it is mapped and paints itself again on every expose and resize.
// Input goes to the router; closing it by the window manager asks the host
// to end the show.
class MonitorWindow final : public QWindow {
 public:
  // `screen` is the monitor's QScreen, or nullptr for a head the toolkit
  // does not know (placed at `geometry` past the window manager).
  MonitorWindow(InputRouter& router, const QString& title, QScreen* screen, const QRect& geometry);

  // Maps the window: full screen on its QScreen, or at its geometry.
  void Map();
  // Moves the window to `geometry` (its monitor changed size or place).
  void Place(const QRect& geometry);
  // What the window shows from `canvas` (which outlives the window or is
  // replaced by the next call); repaints everything.
  void SetView(const ShowCanvas* canvas, const MonitorView& view);
  // The canvas rectangle `area` changed: repaints what the view shows of it.
  void CanvasChanged(const QRect& area);

  QScreen* Monitor() const { return monitor_; }
  const QRect& Geometry() const { return geometry_; }
  bool ShowsCanvas() const { return !view_.black && canvas_ != nullptr; }

 protected:
  bool event(QEvent* event) override;
  void exposeEvent(QExposeEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Flush(const QRect& rect);

  InputRouter& router_;
  QScreen* monitor_;
  QRect geometry_;
  QBackingStore store_;
  const ShowCanvas* canvas_ = nullptr;
  MonitorView view_;
};

}  // namespace kv

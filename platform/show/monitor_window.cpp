/*
 * Paints one monitor's window from the show canvas through a MonitorView: black, a same-size crop
 * of the canvas, or the view's source scaled into its target rectangle. SetView, exposes and
 * resizes repaint the whole window; CanvasChanged repaints only the window part that a changed
 * canvas rectangle maps to. Flush first tries to put the pixels straight from the canvas into the
 * window and otherwise paints through the backing store with QPainter, filling black wherever the
 * canvas does not reach.
 */
#include "platform/show/monitor_window.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScreen>

#include "platform/show/input_router.h"
#include "platform/show/show_canvas.h"
#include "platform/show/x11_heads.h"

namespace kv {
namespace {

QRect ToQRect(const ScreenRect& r) { return QRect(r.x, r.y, r.width, r.height); }

}  // namespace

MonitorWindow::MonitorWindow(InputRouter& router, const QString& title, QScreen* screen, const QRect& geometry)
    : router_(router), monitor_(screen), geometry_(geometry), store_(this) {
  setSurfaceType(QSurface::RasterSurface);
  Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
  // A head unknown to Qt bypasses the window manager so the window lands exactly at `geometry`.
  if (screen == nullptr) flags |= Qt::X11BypassWindowManagerHint;
  setFlags(flags);
  setTitle(title);
  if (screen != nullptr) setScreen(screen);
  setGeometry(geometry);
  store_.resize(geometry.size());
  create();
  PaintBlackOnMap(*this);
}

void MonitorWindow::Map() {
  if (monitor_ != nullptr) {
    showFullScreen();
  } else {
    show();
    raise();
  }
}

void MonitorWindow::Place(const QRect& geometry) {
  // An unchanged geometry causes no move.
  if (geometry == geometry_) return;
  geometry_ = geometry;
  setGeometry(geometry);
}

void MonitorWindow::SetView(const ShowCanvas* canvas, const MonitorView& view) {
  canvas_ = canvas;
  view_ = view;
  Flush(QRect(QPoint(0, 0), store_.size()));
}

void MonitorWindow::CanvasChanged(const QRect& area) {
  if (!ShowsCanvas()) return;
  const QRect source = ToQRect(view_.source);
  const QRect target = ToQRect(view_.target);
  // When source and target differ in size any overlap repaints the whole target, since scaling
  // spreads each source pixel over the target.
  if (source.size() != target.size()) {
    // A mirror scales the whole canvas.
    if (area.intersects(source)) Flush(target);
    return;
  }
  const QRect changed = area.intersected(source);
  // Same size: the change shifts from canvas to window coordinates. With source at (1920,0) and
  // target at (0,0), canvas area (2000,10,50x50) repaints window area (80,10,50x50).
  if (!changed.isEmpty()) Flush(changed.translated(target.topLeft() - source.topLeft()));
}

bool MonitorWindow::event(QEvent* event) { return router_.Dispatch(event) || QWindow::event(event); }

void MonitorWindow::exposeEvent(QExposeEvent*) {
  if (isExposed()) Flush(QRect(QPoint(0, 0), store_.size()));
}

void MonitorWindow::resizeEvent(QResizeEvent* event) {
  // The backing store must take the new size before the full repaint.
  store_.resize(event->size());
  Flush(QRect(QPoint(0, 0), event->size()));
}

void MonitorWindow::Flush(const QRect& rect) {
  if (!isExposed()) return;
  const QRect area = rect.intersected(QRect(QPoint(0, 0), store_.size()));
  if (area.isEmpty()) return;
  const QRect target = ToQRect(view_.target);
  // The source is clipped to the canvas image, so a view reaching past it draws only what exists.
  const QRect source =
      ToQRect(view_.source).intersected(canvas_ != nullptr ? canvas_->Image().rect() : QRect());
  const QPoint toSource = source.topLeft() - target.topLeft();
  // The direct put is tried only for a same-size view covering all of `area` at device ratio 1,
  // where window pixels equal canvas pixels; if PutInto returns false, painting below takes over.
  if (ShowsCanvas() && source.size() == target.size() && target.contains(area) && devicePixelRatio() == 1 &&
      canvas_->PutInto(*this, area.translated(toSource), area.topLeft())) {
    return;
  }
  store_.beginPaint(area);
  {
    QPainter painter(store_.paintDevice());
    // Source mode copies pixels instead of blending them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!ShowsCanvas() || !target.contains(area) || source.size() != target.size()) {
      // Black covers parts outside the target and, for a scaled view, whatever the scaled image
      // leaves.
      painter.fillRect(area, Qt::black);
    }
    if (ShowsCanvas()) {
      if (source.size() == target.size()) {
        const QRect part = area.intersected(target);
        painter.drawImage(part.topLeft(), canvas_->Image(), part.translated(toSource));
      } else {
        // A scaled view redraws the whole source into the whole target whatever `area` is.
        painter.drawImage(target, canvas_->Image(), source);
      }
    }
  }
  store_.endPaint();
  store_.flush(area);
}

}  // namespace kv

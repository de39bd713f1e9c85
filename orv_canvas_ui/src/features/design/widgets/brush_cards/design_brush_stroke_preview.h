#pragma once

// A short sample stroke of a brush, so the artist sees its character before choosing it:
// stamps of its tip (soft dabs without one) along a fixed wave, with the brush's spacing,
// jitters, scatter, flow, hardness and streamline. The same brush always draws the same
// stroke, and a preview given the same values again draws nothing new.

#include <QColor>
#include <QGradientStops>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "orv_design_core/src/brushes/stamp_brush.h"

class QPainter;

namespace orv::ui {

// The point at t in 0..1 of the wave across a preview of that size: one full wave from 8 %
// to 92 % of the width, with a faster wobble that a high streamline flattens.
QPointF puntoDellAnteprima(double t, QSizeF size, double streamline);

// One stamp of the preview, before its tint.
struct TimbroDellAnteprima {
  QPointF centro;
  double raggio = 0;
  // Radians; drawn only for brushes with a tip.
  double angolo = 0;
};

// The stamp size (at least 6), the step between stamps (at least 1.4) and the stamp alpha
// (flow x 0.6, at least 0.04) of a brush in a preview that high.
struct PassoDellAnteprima {
  double lato = 0;
  double passo = 0;
  double alfa = 0;
};
PassoDellAnteprima passoDellAnteprima(const StampBrush& brush, double height);

// Every stamp along the wave, from random numbers seeded by the brush id.
std::vector<TimbroDellAnteprima> timbriDellAnteprima(const StampBrush& brush, QSizeF size);

// The radial fill of a soft dab: the colour at the alpha in the middle, at alpha x hardness
// at the hardness (kept in 15 %..85 %), clear at the edge.
QGradientStops stopsDelTimbroMorbido(QColor colour, double hardness, double alpha);

// Paints one preview; what the widget caches.
class _StrokePreviewPainter {
 public:
  _StrokePreviewPainter(std::optional<StampBrush> brush, QColor color)
      : brush_(std::move(brush)), color_(color) {}

  void paint(QPainter& painter, QSizeF size) const;
  // True when the drawing would differ: colour, the brush values it reads, or another tip.
  bool shouldRepaint(const _StrokePreviewPainter& old) const;

  const std::optional<StampBrush>& brush() const { return brush_; }
  QColor color() const { return color_; }

 private:
  void _stampAt(QPainter& painter, const TimbroDellAnteprima& stamp, const QImage* tinted,
                double alpha) const;
  void _paintFallbackLine(QPainter& painter, QSizeF size) const;

  std::optional<StampBrush> brush_;
  QColor color_;
};

class DesignBrushStrokePreview final : public QWidget {
  Q_OBJECT

 public:
  DesignBrushStrokePreview(std::optional<StampBrush> brush, QColor color, int height,
                           QWidget* parent = nullptr);

  // Repaints only when the drawing changes.
  void setBrush(std::optional<StampBrush> brush, QColor color);
  const _StrokePreviewPainter& painter() const { return painter_; }

  // How many previews were drawn stamp by stamp in this process; a preview already drawn
  // at that size with those values is taken from the cache.
  static std::uint64_t renderCount();
  // Forgets the drawn previews; for tests and benchmarks.
  static void _svuotaCache();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  _StrokePreviewPainter painter_;
};

}  // namespace orv::ui

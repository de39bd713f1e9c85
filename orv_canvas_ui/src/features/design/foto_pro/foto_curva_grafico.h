#pragma once

// The tone-curve graph of the photo panel: one channel's knots over that channel's
// histogram on a square plot. A tap on empty space adds a knot, a drag moves one, and a
// double tap or a drag out of the plot above or below removes an inner one. The graph
// holds no curve of its own: it draws the knots it is given and reports every change as a
// new knot list, which comes back through `aggiorna`.

#include <QPointF>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "orv_design_core/src/photo/image_histogram.h"
#include "orv_design_core/src/photo/photo_adjustments.h"

namespace orv {
class Canvas;
class Clock;
}  // namespace orv

namespace orv::ui {

// Curve, knot rings and histogram of each channel.
std::uint32_t coloreCanale(ToneChannel channel);

// The plot's geometry: a square of side `lato`, a curve point (x, y) drawn at
// (x k, (255 - y) k) with k = lato / 255, in the square's own coordinates.
struct CurvaGeometria {
  static constexpr double kLatoMassimo = 280;
  static constexpr double kRaggioPresa = 16;
  static constexpr double kFuoriPerTogliere = 24;

  double lato = kLatoMassimo;

  // The side for an available width: the width, at most 280.
  static CurvaGeometria perLarghezza(double width);
  double k() const { return lato / 255; }
  QPointF aSchermo(QPointF knot) const;
  // Clamped to 0..255 on both axes.
  QPointF versoCurva(QPointF screen) const;
  // The first knot in list order whose centre is within 16 px, not the nearest.
  std::optional<int> colpisci(const ToneKnots& knots, QPointF screen) const;
};

// A tap's new knot, normalised into the list (merged when closer than 3 levels in x).
ToneKnots conNodo(const ToneKnots& knots, QPointF curvePoint);
// The list without an inner knot; none for the first, the last or an index outside.
std::optional<ToneKnots> senzaNodo(const ToneKnots& knots, int index);

// One step of a drag: the moved list (unnormalised, the order kept by a 4-level margin
// from the neighbours), or the list without the knot when an inner one is dragged more
// than 24 px above or below the plot.
struct PassoTrascinamento {
  ToneKnots punti;
  bool tolto = false;
};
PassoTrascinamento trascinaNodo(const ToneKnots& knots, int index, QPointF screen, const CurvaGeometria& g);

// Draws background, histogram, grid, identity diagonal, curve and knots.
class CurvaPainter {
 public:
  CurvaPainter(ToneKnots punti, ToneChannel canale, const std::optional<ImageHistogram>& istogramma);

  void paint(Canvas& canvas, double lato) const;
  bool shouldRepaint(const CurvaPainter& previous) const;

 private:
  ToneKnots punti_;
  std::uint32_t colore_;
  std::optional<ImageHistogram::Bins> conteggi_;
  std::uint32_t picco_ = 0;
};

class FotoCurvaGrafico : public QWidget {
 public:
  struct Props {
    ToneKnots punti = identityToneCurve();
    ToneChannel canale = ToneChannel::master;
    std::function<void(const ToneKnots&)> alCambio{};
    std::optional<ImageHistogram> istogramma{};
  };

  static constexpr std::int64_t kDoppioToccoMicros = 400'000;

  // `orologio` tells the time between taps; none reads the system's.
  explicit FotoCurvaGrafico(Props props, QWidget* parent = nullptr, const Clock* orologio = nullptr);
  void aggiorna(Props props);

  // Removes the inner knot at `index` and reports the shorter list.
  void _togli(int index);
  const Props& props() const { return props_; }
  // The plot's square in the widget, centred.
  QRectF quadrato() const;
  std::optional<int> trascinato() const { return trascinato_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  CurvaGeometria geometria() const;
  QPointF nelQuadrato(QPointF widgetPoint) const;
  void tocca(QPointF at);
  void riporta(const ToneKnots& knots);

  Props props_;
  const Clock* orologio_;
  std::optional<CurvaPainter> painter_;
  std::optional<QPointF> premuto_;
  bool trascina_ = false;
  std::optional<int> trascinato_;
  std::optional<QPointF> ultimoTocco_;
  // The epoch at first, so the first tap is never a second one.
  std::int64_t ultimoToccoMicros_ = 0;
};

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/workspace/scuola/ricalco/scuola_ricalco_conti.h"

#include <QPainterPath>
#include <cmath>

#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv::ui {

namespace {

constexpr double kPixelPerCm = 37.8;

}  // namespace

std::vector<QPointF> campiona(const std::vector<TrattoPx>& tratti, double passo) {
  std::vector<QPointF> punti;
  for (const TrattoPx& tratto : tratti) {
    if (tratto.empty()) continue;
    punti.push_back(tratto.front());
    double portato = 0;
    for (size_t i = 1; i < tratto.size(); ++i) {
      const QPointF p0 = tratto[i - 1];
      const QPointF p1 = tratto[i];
      const double d = std::hypot(p1.x() - p0.x(), p1.y() - p0.y());
      if (d == 0) continue;
      double c = passo - portato;
      while (c <= d) {
        punti.push_back(p0 + (p1 - p0) * (c / d));
        c += passo;
      }
      portato = d - (c - passo);
    }
    if (tratto.size() >= 2 && tratto.back() != punti.back()) punti.push_back(tratto.back());
  }
  return punti;
}

_RicalcoPainter::_RicalcoPainter(std::shared_ptr<const std::vector<TrattoPx>> guide,
                                 std::shared_ptr<const std::vector<TrattoPx>> tratti, std::uint32_t colore)
    : guide_(std::move(guide)), tratti_(std::move(tratti)), colore_(colore) {
  if (tratti_) {
    for (const TrattoPx& tratto : *tratti_) puntiUtente_ += int(tratto.size());
  }
}

void _RicalcoPainter::paint(Canvas& canvas, QSizeF size) const {
  canvas.drawRect(QRectF(QPointF(0, 0), size), CanvasPaint::fill(0xFFF3F4F6));
  CanvasPaint guida = CanvasPaint::stroke(colore_, 3, Qt::RoundCap);
  guida.setAlpha(0.45);
  if (guide_) {
    for (const TrattoPx& tratto : *guide_) {
      const std::vector<QPointF> punti = campiona({tratto}, 3);
      QPainterPath trattini;
      for (size_t j = 0; j + 1 < punti.size(); ++j) {
        if (j % 5 > 2) continue;
        trattini.moveTo(punti[j]);
        trattini.lineTo(punti[j + 1]);
      }
      if (!trattini.isEmpty()) canvas.drawPath(trattini, guida);
    }
  }
  if (!tratti_) return;
  CanvasPaint inchiostro = CanvasPaint::stroke(0xFF0D1117, 2.6, Qt::RoundCap);
  inchiostro.strokeJoin = Qt::RoundJoin;
  for (const TrattoPx& tratto : *tratti_) {
    if (tratto.empty()) continue;
    if (tratto.size() == 1) {
      canvas.drawCircle(tratto.front(), 1.3, CanvasPaint::fill(0xFF0D1117));
      continue;
    }
    QPainterPath path;
    path.moveTo(tratto.front());
    for (size_t i = 1; i < tratto.size(); ++i) path.lineTo(tratto[i]);
    canvas.drawPath(path, inchiostro);
  }
}

bool _RicalcoPainter::shouldRepaint(const _RicalcoPainter& vecchio) const {
  if (puntiUtente_ != vecchio.puntiUtente_ || guide_ != vecchio.guide_) return true;
  return colore_ != vecchio.colore_;
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_foglio_painter.h"

#include <QPainterPath>
#include <algorithm>

#include "orv_design_core/src/surface/canvas.h"

namespace orv::ui {

namespace {

constexpr std::uint32_t kCartaFoglio = 0xFFF3F4F6;
constexpr std::uint32_t kInchiostroFoglio = 0xFF0D1117;

void disegnaTratto(Canvas& canvas, const TrattoFoglio& tratto, QSizeF size, const CanvasPaint& inchiostro) {
  if (tratto.empty()) return;
  const auto su = [size](QPointF p) { return QPointF(p.x() * size.width(), p.y() * size.height()); };
  if (tratto.size() == 1) {
    canvas.drawCircle(su(tratto.front()), inchiostro.strokeWidth / 2, CanvasPaint::fill(kInchiostroFoglio));
    return;
  }
  QPainterPath path;
  path.moveTo(su(tratto.front()));
  for (size_t i = 1; i < tratto.size(); ++i) path.lineTo(su(tratto[i]));
  canvas.drawPath(path, inchiostro);
}

}  // namespace

FoglioPainter::FoglioPainter(std::shared_ptr<const std::vector<TrattoFoglio>> tratti,
                             std::shared_ptr<const TrattoFoglio> vivo)
    : tratti_(std::move(tratti)), vivo_(std::move(vivo)), puntiVivi_(vivo_ ? int(vivo_->size()) : -1) {}

double FoglioPainter::larghezzaInchiostro(QSizeF size) {
  return std::max(2.0, 0.006 * std::min(size.width(), size.height()));
}

void FoglioPainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  canvas.drawRect(QRectF(0, 0, w, h), CanvasPaint::fill(kCartaFoglio));
  QPainterPath punti;
  for (int i = 1; i <= 15; ++i) {
    for (int j = 1; j <= 15; ++j) punti.addEllipse(QPointF(w * i / 16, h * j / 16), 1, 1);
  }
  canvas.drawPath(punti, CanvasPaint::fill(0x405A6678));
  CanvasPaint inchiostro = CanvasPaint::stroke(kInchiostroFoglio, larghezzaInchiostro(size), Qt::RoundCap);
  inchiostro.strokeJoin = Qt::RoundJoin;
  if (tratti_) {
    for (const TrattoFoglio& tratto : *tratti_) disegnaTratto(canvas, tratto, size, inchiostro);
  }
  if (vivo_) disegnaTratto(canvas, *vivo_, size, inchiostro);
}

bool FoglioPainter::shouldRepaint(const FoglioPainter& vecchio) const {
  return !(tratti_ == vecchio.tratti_ && vivo_ == vecchio.vivo_ && puntiVivi_ == vecchio.puntiVivi_);
}

}  // namespace orv::ui

#include "orv_design_core/src/painter_rules/tratto_vivo_fuori.h"

namespace orv {
namespace {

// Half-open on the far sides; a NaN coordinate fails every comparison, so it is outside.
bool dentro(const QRectF& r, const QPointF& p) {
  return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

}  // namespace

void TrattoVivoFuori::dopoLaMossa(const QRectF& coperto) {
  const DrawStrokePtr vivo = sorgente_ ? sorgente_() : nullptr;
  if (vivo != ultimo_) {
    ultimo_ = vivo;
    controllati_ = 0;
    fuori_ = false;
  }
  if (!vivo) return;
  const auto& punti = vivo->points;
  for (std::size_t i = controllati_; i < punti.size() && !fuori_; ++i) {
    if (!dentro(coperto, punti[i].position())) fuori_ = true;
  }
  controllati_ = punti.size();
  if (fuori_) notifyListeners();
}

DrawStrokePtr TrattoVivoFuori::value() const {
  if (!fuori_ || !ultimo_) return nullptr;
  const DrawStrokePtr vivo = sorgente_ ? sorgente_() : nullptr;
  return vivo == ultimo_ ? vivo : nullptr;
}

}  // namespace orv

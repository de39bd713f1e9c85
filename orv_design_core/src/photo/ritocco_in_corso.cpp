#include "orv_design_core/src/photo/ritocco_in_corso.h"

#include <algorithm>
#include <utility>

#include "orv_design_core/src/photo/photo_zona.h"

namespace orv {

RitoccoInCorso::RitoccoInCorso(QImage image, ToneRange band, RitoccoStrumento tool, double strength,
                               double softness)
    : image_(std::move(image)),
      band_(band),
      tool_(tool),
      strength_(strength),
      softness_(softness),
      mask_(image_.size(), MascheraDellaZona::Sfocatura::gpuSePuo) {}

bool RitoccoInCorso::per(ToneRange band, RitoccoStrumento tool, double strength, double softness) const {
  return band == band_ && tool == tool_ && strength == strength_ && softness == softness_;
}

std::optional<QImage> RitoccoInCorso::aggiorna(const ZonaTratto& stroke) {
  if (tool_ == RitoccoStrumento::sfumino || image_.isNull()) return std::nullopt;
  if (tool_ == RitoccoStrumento::correttore)
    return RitoccoGpu::applica(image_, stroke, band_, tool_, strength_, softness_);
  if (!std::exchange(effectTried_, true)) {
    const double radius = std::max(image_.width() * stroke.raggio, 1.0);
    effect_ = RitoccoGpu::_effetto(image_, stroke, band_, tool_, radius);
  }
  if (!effect_) return std::nullopt;
  ZonaMaschera zone;
  zone.tratti = {stroke};
  zone.morbidezza = stroke.raggio * std::clamp(softness_, 0.0, 1.0);
  const QRect box = mask_.aggiorna(zone);
  const QImage& mask = mask_.maschera();
  if (result_.isNull()) {
    result_ = PhotoZona::componi(image_, *effect_, mask, strength_);
  } else if (!box.isEmpty()) {
    incollaInImmagine(result_,
                      PhotoZona::componi(image_.copy(box), effect_->copy(box), mask.copy(box), strength_),
                      box.topLeft());
  }
  return result_;
}

}  // namespace orv

#pragma once

// The live picture of one retouch stroke while it grows: the tool's effect over the whole
// image is made once, at the stroke's first point, and each new point recomposes only the
// box its mask changed. Its pixels equal `RitoccoGpu::applica` of the stroke so far. Heal
// fills the hole of the whole stroke, so it is drawn whole at each point.

#include <QImage>
#include <optional>

#include "orv_design_core/src/photo/maschera_della_zona.h"
#include "orv_design_core/src/photo/ritocco_gpu.h"

namespace orv {

class RitoccoInCorso {
 public:
  RitoccoInCorso(QImage image, ToneRange band, RitoccoStrumento tool, double strength, double softness);

  // The picture with the stroke so far; none when the tool has no effect here (as applica).
  std::optional<QImage> aggiorna(const ZonaTratto& stroke);
  // Whether it was made for these settings.
  bool per(ToneRange band, RitoccoStrumento tool, double strength, double softness) const;

 private:
  QImage image_;
  ToneRange band_;
  RitoccoStrumento tool_;
  double strength_;
  double softness_;
  std::optional<QImage> effect_;
  bool effectTried_ = false;
  MascheraDellaZona mask_;
  QImage result_;
};

}  // namespace orv

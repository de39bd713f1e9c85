#pragma once

// One retouch stroke turned into a corrected image: an effect for the whole photo (lighter
// or darker tones, blur, sharpening, heal), laid over it inside the stroke's mask at a
// strength. Smudge has no effect here; RitoccoSfumino paints it on the CPU.

#include <QImage>
#include <optional>

#include "orv_design_core/src/photo/photo_adjustments.h"
#include "orv_design_core/src/photo/ritocco_strumento.h"
#include "orv_design_core/src/photo/zona_maschera.h"

namespace orv {

class RitoccoGpu {
 public:
  // A new image of the same size; none for smudge or when a shader the tool needs is
  // missing.
  static std::optional<QImage> applica(const QImage& image, const ZonaTratto& stroke, ToneRange band,
                                       RitoccoStrumento tool, double strength, double softness);
  // The master curve of lighten and darken: the band's centre moved 40 levels.
  static ToneKnots curva(RitoccoStrumento tool, ToneRange band);
  // The centre level of a tone band.
  static double centro(ToneRange band);

  static std::optional<QImage> _effetto(const QImage& image, const ZonaTratto& stroke, ToneRange band,
                                        RitoccoStrumento tool, double radius);
  static std::optional<QImage> _correttore(const QImage& image, const ZonaTratto& stroke, double radius);
};

}  // namespace orv

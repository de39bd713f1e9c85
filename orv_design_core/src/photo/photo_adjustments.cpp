#include "orv_design_core/src/photo/photo_adjustments.h"

namespace orv {

const ToneKnots& identityToneCurve() {
  static const ToneKnots curve{QPointF(0, 0), QPointF(255, 255)};
  return curve;
}

const PhotoAdjustments& PhotoAdjustments::identity() {
  static const PhotoAdjustments all{};
  return all;
}

}  // namespace orv

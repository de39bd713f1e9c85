#pragma once

// Keeps machine strokes bounded: long ones are thinned evenly, both ends kept.

#include <vector>

#include "orv_design_core/src/model/draw_stroke.h"

namespace orv {

struct MachineStrokeCompact {
  static constexpr int kMaxPointsForBake = 5600;
  static constexpr int kMaxPointsAtCommit = 7200;

  // The strokes in order; machine strokes over 5600 points become thinned copies.
  static std::vector<DrawStrokePtr> strokesForBake(const std::vector<DrawStrokePtr>& strokes);
  // The stroke itself when short enough, else a thinned copy.
  static DrawStrokePtr compactStroke(const DrawStrokePtr& stroke, int maxPoints = kMaxPointsAtCommit);
  static std::vector<StrokePoint> decimatePoints(const std::vector<StrokePoint>& points, int maxCount);
};

}  // namespace orv

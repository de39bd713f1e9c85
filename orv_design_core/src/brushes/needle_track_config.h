#pragma once

// One needle of a bundle layout, and the builders of the five family layouts.

#include <vector>

namespace orv {

struct NeedleTrackConfig {
  // Across the bundle, in fractions of the bar spread (-1 and 1 are the row ends).
  double lateral = 0;
  // Along the motion, in fractions of the distance between two hits.
  double alongOffset = 0;
  // Second cross-section coordinate, in fractions of the bar spread.
  double depth = 0;
  double sizeMul = 1;
  double opacityMul = 1;

  bool operator==(const NeedleTrackConfig&) const = default;
};

// The one-needle layout every builder falls back to.
const std::vector<NeedleTrackConfig>& singleNeedleLayout();

std::vector<NeedleTrackConfig> rlCircleBundle(int n);
std::vector<NeedleTrackConfig> rsShaderCircleBundle(int n);
std::vector<NeedleTrackConfig> rmCurvedBundle(int n);
std::vector<NeedleTrackConfig> fmFlatBundle(int n);
std::vector<NeedleTrackConfig> flSingleRowBundle(int n);

}  // namespace orv

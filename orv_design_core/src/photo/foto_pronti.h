#pragma once

// Ready looks and automatic levels: pure functions over the adjustment records and a
// photo's luminance histogram, and the tests that tell which look or whether automatic
// levels are in force.

#include <optional>

#include "orv_design_core/src/photo/image_histogram.h"
#include "orv_design_core/src/photo/photo_adjustments.h"

namespace orv {

// In the order every walk over the looks takes.
enum class FotoPronto { pelle, stencil, schizzo };

// The luminance level at or below which the fraction q of the counted pixels lies; with no
// pixel counted, 0 below a half and 255 from it.
double percentile(const ImageHistogram& histogram, double q);
// Black point at most 60, white point at least 190, and the gamma that brings the median
// to the middle (0.7..1.6, two decimals).
ToneLevels livelliAuto(const ImageHistogram& histogram);
PhotoAdjustments conAuto(const PhotoAdjustments& adjustments, const ImageHistogram& histogram);
// The levels are exactly the automatic ones (identity levels never are).
bool eAuto(const PhotoAdjustments& adjustments, const std::optional<ImageHistogram>& histogram);
// A complete new adjustment set for the look.
PhotoAdjustments pronto(FotoPronto look, const std::optional<ImageHistogram>& histogram);
// The first look whose set equals the adjustments.
std::optional<FotoPronto> qualePronto(const PhotoAdjustments& adjustments,
                                      const std::optional<ImageHistogram>& histogram);

}  // namespace orv

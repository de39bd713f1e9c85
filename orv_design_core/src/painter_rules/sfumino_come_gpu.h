#pragma once

// Smudge strokes as the GPU engine draws them: which strokes smudge, the smudge pressure
// of a point, and the earlier stamps each smudge stamp reads.

#include <array>

#include "orv_design_core/src/model/draw_stroke.h"

namespace orv {

inline constexpr const char* kSfuminoBrushId = "stamp.sfumino";

bool isSfuminoStroke(const DrawStroke& stroke);
// 0.85 for a point without pressure (below 0.01), else the pressure clamped to 0.2..1.
double pressioneSfuminoDalPunto(double pressure);
// The stamps 1, 2, 4, 8 and 16 before stamp i, each at least 0.
std::array<int, 5> precedentiSfumino(int i);

}  // namespace orv

#pragma once

// Stamp rules shared by the GPU engine and the CPU renderers: here the eraser's.

#include "orv_design_core/src/draw_stroke.h"

namespace orv {

// How much one pass of the eraser removes: opacityScale clamped to 0.02..1.
double eraserStrength(const DrawStroke& stroke);
// The eraser's radius in px: width × widthScale clamped to 0.5..240.
double eraserRadius(const DrawStroke& stroke);
// The factor on the radius at a sample of pressure p: 1 unless pressureWidth is on, then
// 0.55 + 0.45 × clamp(p, 0, 1).
double eraserPressureScale(const DrawStroke& stroke, double pressure);

}  // namespace orv

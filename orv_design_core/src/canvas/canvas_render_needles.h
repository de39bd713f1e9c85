#pragma once

// Pen and machine needle-tip strokes drawn on the CPU exactly as the GPU engine draws
// them: the same needle footprint, evaluated at the pixel centres a hit covers for the
// anti-alias band of the hit's own size, and the same skin-age curves, one hit per recorded
// point (the input side already spaced them).

#include <QRectF>
#include <optional>

#include "orv_design_core/src/brushes/stamp_brush.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/surface/canvas.h"
#include "platform/src/base/change_notifier.h"

namespace orv {

// What the needle drawing reads of the painter.
struct NeedleStrokePainterInputs {
  // The live skin age, when the editor shows one; it wins over anniPelle while it holds a value.
  const ValueNotifier<std::optional<double>>* anniPelleVivi = nullptr;
  double anniPelle = 0;
  bool rasterBakeUsesRealStamps = false;

  double anni() const;
};

// Draws the stroke; nothing for a stroke without points. Unaged, on a canvas that keeps
// pixels of its own under a transform that keeps shapes, each hit is laid pixel by pixel
// as the engine lays its stamp; otherwise it draws the engine's print rastered for the
// hit's size on the device, aged as skin ages a tip.
void _drawNeedleStrokeLikeGpu(Canvas& canvas, const DrawStroke& stroke, const StampBrush& brush,
                              const NeedleStrokePainterInputs& inputs);

// The radius of one hit at size pressure sp (0.05..1) before skin growth: bundles take
// the footprint radius at full pressure, a single round dot 1.54 times it.
double needleHitRadius(double footprintRadius, int footprint, double clusterSpread, double sp);

// Where the ink of a live stroke can differ between the stroke as last painted (`before`)
// and as it is now, under `anni` years of skin: the scene box of the hits from the first
// changed point on, in both; empty when nothing changed. None when the stroke is not drawn
// hit by hit on the needle road, or changed more than its points: then all of its ink is
// to be painted again.
std::optional<QRectF> needleInkChange(const DrawStroke& before, const DrawStroke& now, double anni);

}  // namespace orv

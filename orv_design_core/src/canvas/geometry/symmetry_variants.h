#pragma once

// The copies symmetry drawing makes of one stroke: mirrored across one or two axes
// through a centre, or turned into a radial pattern, optionally with a mirrored twin of
// every turn (mandala). Every list starts with the given stroke itself.

#include <QPointF>
#include <vector>

#include "orv_design_core/src/model/canvas_symmetry_config.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/model/machine_stroke.h"

namespace orv {

std::vector<DrawStrokePtr> symmetryStrokeVariants(const DrawStrokePtr& stroke,
                                                  const CanvasSymmetryConfig& config);
std::vector<MachineStrokePtr> symmetryMachineVariants(const MachineStrokePtr& stroke,
                                                      const CanvasSymmetryConfig& config);

// The horizontal axis is the line through the centre at angle theta, the vertical axis
// the line at theta + 90 degrees.
QPointF mirrorSymmetryPoint(QPointF p, QPointF centre, bool vertical, double theta);
// A direction reflected in the same axis: 2·axis − direction.
double mirrorSymmetryDirection(double direction, bool vertical, double theta);

DrawStrokePtr mirrorStrokeAcrossAxis(const DrawStroke& stroke, QPointF centre, bool vertical, double theta);
MachineStrokePtr mirrorMachineStrokeAcrossAxis(const MachineStroke& stroke, QPointF centre, bool vertical,
                                               double theta);
MachineDot mirrorMachineDot(const MachineDot& dot, QPointF centre, bool vertical, double theta);
DrawStrokePtr rotateStrokeAround(const DrawStroke& stroke, double cx, double cy, double angle);
MachineStrokePtr rotateMachineStrokeAround(const MachineStroke& stroke, double cx, double cy, double angle);

// The axis angle in whole degrees, 0..359.
int gradiGiroSimmetria(double angle);
// Snapped to a multiple of 15 degrees when within 4 degrees of one.
double giroSimmetriaAScatti(double angle);

}  // namespace orv

#pragma once

// The pen response shared by the stroke renderers: pressure curve, taper, segment and
// live widths, the smoothed path and the stroke ink.

#include <QPainterPath>
#include <QPointF>
#include <QtGlobal>
#include <vector>

#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/surface/pen_pieces.h"

namespace orv {

namespace StudioPressureCurve {
// A smoothstep of the pressure lifted to 0.22..1.
double apply(double pressure);
}  // namespace StudioPressureCurve

// 0..1 width or opacity factor at t (0..1) along a stroke.
double taperFactor(double t, double taperIn, double taperOut);

// The width of one vector segment, 0.3..240.
double vectorSegmentStrokeWidth(bool pressureWidth, double width, double pressure, double taper, double tilt,
                                double widthScale);

// The one width of a live vector stroke.
double vectorLiveStrokeWidth(const DrawStroke& stroke);

// A path through the points; smoothness near 1 gives nearly straight pieces.
QPainterPath smoothPath(const std::vector<QPointF>& points, double smoothness);
QPainterPath smoothPath(const std::vector<StrokePoint>& points, double smoothness);

// The stroke's colour with its alpha times opacityScale, clamped to 0.02..1.
quint32 strokeInk(const DrawStroke& stroke);

// The taper lengths (in, out) of a committed vector stroke.
struct VectorTapers {
  double in;
  double out;
};
VectorTapers vectorTapers(bool pressureWidth);

// The quadratic piece of segment i (from point i-1 to point i) of a smoothed stroke: from
// the midpoint of points i-2 and i-1 (point 0 for the first segment), through point i-1,
// to the midpoint of points i-1 and i.
QPainterPath smoothedSegment(const std::vector<StrokePoint>& points, size_t i);
// The curve of that piece, or without smoothing the straight piece from point i-1 to point
// i; width and alpha left to the caller.
PenPiece segmentPiece(const std::vector<StrokePoint>& points, size_t i, bool smoothed);

}  // namespace orv

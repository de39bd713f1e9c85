#pragma once

// Small pointer rules of the canvas: which pointers count as pens, whether a multi-finger
// gesture has moved the view, and the samples that fill a fast pen move.

#include <QPointF>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/viewport/viewport_session.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui {

struct PenSegmentSample {
  double azimuth = 0.0;
  QPointF pos;
  double pressure = 0.0;
  double tilt = 0.0;
};

bool canvasPointerIsPenLike(const PointerEvent& event);

bool canvasPointerClusterMovedCanvas(const std::optional<ViewMatrix>& start, const ViewMatrix& now);

// Never empty and never repeats the start; at most 24 samples between the ends plus the end.
std::vector<PenSegmentSample> canvasPointerInterpolatePenSegment(QPointF from, QPointF to, double fromAzimuth,
                                                                 double toAzimuth, double fromPressure,
                                                                 double toPressure, double step,
                                                                 double fromTilt, double toTilt);

}  // namespace orv::ui

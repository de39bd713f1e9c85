#pragma once

// The geometry a handle drag gives the edited text: the turn knob turns it about its box's
// centre, the middle side handles set its wrap width, every other handle but the body
// scales it about the centre. Pure: the start record and the pointer decide everything.

#include <QPointF>
#include <QRectF>
#include <optional>

#include "orv_design_core/src/canvas/geometry/handle_type.h"
#include "orv_design_core/src/text/text_element.h"

namespace orv::ui {

// The text and the press as they were when the handle was grabbed.
struct TextGestureStart {
  HandleType handle = HandleType::body;
  // The text's selection box at the press, unturned.
  QRectF box;
  QPointF scene;
  double fontSize = 0;
  QPointF position;
  double rotation = 0;
  std::optional<double> wrapWidth;
  // Direction of the press seen from the box's centre, radians.
  double angle = 0;
};

// The start record of a press at `scene` on `handle` of `text`, whose box is `box`.
TextGestureStart textGestureStartOf(const TextElement& text, HandleType handle, const QRectF& box,
                                    QPointF scene);

// Gives the text the geometry of the drag to `p`. False, with the text untouched, where the
// drag decides nothing (near the centre, a body handle, a point that is not finite).
bool applyTextHandleDrag(const TextGestureStart& start, QPointF p, TextElement& text);

}  // namespace orv::ui

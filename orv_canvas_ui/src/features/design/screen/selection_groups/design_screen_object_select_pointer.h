#pragma once

// The select tool's press in the object-select workflow: picking an image for a waiting
// action, the image handles, the image body, or a pan outside.

#include <QPointF>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/canvas/geometry/handle_type.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui {

class DesignScreenObjectSelectPointer {
 public:
  explicit DesignScreenObjectSelectPointer(DesignScreenState& state) : s_(state) {}

  // Routes a press at a point of the active sheet, in this order: the selected image's
  // grips and body, a marquee, the layer frame's grips and body, then nothing, which leaves
  // a pending press beside a shown frame or switches to the pan tool. Always true.
  bool _handleObjectSelectPointerDown(const PointerEvent& event, QPointF scenePos);

 private:
  bool selectedImagePress(const PointerEvent& event, QPointF p);
  bool rasterTapPress(const PointerEvent& event, QPointF p);
  bool marqueePress(const PointerEvent& event, QPointF p, QPointF workspace);
  bool textPress(const PointerEvent& event, QPointF p);
  bool layerFramePress(QPointF p);
  void nothingPressed(const PointerEvent& event, QPointF p);
  // The frame becomes the selected layer bounds and its gesture begins with the grip.
  void takeFrame(const QRectF& frame, HandleType handle, QPointF p);

  DesignScreenState& s_;
};

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/screen/ai/design_screen_settings_ai_capture.h"

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/selection/design_screen_object_select.h"

namespace orv::ui {

bool DesignScreenSettingsAiCapture::_hasToolSelectionTarget() const {
  if (const ImageElementPtr image = DesignScreenImageHelpers(s_)._selectedImage(); image && image->image)
    return true;
  const CanvasStateAccessors a(s_);
  const DesignLayerPtr layer = a._activeLayer();
  if (!layer || (layer->strokes.empty() && layer->machineStrokes.empty() && layer->texts.empty() &&
                 layer->images.empty()))
    return false;
  const DesignScreenObjectSelect object(s_);
  if (object._isObjectSelectWorkflow() && a._selectedLayerBounds()) return true;
  if (a._selectionWorkflow() == SelectionWorkflowMode::drawContour && s_._contourClosed &&
      s_._contourPoints.size() >= 3)
    return true;
  return object._computeActiveLayerBounds().has_value();
}

}  // namespace orv::ui

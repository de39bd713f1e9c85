#include "orv_canvas_ui/src/features/design/screen/design_screen_metal_pointer.h"

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/metal_canvas_brush_bridge.h"

namespace orv::ui {

void DesignScreenMetalPointer::_rimettiConfigDelloStrumento() {
  if (CanvasStateAccessors(s_)._tool() == DrawTool::eraser)
    _syncMetalEraserConfig();
  else
    _syncMetalBrushConfig();
}

void DesignScreenMetalPointer::_syncMetalBrushConfig() {
  if (!s_._metalCanvas || !s_._metalCanvas->handle()) return;
  const ToolState& tool = CanvasStateAccessors(s_)._toolState();
  MetalCanvasBrushBridge::applyForBrushId(tool.brushId, *s_._metalCanvas, tool.penColor, tool.penWidth,
                                          s_._metalGeometry->nativeScale());
}

void DesignScreenMetalPointer::_syncMetalEraserConfig() {
  if (!s_._metalCanvas || !s_._metalCanvas->handle()) return;
  const CanvasStateAccessors a(s_);
  MetalCanvasBrushBridge::applyEraser(*s_._metalCanvas, a._eraserBrushId(), !a._eraserHard(),
                                      a._eraserWidth(), s_._metalGeometry->nativeScale(),
                                      a._eraserStrength());
}

}  // namespace orv::ui

#pragma once

// The structural kinds of the executor: layers inserted, removed and reordered, elements
// added to or taken from a layer, layer properties, image poses, the active layer and
// selected image, and batches of commands taken as one step.

#include "orv_canvas_ui/src/features/design/commands/canvas_command.h"

namespace orv::ui {

class CanvasCommandExecutor;

namespace CanvasCommandStructuralOps {

bool layerList(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert);
bool layerContent(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert);
bool layerProps(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert);
bool imageGeom(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert);
bool docActive(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert);
// Every step read before the first is taken; a step that cannot be taken is logged and
// skipped, and makes the result false.
bool layerBatch(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert);

}  // namespace CanvasCommandStructuralOps

}  // namespace orv::ui

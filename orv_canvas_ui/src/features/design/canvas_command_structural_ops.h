#pragma once

// The structural kinds of the executor: layers inserted, removed and reordered, elements
// added to or taken from a layer, layer properties, image poses, the active layer and
// selected image, and batches of commands taken as one step.

#include <string>

#include "orv_canvas_ui/src/features/design/canvas_command.h"

namespace orv::ui {

class CanvasCommandExecutor;

namespace CanvasCommandStructuralOps {

bool handles(const std::string& kind);
bool runStructuralCommand(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert);

}  // namespace CanvasCommandStructuralOps

}  // namespace orv::ui

#pragma once

// The image kinds of the executor: an image placed on or taken off a layer (with the
// layer made for it or emptied by it), and an image's pixels swapped for those before or
// after a pixel edit. Pixels are restored by the host from the payload's token or blob.

#include "orv_canvas_ui/src/features/design/commands/canvas_command.h"

namespace orv::ui {

class CanvasCommandExecutor;

namespace CanvasCommandImageOps {

bool imageAdd(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert);
bool imageRemove(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert);
bool imageRaster(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert);

}  // namespace CanvasCommandImageOps

}  // namespace orv::ui

#pragma once

// The element kinds of the executor: strokes added to a layer, texts added and replaced,
// a layer moved within its list, an image mirrored or posed.

#include "orv_canvas_ui/src/features/design/commands/canvas_command.h"

namespace orv::ui {

class CanvasCommandExecutor;

namespace CanvasCommandElementOps {

// Reverting removes only strokes that are the command's own: after a crash the log may
// name strokes the document no longer ends with, and then nothing is removed.
bool strokeAdd(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert);
bool textAdd(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert);
bool textReplace(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert);
bool layerMove(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert);
// Its own inverse.
bool imageFlip(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert);
bool imageTransform(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert);

}  // namespace CanvasCommandElementOps

}  // namespace orv::ui

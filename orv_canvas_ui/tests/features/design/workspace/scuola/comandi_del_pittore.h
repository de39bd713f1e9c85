#pragma once

// What a plate's painter records when it paints a box of the given size.

#include <QSizeF>
#include <vector>

#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv::ui {

template <typename Pittore>
std::vector<CanvasOp> comandiDelPittore(const Pittore& pittore, QSizeF size) {
  RecordingCanvas canvas;
  pittore.paint(canvas, size);
  return canvas.commands();
}

}  // namespace orv::ui

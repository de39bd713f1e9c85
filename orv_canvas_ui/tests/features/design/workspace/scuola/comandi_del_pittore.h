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

// The commands of one kind, in order.
inline std::vector<CanvasOp> comandiDiTipo(const std::vector<CanvasOp>& tutti, CanvasOp::Kind tipo) {
  std::vector<CanvasOp> scelti;
  for (const CanvasOp& op : tutti)
    if (op.kind == tipo) scelti.push_back(op);
  return scelti;
}

}  // namespace orv::ui

#pragma once

// Every image the open document holds: the layers of every sheet and the mannequin layers.

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"

namespace orv::ui {

// Calls `visit` with each image, sheets in order, then the mannequin layers.
template <typename Visit>
void forEachDocumentImage(DesignScreenState& s, Visit visit) {
  const CanvasStateAccessors a(s);
  const auto visitLayers = [&](const DesignLayerListPtr& layers) {
    if (!layers) return;
    for (const DesignLayerPtr& layer : layers->items()) {
      if (!layer) continue;
      for (const ImageElementPtr& image : layer->images) {
        if (image) visit(image);
      }
    }
  };
  if (const auto& sheets = a._canvasSheets()) {
    for (const DesignCanvasSheetPtr& sheet : sheets->items()) {
      if (sheet) visitLayers(sheet->layers);
    }
  }
  visitLayers(a._mannequinLayers());
}

// The distinct decoded pixel buffers of the document's images and their megabytes
// (four bytes a pixel); copies share their buffer and count once.
struct DecodedImagesHeld {
  int count = 0;
  double megabytes = 0;
};
DecodedImagesHeld decodedImagesHeld(DesignScreenState& s);

}  // namespace orv::ui

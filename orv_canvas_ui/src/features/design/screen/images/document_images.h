#pragma once

// Every layer and image the open document holds: the layers of every sheet and the
// mannequin layers.

#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"

namespace orv::ui {

// Calls `visit` with each layer, sheets in order, then the mannequin layers.
template <typename Visit>
void forEachDocumentLayer(DesignScreenState& s, Visit visit) {
  const CanvasStateAccessors a(s);
  const auto visitLayers = [&](const DesignLayerListPtr& layers) {
    if (!layers) return;
    for (const DesignLayerPtr& layer : layers->items()) {
      if (layer) visit(layer);
    }
  };
  if (const auto& sheets = a._canvasSheets()) {
    for (const DesignCanvasSheetPtr& sheet : sheets->items()) {
      if (sheet) visitLayers(sheet->layers);
    }
  }
  visitLayers(a._mannequinLayers());
}

// Calls `visit` with each image, in the order of forEachDocumentLayer.
template <typename Visit>
void forEachDocumentImage(DesignScreenState& s, Visit visit) {
  forEachDocumentLayer(s, [&](const DesignLayerPtr& layer) {
    for (const ImageElementPtr& image : layer->images) {
      if (image) visit(image);
    }
  });
}

// An image of the document with the layer that holds it.
struct DocumentImage {
  ImageElementPtr image;
  DesignLayerPtr layer;
};

// The first image with that id, in the order of forEachDocumentLayer; none when the
// document holds none.
inline std::optional<DocumentImage> findDocumentImage(DesignScreenState& s, const QString& id) {
  std::optional<DocumentImage> found;
  forEachDocumentLayer(s, [&](const DesignLayerPtr& layer) {
    if (found) return;
    for (const ImageElementPtr& image : layer->images) {
      if (image && image->id == id) {
        found = DocumentImage{image, layer};
        return;
      }
    }
  });
  return found;
}

// The distinct decoded pixel buffers of the document's images and their megabytes
// (four bytes a pixel); copies share their buffer and count once.
struct DecodedImagesHeld {
  int count = 0;
  double megabytes = 0;
};
DecodedImagesHeld decodedImagesHeld(DesignScreenState& s);

}  // namespace orv::ui

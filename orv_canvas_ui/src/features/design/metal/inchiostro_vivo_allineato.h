#pragma once

// What the GPU document mirror can hand over of the engine's live ink: its per-layer
// images of the active sheet, when the engine holds exactly the document's layers at
// rest.

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "orv_design_core/src/design_layer.h"
#include "orv_metal_canvas/src/metal_canvas_geometry.h"

namespace orv::ui {

struct InchiostroVivoAllineato {
  // The images by layer id.
  QHash<QString, QImage> cache;
  // The engine canvas geometry they were drawn in.
  std::shared_ptr<const metal::MetalCanvasGeometry> geometria;
  // Set when the engine canvas is a GPU window: the part of the sheet it covers, and its zoom.
  std::optional<QRectF> finestra;
  double zoomFinestra = 1.0;
};

// The engine side of the mirror; nothing here until an engine runs in the process.
class FonteInchiostroVivo {
 public:
  virtual ~FonteInchiostroVivo() = default;
  // Nothing when the engine does not hold exactly these layers at rest.
  virtual std::optional<InchiostroVivoAllineato> inchiostroVivoAllineato(
      const std::vector<DesignLayerPtr>& layers) = 0;
};

}  // namespace orv::ui

#pragma once

// The engine's off-screen bake of a sheet's ink, whole or through a window, into one image
// per layer. Answers nothing while no engine runs in the process.

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

#include "orv_design_core/src/design_layer.h"
#include "orv_design_core/src/layer_raster_bake.h"
#include "orv_metal_canvas/src/metal_canvas_geometry.h"
#include "platform/src/async.h"

namespace orv::metal {

struct InchiostroCotto {
  QHash<QString, QImage> cache;
  QHash<QString, LayerRasterBakeCursor> cursor;
  QHash<QString, double> scale;
};

// The window on the sheet (sheet-local logical units) and its zoom; none bakes the whole
// sheet at the geometry's size.
struct FinestraDiCottura {
  QRectF rettangolo;
  double zoom = 1;
};

QCoro::Task<std::optional<InchiostroCotto>> cuociInchiostroNellaGeometria(
    MetalCanvasGeometry geometry, std::optional<FinestraDiCottura> finestra,
    std::vector<DesignLayerPtr> layers, QString brushId, double anniPelle);

}  // namespace orv::metal

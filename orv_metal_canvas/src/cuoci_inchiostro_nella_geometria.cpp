#include "orv_metal_canvas/src/cuoci_inchiostro_nella_geometria.h"

namespace orv::metal {

QCoro::Task<std::optional<InchiostroCotto>> cuociInchiostroNellaGeometria(MetalCanvasGeometry,
                                                                          std::optional<FinestraDiCottura>,
                                                                          std::vector<DesignLayerPtr>,
                                                                          QString, double) {
  // The engine host does not bake off-screen here; callers keep their CPU painting.
  co_return std::nullopt;
}

}  // namespace orv::metal

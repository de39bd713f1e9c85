#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"

#include "orv_canvas_ui/src/features/design/foto_pro/curva_dalla_gpu.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_gpu_backend.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_checkpoint.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_thumb.h"

namespace orv::ui {

void DesignScreenImageRasterEdit::_refreshLayerAfterImagePixelEdit(const QString& layerId) {
  DesignScreenLayerThumb(s_)._invalidateLayerThumb(layerId);
  DesignScreenRaster(s_)._invalidateImageOnlyLayer(layerId);
}

std::optional<QImage> DesignScreenImageRasterEdit::_curvaLivelloDallaGpu(const DesignLayer& layer,
                                                                         QSizeF size) const {
  const std::shared_ptr<MetalGpuBackend> backend = DesignScreenMetalCheckpoint(s_)._gpuBackend();
  if (!DesignScreenMetalDocSync(s_)._metalDocumentMode() || !backend) return std::nullopt;
  // Under a GPU window the engine holds only the window's share of the sheet.
  if (DesignScreenFinestraGpu(s_)._finestraSulloSchermo()) return std::nullopt;
  const std::optional<GpuLayerPixels> pixels = backend->layerPixels(layer.id.toStdString());
  if (!pixels || !s_._mounted()) return std::nullopt;
  return curvaDaPixelGpu(*pixels, size, {});
}

}  // namespace orv::ui

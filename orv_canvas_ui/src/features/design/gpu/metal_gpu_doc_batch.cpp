#include "orv_canvas_ui/src/features/design/gpu/metal_gpu_doc_batch.h"

#include "orv_canvas_ui/src/features/design/gpu/metal_gpu_backend.h"

namespace orv::ui {

void MetalGpuDocBatch::setActiveLayer(const std::string& layerId) {
  batch_.setActiveLayer(layerId);
}

void MetalGpuDocBatch::imageUpsert(const std::string& imageId, const std::string& layerId, int index,
                                   int width, int height, std::optional<std::vector<std::uint8_t>> rgba,
                                   const GpuAffine& affine, double opacity, const std::string& blend) {
  batch_.imageUpsert(layerId, imageId, std::move(rgba), width, height, toMetalAffine(affine), opacity, index,
                     blend);
}

void MetalGpuDocBatch::imageTransform(const std::string& imageId, const std::string& layerId, int index,
                                      const GpuAffine& affine, double opacity, const std::string& blend) {
  batch_.imageTransform(layerId, imageId, toMetalAffine(affine), opacity, index, blend);
}

void MetalGpuDocBatch::layerSync(const std::string& activeLayerId,
                                 const std::vector<GpuLayerEntry>& entries) {
  batch_.layerSync(activeLayerId, toMetalEntries(entries));
}

GpuBatchResult MetalGpuDocBatch::flushDetailed() {
  const metal::MetalDocBatchResult r = batch_.flushDetailed();
  return GpuBatchResult{r.calls, r.ops, r.applied};
}

}  // namespace orv::ui

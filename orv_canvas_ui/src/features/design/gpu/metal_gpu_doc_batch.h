#pragma once

// The editor's document batch over the engine channel's batch.

#include "orv_canvas_ui/src/features/design/gpu/gpu_doc_batch.h"
#include "orv_metal_canvas/src/metal_doc_batch.h"

namespace orv::ui {

class MetalGpuDocBatch : public GpuDocBatch {
 public:
  explicit MetalGpuDocBatch(metal::MetalDocBatch batch) : batch_(std::move(batch)) {}

  void setActiveLayer(const std::string& layerId) override;
  void imageUpsert(const std::string& imageId, const std::string& layerId, int index, int width, int height,
                   std::optional<std::vector<std::uint8_t>> rgba, const GpuAffine& affine, double opacity,
                   const std::string& blend) override;
  void imageTransform(const std::string& imageId, const std::string& layerId, int index,
                      const GpuAffine& affine, double opacity, const std::string& blend) override;
  void imageRemove(const std::string& imageId) override { batch_.imageRemove(imageId); }
  void layerSync(const std::string& activeLayerId, const std::vector<GpuLayerEntry>& entries) override;
  GpuBatchResult flushDetailed() override;
  bool isEmpty() const override { return !batch_.isNotEmpty(); }

 private:
  metal::MetalDocBatch batch_;
};

}  // namespace orv::ui

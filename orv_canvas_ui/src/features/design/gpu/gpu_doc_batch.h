#pragma once

// Document operations the editor's GPU mirror queues and sends in one go, in the engine's
// neutral records.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orv_design_core/src/gpu/motore/records/gpu_affine.h"
#include "orv_design_core/src/gpu/motore/records/gpu_batch_result.h"
#include "orv_design_core/src/gpu/motore/records/gpu_layer_entry.h"

namespace orv::ui {

class GpuDocBatch {
 public:
  virtual ~GpuDocBatch() = default;

  virtual void setActiveLayer(const std::string& layerId) = 0;
  // Pixels only when rgba is given; width and height describe them.
  virtual void imageUpsert(const std::string& imageId, const std::string& layerId, int index, int width,
                           int height, std::optional<std::vector<std::uint8_t>> rgba, const GpuAffine& affine,
                           double opacity, const std::string& blend) = 0;
  virtual void imageTransform(const std::string& imageId, const std::string& layerId, int index,
                              const GpuAffine& affine, double opacity, const std::string& blend) = 0;
  virtual void imageRemove(const std::string& imageId) = 0;
  virtual void layerSync(const std::string& activeLayerId, const std::vector<GpuLayerEntry>& entries) = 0;
  virtual GpuBatchResult flushDetailed() = 0;
  virtual bool isEmpty() const = 0;
  bool isNotEmpty() const { return !isEmpty(); }
};

}  // namespace orv::ui

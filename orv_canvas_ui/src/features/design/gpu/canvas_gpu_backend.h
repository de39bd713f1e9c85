#pragma once

// The engine as the editor's GPU document mirror and checkpoints see it: layers, images,
// snapshots, pixels and replay in the engine's neutral records, whatever carries them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orv_canvas_ui/src/features/design/gpu/gpu_doc_batch.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"
#include "orv_design_core/src/gpu/motore/records/gpu_layer_pixels.h"

namespace orv::ui {

class CanvasGpuBackend {
 public:
  virtual ~CanvasGpuBackend() = default;

  virtual bool isInitialized() const = 0;
  // Empty until the engine was probed.
  virtual GpuCapabilitySet capabilities() const = 0;
  virtual GpuCapabilitySet ensureCapabilities() = 0;
  virtual void present() = 0;
  virtual void setActiveLayer(const std::string& layerId) = 0;
  virtual void layerClear(const std::string& layerId) = 0;
  virtual void imageRemove(const std::string& imageId) = 0;
  virtual bool imageTransform(const std::string& imageId, const std::string& layerId, int index,
                              const GpuAffine& affine, double opacity, const std::string& blend) = 0;
  virtual void layerSync(const std::string& activeLayerId, const std::vector<GpuLayerEntry>& entries) = 0;
  virtual GpuSnapshotResult layerSnapshot(const std::string& layerId, const std::string& snapshotId) = 0;
  virtual bool layerRestore(const std::string& layerId, const std::string& snapshotId) = 0;
  virtual void layerSnapshotRelease(const std::string& snapshotId) = 0;
  virtual std::optional<GpuLayerPixels> layerPixels(const std::string& layerId) = 0;
  // blob: a stroke replay blob; anni: the skin's ageing in years.
  virtual bool strokeReplayBatch(std::vector<std::uint8_t> blob, const std::string& layerId, double anni) = 0;
  virtual std::unique_ptr<GpuDocBatch> docBatch() = 0;
};

}  // namespace orv::ui

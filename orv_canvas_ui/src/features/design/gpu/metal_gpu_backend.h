#pragma once

// The editor's GPU backend over one engine canvas client: each operation goes to exactly
// one operation of the client or its document API, with the records converted; nothing
// is kept, retried or caught here.

#include "orv_canvas_ui/src/features/design/gpu/canvas_gpu_backend.h"
#include "orv_metal_canvas/src/metal_canvas_capability_set.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/src/metal_document_records.h"

namespace orv::ui {

metal::MetalAffine toMetalAffine(const GpuAffine& affine);
metal::MetalLayerSyncEntry toMetalEntry(const GpuLayerEntry& entry);
std::vector<metal::MetalLayerSyncEntry> toMetalEntries(const std::vector<GpuLayerEntry>& entries);
// The eight names the editor knows first, in its order, then the others in the set's order.
GpuCapabilitySet _toGpuCaps(const metal::MetalCanvasCapabilitySet& caps);

class MetalGpuBackend : public CanvasGpuBackend {
 public:
  explicit MetalGpuBackend(metal::MetalCanvasControllerPtr controller) : controller_(std::move(controller)) {}

  const metal::MetalCanvasControllerPtr& controller() const { return controller_; }

  bool isInitialized() const override;
  GpuCapabilitySet capabilities() const override;
  GpuCapabilitySet ensureCapabilities() override;
  void present() override;
  void setActiveLayer(const std::string& layerId) override;
  void layerClear(const std::string& layerId) override;
  void imageRemove(const std::string& imageId) override;
  bool imageTransform(const std::string& imageId, const std::string& layerId, int index,
                      const GpuAffine& affine, double opacity, const std::string& blend) override;
  void layerSync(const std::string& activeLayerId, const std::vector<GpuLayerEntry>& entries) override;
  GpuSnapshotResult layerSnapshot(const std::string& layerId, const std::string& snapshotId) override;
  bool layerRestore(const std::string& layerId, const std::string& snapshotId) override;
  void layerSnapshotRelease(const std::string& snapshotId) override;
  std::optional<GpuLayerPixels> layerPixels(const std::string& layerId) override;
  bool strokeReplayBatch(std::vector<std::uint8_t> blob, const std::string& layerId, double anni) override;
  std::unique_ptr<GpuDocBatch> docBatch() override;

 private:
  const metal::MetalCanvasControllerPtr controller_;
};

}  // namespace orv::ui

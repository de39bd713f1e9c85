#pragma once

// The document half of the engine channel on one canvas client: capability probing (once
// per controller), layers, images, snapshots, pixel read-back and stroke replay.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orv_metal_canvas/src/metal_canvas_capability_set.h"
#include "orv_metal_canvas/src/metal_doc_batch.h"
#include "orv_metal_canvas/src/metal_document_records.h"
#include "platform/src/json/json_fwd.h"

namespace orv::metal {

class MetalCanvasController;

class MetalCanvasDocumentApi {
 public:
  // One channel message carries at most this many RGBA bytes.
  static constexpr std::size_t kImageChunkBytes = 8'388'608;

  explicit MetalCanvasDocumentApi(MetalCanvasController& controller) : c_(controller) {}

  // Probes "getGpuDebugInfo" once; a failed probe caches the empty set too.
  const MetalCanvasCapabilitySet& ensureCapabilities();
  const MetalCanvasCapabilitySet& metalCapabilities() const;

  void layerSync(const std::string& activeLayerId, const std::vector<MetalLayerSyncEntry>& entries);
  void setActiveLayer(const std::string& layerId);
  void layerClear(const std::string& layerId);
  // Placement only, no pixels.
  void imageUpsert(const std::string& layerId, const std::string& imageId, const MetalAffine& affine,
                   double opacity, int index, const std::string& blend);
  bool imageTransform(const std::string& layerId, const std::string& imageId, const MetalAffine& affine,
                      double opacity, int index, const std::string& blend);
  void imageRemove(const std::string& imageId);
  // Large uploads go in chunks when the engine takes them.
  void sendDocumentOp(const std::string& op, Json arguments);
  MetalDocBatch docBatch() { return MetalDocBatch(c_); }
  MetalLayerSnapshotResult layerSnapshot(const std::string& layerId, const std::string& snapshotId);
  bool layerRestore(const std::string& layerId, const std::string& snapshotId);
  void layerSnapshotRelease(const std::string& snapshotId);
  std::optional<MetalLayerPixels> layerPixels(const std::string& layerId);
  bool strokeReplayBatch(std::vector<std::uint8_t> blob, const std::string& layerId, double anni);

 private:
  void _imageUpsertChunked(const Json& arguments);

  MetalCanvasController& c_;
};

}  // namespace orv::metal

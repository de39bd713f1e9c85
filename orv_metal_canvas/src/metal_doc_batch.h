#pragma once

// Document operations queued and sent in as few "docBatch" calls as the engine allows,
// one call per operation on an engine without batches.

#include <optional>
#include <string>
#include <vector>

#include "orv_metal_canvas/src/metal_document_records.h"
#include "platform/src/json/json_box.h"
#include "platform/src/json/json_fwd.h"

namespace orv::metal {

class MetalCanvasController;

struct _MetalDocOp {
  std::string op;
  JsonBox arguments;
  // Sent instead when the engine lacks the op.
  std::optional<std::pair<std::string, JsonBox>> fallback;
};

struct MetalDocBatchResult {
  int calls = 0;
  // Ops sent inside "docBatch" calls.
  int ops = 0;
  int applied = 0;
  std::string toString() const;
  friend bool operator==(const MetalDocBatchResult&, const MetalDocBatchResult&) = default;
};

class MetalDocBatch {
 public:
  explicit MetalDocBatch(MetalCanvasController& controller) : controller_(controller) {}

  // Pixels only when rgba is given; width and height describe them.
  void imageUpsert(const std::string& layerId, const std::string& imageId,
                   std::optional<std::vector<std::uint8_t>> rgba, int width, int height,
                   const MetalAffine& affine, double opacity, int index, const std::string& blend);
  void imageTransform(const std::string& layerId, const std::string& imageId, const MetalAffine& affine,
                      double opacity, int index, const std::string& blend);
  void setActiveLayer(const std::string& layerId);
  void layerSync(const std::string& activeLayerId, const std::vector<MetalLayerSyncEntry>& entries);
  void imageRemove(const std::string& imageId);
  bool isNotEmpty() const { return !queue_.empty(); }
  // Sends the queue; a failing call ends the flush, and the ops not yet sent are lost.
  MetalDocBatchResult flushDetailed();

 private:
  MetalCanvasController& controller_;
  std::vector<_MetalDocOp> queue_;
};

// The image placement keys of an upsert or a transform ("blend" only when not normal).
void putPlacement(Json& args, const MetalAffine& affine, double opacity, const std::string& blend);
// Whether the op carries more RGBA than one channel message takes.
bool tooLargeForOneMessage(const Json& args);

}  // namespace orv::metal

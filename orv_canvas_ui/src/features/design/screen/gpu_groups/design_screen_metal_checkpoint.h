#pragma once

// The editor's layer checkpoints on the engine: the backend over the present canvas
// client, when the engine is quiet enough for snapshots, refresh passes after a frame, and
// dropping checkpoints that edits made useless.

#include <memory>
#include <string>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_gpu_backend.h"

namespace orv::ui {

class DesignScreenMetalCheckpoint {
 public:
  explicit DesignScreenMetalCheckpoint(DesignScreenState& state) : s_(state) {}

  // None without a canvas client; the cached adapter while it wraps the present client.
  std::shared_ptr<MetalGpuBackend> _gpuBackend();
  // No stroke, handle drag, layer-bounds gesture or two-finger navigation under way.
  bool _metalCheckpointGestureIdle() const;
  bool _metalCheckpointRefreshAllowed() const;
  void _metalCheckpointScheduleRefresh();
  void _metalCheckpointRunRefresh();
  void _metalCheckpointInvalidateLayer(const QString& layerId);
  void _metalCheckpointInvalidateAll();
  void _metalCheckpointRelease(CanvasGpuBackend& backend, const std::vector<std::string>& snapshotIds);
  // Checkpoints dropped and none taken for a while: the engine's memory is short.
  void _metalCheckpointSuppressForMemory();

 private:
  void releaseDropped(const std::vector<std::string>& snapshotIds);

  DesignScreenState& s_;
};

}  // namespace orv::ui

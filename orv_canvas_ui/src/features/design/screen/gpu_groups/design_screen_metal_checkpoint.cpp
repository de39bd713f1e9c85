#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_checkpoint.h"

#include "orv_canvas_ui/src/features/design/gpu/metal_incremental_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "platform/src/frame_scheduler.h"

namespace orv::ui {

std::shared_ptr<MetalGpuBackend> DesignScreenMetalCheckpoint::_gpuBackend() {
  if (!s_._metalCanvas) {
    s_._gpuBackendCache.reset();
    return nullptr;
  }
  if (!s_._gpuBackendCache || s_._gpuBackendCache->controller() != s_._metalCanvas)
    s_._gpuBackendCache = std::make_shared<MetalGpuBackend>(s_._metalCanvas);
  return s_._gpuBackendCache;
}

bool DesignScreenMetalCheckpoint::_metalCheckpointGestureIdle() const {
  if (s_._drawingPointerId || s_._imageHandle || s_._layerDragHandle) return false;
  if (s_._objectGestureActive || s_._metalGestureCommitting) return false;
  return !(s_._twoFingerPanEnabled && s_._twoFingerNavActive);
}

bool DesignScreenMetalCheckpoint::_metalCheckpointRefreshAllowed() const {
  if (!_metalCheckpointGestureIdle()) return false;
  if (s_._metalDocSyncQueued || s_._metalDocSyncDeferred || s_._metalDocSyncRunning || s_._metalDocAllDirty)
    return false;
  return !s_._metalCheckpoints.refreshSuppressed(MetalLayerCheckpoints::Clock::now());
}

void DesignScreenMetalCheckpoint::_metalCheckpointScheduleRefresh() {
  if (!DesignScreenMetalDocSync(s_)._metalDocumentMode() || s_._metalCheckpointsUnavailable) return;
  if (s_._metalCheckpoints.refreshSuppressed(MetalLayerCheckpoints::Clock::now())) return;
  if (!_metalCheckpointGestureIdle() || s_._metalCheckpointQueued) return;
  s_._metalCheckpointQueued = true;
  DesignScreenState* state = &s_;
  // After the frame being drawn; no frame of its own is asked for.
  s_._frames().addPostFrameCallback([state, alive = s_._aliveToken()] {
    if (!alive.isAlive()) return;
    state->_metalCheckpointQueued = false;
    DesignScreenMetalCheckpoint(*state)._metalCheckpointRunRefresh();
  });
}

void DesignScreenMetalCheckpoint::_metalCheckpointRunRefresh() {
  const std::shared_ptr<MetalGpuBackend> backend = _gpuBackend();
  if (!DesignScreenMetalDocSync(s_)._metalDocumentMode() || !backend || !backend->isInitialized() ||
      s_._metalCheckpointsUnavailable)
    return;
  if (!_metalCheckpointRefreshAllowed()) {
    _metalCheckpointScheduleRefresh();
    return;
  }
  const DesignLayerListPtr list = CanvasStateAccessors(s_)._docLayers();
  const std::vector<DesignLayerPtr> layers = list ? list->items() : std::vector<DesignLayerPtr>{};
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const auto stillValid = [state, alive] {
    return alive.isAlive() && DesignScreenMetalCheckpoint(*state)._metalCheckpointRefreshAllowed();
  };
  const auto skip = [state](const DesignLayer& layer) {
    return !layer.visible || state->_metalDocHiddenEvicted.contains(layer.id) ||
           state->_metalDocDirtyIds.contains(layer.id);
  };
  const MetalCheckpointPass pass =
      refreshMetalDocumentCheckpoints(*backend, s_._metalCheckpoints, stillValid, layers, skip);
  if (!alive.isAlive()) return;
  if (pass == MetalCheckpointPass::unavailable) s_._metalCheckpointsUnavailable = true;
  if (pass == MetalCheckpointPass::aborted) _metalCheckpointScheduleRefresh();
}

void DesignScreenMetalCheckpoint::releaseDropped(const std::vector<std::string>& snapshotIds) {
  if (snapshotIds.empty() || !s_._metalCanvas || !s_._metalCanvas->handle()) return;
  if (const std::shared_ptr<MetalGpuBackend> backend = _gpuBackend())
    _metalCheckpointRelease(*backend, snapshotIds);
}

void DesignScreenMetalCheckpoint::_metalCheckpointInvalidateLayer(const QString& layerId) {
  releaseDropped(s_._metalCheckpoints.invalidate(layerId));
}

void DesignScreenMetalCheckpoint::_metalCheckpointInvalidateAll() {
  releaseDropped(s_._metalCheckpoints.invalidateAll());
}

void DesignScreenMetalCheckpoint::_metalCheckpointRelease(CanvasGpuBackend& backend,
                                                          const std::vector<std::string>& snapshotIds) {
  for (const std::string& id : snapshotIds) {
    if (!s_._mounted()) return;
    backend.layerSnapshotRelease(id);
  }
}

void DesignScreenMetalCheckpoint::_metalCheckpointSuppressForMemory() {
  _metalCheckpointInvalidateAll();
  s_._metalCheckpoints.suppress(MetalLayerCheckpoints::Clock::now());
}

}  // namespace orv::ui

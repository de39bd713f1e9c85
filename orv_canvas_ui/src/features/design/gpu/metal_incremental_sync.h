#pragma once

// The engine side of the layer checkpoints: refresh passes that snapshot layers when the
// editor is quiet, the restore that starts a layer's rebuild, and the choice of what an
// image needs sent.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/gpu/canvas_gpu_backend.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_layer_checkpoints.h"

namespace orv::ui {

// Whether the window for snapshots is still open; asked between engine calls.
using MetalStillValid = std::function<bool()>;

MetalCheckpointPass refreshMetalDocumentCheckpoints(CanvasGpuBackend& backend,
                                                    MetalLayerCheckpoints& checkpoints,
                                                    const MetalStillValid& stillValid,
                                                    const std::vector<DesignLayerPtr>& layers,
                                                    const std::function<bool(const DesignLayer&)>& skip);
// False when the engine refused the snapshot.
bool refreshMetalLayerCheckpoint(CanvasGpuBackend& backend, MetalLayerCheckpoints& checkpoints,
                                 const MetalStillValid& stillValid, const DesignLayer& layer);
// Restores the layer from its best checkpoint, or clears it; answers what it holds now.
MetalLayerResyncPlan prepareMetalLayerResync(CanvasGpuBackend& backend, MetalLayerCheckpoints& checkpoints,
                                             const DesignLayer& layer);
void releaseMetalSnapshots(CanvasGpuBackend& backend, const std::vector<std::string>& snapshotIds);

enum class MetalImageSyncAction { none, transformOnly, upsertMetadata, upsertPixels };

// What an image on the engine needs given the version key it was last sent with. A key
// whose upload size changed needs new pixels: the engine's copy has the old size.
MetalImageSyncAction metalImageSyncAction(int index, const QString& layerId, bool samePixels,
                                          const std::optional<QString>& oldKey, const QString& newKey);

}  // namespace orv::ui

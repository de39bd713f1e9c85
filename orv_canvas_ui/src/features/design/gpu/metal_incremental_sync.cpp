#include "orv_canvas_ui/src/features/design/gpu/metal_incremental_sync.h"

#include <QStringList>

namespace orv::ui {

void releaseMetalSnapshots(CanvasGpuBackend& backend, const std::vector<std::string>& snapshotIds) {
  for (const std::string& id : snapshotIds) backend.layerSnapshotRelease(id);
}

bool refreshMetalLayerCheckpoint(CanvasGpuBackend& backend, MetalLayerCheckpoints& checkpoints,
                                 const MetalStillValid& stillValid, const DesignLayer& layer) {
  if (!stillValid()) return true;
  const int s = static_cast<int>(layer.strokes.size());
  const int m = static_cast<int>(layer.machineStrokes.size());
  const std::string id = checkpoints.nextSnapshotId(layer.id);
  if (!backend.layerSnapshot(layer.id.toStdString(), id).ok) return false;
  if (!stillValid()) {
    backend.layerSnapshotRelease(id);
    return true;
  }
  const std::vector<std::string> pushedOut =
      checkpoints.record(layer.id, {id, s, m, MetalLayerCheckpoints::prefixSignatures(layer, s, m)});
  releaseMetalSnapshots(backend, pushedOut);
  return true;
}

MetalCheckpointPass refreshMetalDocumentCheckpoints(CanvasGpuBackend& backend,
                                                    MetalLayerCheckpoints& checkpoints,
                                                    const MetalStillValid& stillValid,
                                                    const std::vector<DesignLayerPtr>& layers,
                                                    const std::function<bool(const DesignLayer&)>& skip) {
  if (!stillValid()) return MetalCheckpointPass::aborted;
  QSet<QString> ids;
  for (const DesignLayerPtr& layer : layers)
    if (layer) ids.insert(layer->id);
  for (const std::string& id : checkpoints.retainOnly(ids)) {
    backend.layerSnapshotRelease(id);
    if (!stillValid()) return MetalCheckpointPass::aborted;
  }
  for (const DesignLayerPtr& layer : layers) {
    if (!layer || skip(*layer) || !checkpoints.needsRefresh(*layer)) continue;
    if (!stillValid()) return MetalCheckpointPass::aborted;
    if (!refreshMetalLayerCheckpoint(backend, checkpoints, stillValid, *layer))
      return MetalCheckpointPass::unavailable;
    if (!stillValid()) return MetalCheckpointPass::aborted;
  }
  return MetalCheckpointPass::done;
}

MetalLayerResyncPlan prepareMetalLayerResync(CanvasGpuBackend& backend, MetalLayerCheckpoints& checkpoints,
                                             const DesignLayer& layer) {
  const std::string layerId = layer.id.toStdString();
  const MetalLayerResyncPlan plan = checkpoints.planFor(layer);
  if (plan.snapshotId && backend.layerRestore(layerId, *plan.snapshotId)) return plan;
  releaseMetalSnapshots(backend, checkpoints.invalidate(layer.id));
  backend.layerClear(layerId);
  return MetalLayerResyncPlan::full();
}

namespace {

// The "w x h" part of a version key, or none in a key too short to have one.
std::optional<QString> misuraDellaChiave(const QStringList& parts) {
  return parts.size() > 3 ? std::optional(parts[3]) : std::nullopt;
}

}  // namespace

MetalImageSyncAction metalImageSyncAction(int index, const QString& layerId, bool samePixels,
                                          const std::optional<QString>& oldKey, const QString& newKey) {
  if (!oldKey) return MetalImageSyncAction::upsertPixels;
  if (*oldKey == newKey) return MetalImageSyncAction::none;
  const QStringList oldParts = oldKey->split(QLatin1Char('|'));
  const bool sameLayer = oldParts.first() == layerId;
  const bool sameIndex = oldParts.size() >= 2 && oldParts[1] == QString::number(index);
  const bool sameSize = misuraDellaChiave(oldParts) == misuraDellaChiave(newKey.split(QLatin1Char('|')));
  if (sameLayer && samePixels && sameSize)
    return sameIndex ? MetalImageSyncAction::transformOnly : MetalImageSyncAction::upsertMetadata;
  return MetalImageSyncAction::upsertPixels;
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/gpu/metal_gpu_backend.h"

#include <algorithm>
#include <array>

#include "orv_canvas_ui/src/features/design/gpu/metal_gpu_doc_batch.h"
#include "orv_metal_canvas/src/metal_canvas_document_api.h"

namespace orv::ui {

metal::MetalAffine toMetalAffine(const GpuAffine& a) {
  return metal::MetalAffine{a.a, a.b, a.c, a.d, a.tx, a.ty};
}

metal::MetalLayerSyncEntry toMetalEntry(const GpuLayerEntry& e) {
  metal::MetalLayerSyncEntry m;
  m.id = e.id;
  m.visible = e.visible;
  m.opacity = e.opacity;
  m.blend = e.blend;
  m.clip = e.clip;
  m.lock = e.lock;
  m.maskOf = e.maskOf;
  m.maskInv = e.maskInv;
  m.group = e.group;
  m.groupOp = e.groupOpacity;
  m.groupBlend = e.groupBlend;
  return m;
}

std::vector<metal::MetalLayerSyncEntry> toMetalEntries(const std::vector<GpuLayerEntry>& entries) {
  std::vector<metal::MetalLayerSyncEntry> out;
  out.reserve(entries.size());
  for (const GpuLayerEntry& e : entries) out.push_back(toMetalEntry(e));
  return out;
}

GpuCapabilitySet _toGpuCaps(const metal::MetalCanvasCapabilitySet& caps) {
  static const std::array<std::string, 8> known{
      "docBatch",   "imageTransform", "layerSnapshot", "strokeReplayBatch",
      "imageChunk", "layerPixels",    "blend",         "mask"};
  GpuCapabilitySet out;
  for (const std::string& name : known)
    if (caps.has(name)) out.nomi.push_back(name);
  for (const std::string& name : caps.names())
    if (std::find(known.begin(), known.end(), name) == known.end()) out.nomi.push_back(name);
  return out;
}

bool MetalGpuBackend::isInitialized() const {
  return controller_->handle().has_value();
}

GpuCapabilitySet MetalGpuBackend::capabilities() const {
  return controller_->metalCanvasCaps ? _toGpuCaps(*controller_->metalCanvasCaps) : GpuCapabilitySet{};
}

GpuCapabilitySet MetalGpuBackend::ensureCapabilities() {
  return _toGpuCaps(metal::MetalCanvasDocumentApi(*controller_).ensureCapabilities());
}

void MetalGpuBackend::present() {
  controller_->present();
}

void MetalGpuBackend::setActiveLayer(const std::string& layerId) {
  metal::MetalCanvasDocumentApi(*controller_).setActiveLayer(layerId);
}

void MetalGpuBackend::layerClear(const std::string& layerId) {
  metal::MetalCanvasDocumentApi(*controller_).layerClear(layerId);
}

void MetalGpuBackend::imageRemove(const std::string& imageId) {
  metal::MetalCanvasDocumentApi(*controller_).imageRemove(imageId);
}

bool MetalGpuBackend::imageTransform(const std::string& imageId, const std::string& layerId, int index,
                                     const GpuAffine& affine, double opacity, const std::string& blend) {
  return metal::MetalCanvasDocumentApi(*controller_)
      .imageTransform(layerId, imageId, toMetalAffine(affine), opacity, index, blend);
}

void MetalGpuBackend::layerSync(const std::string& activeLayerId, const std::vector<GpuLayerEntry>& entries) {
  metal::MetalCanvasDocumentApi(*controller_).layerSync(activeLayerId, toMetalEntries(entries));
}

GpuSnapshotResult MetalGpuBackend::layerSnapshot(const std::string& layerId, const std::string& snapshotId) {
  const metal::MetalLayerSnapshotResult r =
      metal::MetalCanvasDocumentApi(*controller_).layerSnapshot(layerId, snapshotId);
  return GpuSnapshotResult{r.ok, r.bytes};
}

bool MetalGpuBackend::layerRestore(const std::string& layerId, const std::string& snapshotId) {
  return metal::MetalCanvasDocumentApi(*controller_).layerRestore(layerId, snapshotId);
}

void MetalGpuBackend::layerSnapshotRelease(const std::string& snapshotId) {
  metal::MetalCanvasDocumentApi(*controller_).layerSnapshotRelease(snapshotId);
}

std::optional<GpuLayerPixels> MetalGpuBackend::layerPixels(const std::string& layerId) {
  std::optional<metal::MetalLayerPixels> p = metal::MetalCanvasDocumentApi(*controller_).layerPixels(layerId);
  if (!p) return std::nullopt;
  return GpuLayerPixels{p->width, p->height, std::move(p->bgra)};
}

bool MetalGpuBackend::strokeReplayBatch(std::vector<std::uint8_t> blob, const std::string& layerId,
                                        double anni) {
  return metal::MetalCanvasDocumentApi(*controller_).strokeReplayBatch(std::move(blob), layerId, anni);
}

std::unique_ptr<GpuDocBatch> MetalGpuBackend::docBatch() {
  return std::make_unique<MetalGpuDocBatch>(metal::MetalCanvasDocumentApi(*controller_).docBatch());
}

}  // namespace orv::ui

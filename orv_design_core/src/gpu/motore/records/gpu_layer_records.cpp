#include <QString>

#include "orv_design_core/src/gpu/motore/records/gpu_batch_result.h"
#include "orv_design_core/src/gpu/motore/records/gpu_layer_entry.h"
#include "orv_design_core/src/gpu/motore/records/gpu_layer_pixels.h"

namespace orv {

std::string toString(const GpuLayerEntry& e) {
  QString out = QStringLiteral("GpuLayerEntry(%1, visible:%2, op:%3")
                    .arg(QString::fromStdString(e.id), e.visible ? "true" : "false")
                    .arg(e.opacity);
  if (e.blend != "normal") out += QStringLiteral(", blend:") + QString::fromStdString(e.blend);
  return (out + ")").toStdString();
}

std::string toString(const GpuLayerPixels& p) {
  return "gpuLayerPixels(" + std::to_string(p.width) + "x" + std::to_string(p.height) + ")";
}

std::string toString(const GpuSnapshotResult& r) {
  return std::string("gpuSnapshot(ok:") + (r.ok ? "true" : "false") + ", bytes:" + std::to_string(r.bytes) +
         ")";
}

std::string toString(const GpuBatchResult& r) {
  return "gpuBatch(calls:" + std::to_string(r.calls) + ", applied:" + std::to_string(r.applied) + "/" +
         std::to_string(r.ops) + ")";
}

}  // namespace orv

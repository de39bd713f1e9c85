#include "orv_metal_canvas/src/metal_document_records.h"

#include "platform/src/json/json.h"

namespace orv::metal {

Json MetalAffine::toChannelMap() const {
  return Json{{"a", a}, {"b", b}, {"c", c}, {"d", d}, {"tx", tx}, {"ty", ty}};
}

Json MetalLayerSyncEntry::toChannelMap() const {
  Json m{{"id", id}, {"visible", visible}, {"opacity", opacity}};
  if (blend != "normal") m["blend"] = blend;
  if (clip) m["clip"] = true;
  if (lock) m["lock"] = true;
  if (maskOf) m["maskOf"] = *maskOf;
  if (maskInv) m["maskInv"] = true;
  if (group) {
    m["group"] = *group;
    m["groupOp"] = groupOp;
    if (groupBlend != "normal") m["groupBlend"] = groupBlend;
  }
  return m;
}

std::string MetalLayerSnapshotResult::toString() const {
  return std::string("snapshot(ok:") + (ok ? "true" : "false") + ", bytes:" + std::to_string(bytes) + ")";
}

std::string MetalLayerPixels::toString() const {
  return "layerPixels(" + std::to_string(width) + "x" + std::to_string(height) + ")";
}

}  // namespace orv::metal

#include "orv_canvas_ui/src/features/design/records/mannequin_workshop_record.h"

#include "orv_canvas_ui/src/features/design/records/project_record_json.h"
#include "platform/src/json/json.h"

namespace orv::ui {

using namespace project_json;

namespace {

std::optional<Json> objectOrNone(const Json& o, const char* key) {
  const Json* value = field(o, key);
  if (!value || !value->is_object()) return std::nullopt;
  return *value;
}

}  // namespace

std::optional<Scan3dResultRecord> Scan3dResultRecord::fromJson(const Json& o) {
  Scan3dResultRecord r;
  std::optional<QString> id = requiredText(o, "id");
  r.label = text(o, "label", r.label);
  std::optional<QString> imageUrl = requiredText(o, "imageUrl");
  r.bodyPartKey = optionalText(o, "bodyPartKey");
  r.sourceLayerId = optionalText(o, "sourceLayerId");
  r.sourceLayerName = optionalText(o, "sourceLayerName");
  r.readyAtMs = optionalInteger(o, "readyAtMs");
  if (!id || !imageUrl) return std::nullopt;
  r.id = *id;
  r.imageUrl = *imageUrl;
  return r;
}

Json Scan3dResultRecord::toJson() const {
  Json out = Json::object();
  out["id"] = id.toStdString();
  out["label"] = label.toStdString();
  out["imageUrl"] = imageUrl.toStdString();
  putText(out, "bodyPartKey", bodyPartKey);
  putText(out, "sourceLayerId", sourceLayerId);
  putText(out, "sourceLayerName", sourceLayerName);
  putValue(out, "readyAtMs", readyAtMs);
  return out;
}

std::optional<MannequinWorkshopRecord> MannequinWorkshopRecord::fromJson(const Json* value) {
  if (!value || !value->is_object()) return std::nullopt;
  const Json& o = *value;
  MannequinWorkshopRecord r;
  r.activeLayerIndex = integer(o, "activeLayerIndex", 0);
  r.displayMode = text(o, "displayMode", r.displayMode);
  r.bodySex = text(o, "bodySex", r.bodySex);
  r.skinToneId = text(o, "skinToneId", r.skinToneId);
  r.viewMode = text(o, "viewMode", r.viewMode);
  r.projectDesign = flag(o, "projectDesign", false);
  r.pose = objectOrNone(o, "pose");
  r.shape = objectOrNone(o, "shape");
  r.camera = objectOrNone(o, "camera");
  r.scanPhotoBase64 = optionalText(o, "scanPhotoBase64");
  r.scan3dResults = readRecordList<Scan3dResultRecord>(field(o, "scan3dResults"));
  if (const Json* layers = field(o, "layers"); layers && layers->is_array()) {
    for (const Json& layer : *layers) {
      if (layer.is_object()) r.layers.push_back(layer);
    }
  }
  r.overlaySession = objectOrNone(o, "overlaySession");
  return r;
}

Json MannequinWorkshopRecord::toJson() const {
  Json out = Json::object();
  out["activeLayerIndex"] = activeLayerIndex;
  out["displayMode"] = displayMode.toStdString();
  out["bodySex"] = bodySex.toStdString();
  out["skinToneId"] = skinToneId.toStdString();
  out["viewMode"] = viewMode.toStdString();
  out["projectDesign"] = projectDesign;
  putValue(out, "pose", pose);
  putValue(out, "shape", shape);
  putValue(out, "camera", camera);
  putNonEmpty(out, "scanPhotoBase64", scanPhotoBase64);
  if (!scan3dResults.empty()) out["scan3dResults"] = writeRecordList(scan3dResults);
  if (!layers.empty()) out["layers"] = layers;
  putValue(out, "overlaySession", overlaySession);
  return out;
}

}  // namespace orv::ui

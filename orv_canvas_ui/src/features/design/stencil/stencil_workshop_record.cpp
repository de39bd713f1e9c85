#include "orv_canvas_ui/src/features/design/stencil/stencil_workshop_record.h"

#include "orv_canvas_ui/src/features/design/records/project_record_json.h"
#include "orv_canvas_ui/src/features/design/records/workshop_inline_image.h"
#include "platform/src/json/json.h"

namespace orv::ui {

using namespace project_json;

std::optional<StencilPlacementRecord> StencilPlacementRecord::fromJson(const Json& o) {
  StencilPlacementRecord r;
  std::optional<QString> id = requiredText(o, "id");
  r.name = text(o, "name", r.name);
  r.visible = flag(o, "visible", true);
  r.sourceLayerId = optionalText(o, "sourceLayerId");
  r.imageUrl = optionalText(o, "imageUrl");
  r.offsetDx = number(o, "offsetDx", 0);
  r.offsetDy = number(o, "offsetDy", 0);
  r.scale = number(o, "scale", 1);
  r.flipH = flag(o, "flipH", false);
  r.flipV = flag(o, "flipV", false);
  r.rotation = number(o, "rotation", 0);
  r.blendMode = text(o, "blendMode", r.blendMode);
  r.pngBase64 = optionalText(o, "pngBase64");
  if (!id) return std::nullopt;
  r.id = *id;
  return r;
}

std::optional<QImage> StencilPlacementRecord::pixels() const {
  if (!image.isNull()) return image;
  if (pngBase64) return decodeWorkshopInlineImage(*pngBase64);
  return std::nullopt;
}

Json StencilPlacementRecord::toJson() const {
  Json out = Json::object();
  out["id"] = id.toStdString();
  out["name"] = name.toStdString();
  out["visible"] = visible;
  putText(out, "sourceLayerId", sourceLayerId);
  putText(out, "imageUrl", imageUrl);
  out["offsetDx"] = offsetDx;
  out["offsetDy"] = offsetDy;
  out["scale"] = scale;
  out["flipH"] = flipH;
  out["flipV"] = flipV;
  out["rotation"] = rotation;
  out["blendMode"] = blendMode.toStdString();
  putNonEmpty(out, "pngBase64", pngBase64);
  return out;
}

std::optional<StencilWorkshopRecord> StencilWorkshopRecord::fromJson(const Json* value) {
  if (!value || !value->is_object()) return std::nullopt;
  const Json& o = *value;
  StencilWorkshopRecord r;
  r.totalWidthCm = number(o, "totalWidthCm", r.totalWidthCm);
  r.totalHeightCm = number(o, "totalHeightCm", r.totalHeightCm);
  r.printFormat = text(o, "printFormat", r.printFormat);
  r.lineWeight = number(o, "lineWeight", r.lineWeight);
  r.realism = number(o, "realism", r.realism);
  r.threshold = number(o, "threshold", r.threshold);
  r.selectedPlacement = integer(o, "selectedPlacement", 0);
  r.placements = readRecordList<StencilPlacementRecord>(field(o, "placements"));
  return r;
}

Json StencilWorkshopRecord::toJson() const {
  Json out = Json::object();
  out["totalWidthCm"] = totalWidthCm;
  out["totalHeightCm"] = totalHeightCm;
  out["printFormat"] = printFormat.toStdString();
  out["lineWeight"] = lineWeight;
  out["realism"] = realism;
  out["threshold"] = threshold;
  out["selectedPlacement"] = selectedPlacement;
  out["placements"] = writeRecordList(placements);
  return out;
}

}  // namespace orv::ui

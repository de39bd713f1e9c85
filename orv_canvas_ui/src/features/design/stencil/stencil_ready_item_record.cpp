#include "orv_canvas_ui/src/features/design/stencil/stencil_ready_item_record.h"

#include "orv_canvas_ui/src/features/design/records/project_record_json.h"
#include "platform/src/json/json.h"

namespace orv::ui {

using namespace project_json;

namespace {

// The two records share their shape: id, label, image and a source layer, then one
// index and the time.
template <typename Record>
std::optional<Record> readQueued(const Json& o, const char* indexKey, std::optional<qint64> Record::*index) {
  Record r;
  std::optional<QString> id = requiredText(o, "id");
  r.label = text(o, "label", r.label);
  std::optional<QString> imageUrl = requiredText(o, "imageUrl");
  r.sourceLayerId = optionalText(o, "sourceLayerId");
  r.sourceLayerName = optionalText(o, "sourceLayerName");
  r.*index = optionalInteger(o, indexKey);
  r.readyAtMs = optionalInteger(o, "readyAtMs");
  if (!id || !imageUrl) return std::nullopt;
  r.id = *id;
  r.imageUrl = *imageUrl;
  return r;
}

template <typename Record>
Json writeQueued(const Record& r, const char* indexKey, const std::optional<qint64>& index) {
  Json out = Json::object();
  out["id"] = r.id.toStdString();
  out["label"] = r.label.toStdString();
  out["imageUrl"] = r.imageUrl.toStdString();
  putText(out, "sourceLayerId", r.sourceLayerId);
  putText(out, "sourceLayerName", r.sourceLayerName);
  putValue(out, indexKey, index);
  putValue(out, "readyAtMs", r.readyAtMs);
  return out;
}

}  // namespace

std::optional<StencilReadyItemRecord> StencilReadyItemRecord::fromJson(const Json& o) {
  return readQueued<StencilReadyItemRecord>(o, "sheetIndex", &StencilReadyItemRecord::sheetIndex);
}

Json StencilReadyItemRecord::toJson() const {
  return writeQueued(*this, "sheetIndex", sheetIndex);
}

std::optional<CoverVariantRecord> CoverVariantRecord::fromJson(const Json& o) {
  return readQueued<CoverVariantRecord>(o, "variantIndex", &CoverVariantRecord::variantIndex);
}

Json CoverVariantRecord::toJson() const {
  return writeQueued(*this, "variantIndex", variantIndex);
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/records/design_section_ui_record.h"

#include "orv_canvas_ui/src/features/design/records/project_record_json.h"
#include "platform/src/json/json.h"

namespace orv::ui {

using namespace project_json;

std::optional<DesignSectionUiRecord> DesignSectionUiRecord::fromJson(const Json* value) {
  if (!value || !value->is_object() || value->empty()) return std::nullopt;
  const Json& o = *value;
  DesignSectionUiRecord r;
  r.instagramFormatIndex = optionalInteger(o, "instagramFormatIndex");
  r.agingBodyPartId = optionalText(o, "agingBodyPartId");
  r.agingYearsAfter = optionalNumber(o, "agingYearsAfter");
  r.lastInstagramResultUrl = optionalText(o, "lastInstagramResultUrl");
  r.lastAgingResultUrl = optionalText(o, "lastAgingResultUrl");
  r.anniPelle = optionalNumber(o, "anniPelle");
  return r;
}

Json DesignSectionUiRecord::toJson() const {
  Json out = Json::object();
  putValue(out, "instagramFormatIndex", instagramFormatIndex);
  putText(out, "agingBodyPartId", agingBodyPartId);
  putValue(out, "agingYearsAfter", agingYearsAfter);
  putText(out, "lastInstagramResultUrl", lastInstagramResultUrl);
  putText(out, "lastAgingResultUrl", lastAgingResultUrl);
  putValue(out, "anniPelle", anniPelle);
  return out;
}

}  // namespace orv::ui

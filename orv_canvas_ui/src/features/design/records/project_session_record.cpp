#include "orv_canvas_ui/src/features/design/records/project_session_record.h"

#include "orv_canvas_ui/src/features/design/records/project_record_json.h"
#include "platform/src/json/json.h"

namespace orv::ui {

using namespace project_json;

bool ProjectSessionRecord::isEmpty() const {
  return !viewport && !selectedImageId && !activeTool && !symmetryVertical && !symmetryHorizontal &&
         !symmetryAxes && !symmetryLastRadialAxes && !symmetryMandala && !symmetryAngle && !symmetryCenterX &&
         !symmetryCenterY;
}

std::optional<ProjectSessionRecord> ProjectSessionRecord::fromJson(const Json* value) {
  if (!value || !value->is_object() || value->empty()) return std::nullopt;
  const Json& o = *value;
  ProjectSessionRecord r;
  if (const Json* v = field(o, "viewport"); v && v->is_array() && v->size() == 16) {
    std::array<double, 16> m{};
    for (size_t i = 0; i < 16; ++i) {
      if (!(*v)[i].is_number()) wrongKind("viewport");
      m[i] = (*v)[i].get<double>();
    }
    r.viewport = m;
  }
  r.selectedImageId = optionalText(o, "selectedImageId");
  r.activeTool = optionalText(o, "activeTool");
  r.symmetryVertical = optionalFlag(o, "symmetryVertical");
  r.symmetryHorizontal = optionalFlag(o, "symmetryHorizontal");
  r.symmetryAxes = optionalInteger(o, "symmetryAxes");
  r.symmetryLastRadialAxes = optionalInteger(o, "symmetryLastRadialAxes");
  r.symmetryMandala = optionalFlag(o, "symmetryMandala");
  r.symmetryAngle = optionalNumber(o, "symmetryAngle");
  r.symmetryCenterX = optionalNumber(o, "symmetryCenterX");
  r.symmetryCenterY = optionalNumber(o, "symmetryCenterY");
  return r;
}

Json ProjectSessionRecord::toJson() const {
  Json out = Json::object();
  if (viewport) out["viewport"] = *viewport;
  putText(out, "selectedImageId", selectedImageId);
  putText(out, "activeTool", activeTool);
  putValue(out, "symmetryVertical", symmetryVertical);
  putValue(out, "symmetryHorizontal", symmetryHorizontal);
  putValue(out, "symmetryAxes", symmetryAxes);
  putValue(out, "symmetryLastRadialAxes", symmetryLastRadialAxes);
  putValue(out, "symmetryMandala", symmetryMandala);
  putValue(out, "symmetryAngle", symmetryAngle);
  putValue(out, "symmetryCenterX", symmetryCenterX);
  putValue(out, "symmetryCenterY", symmetryCenterY);
  return out;
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/records/capture_record.h"

#include "orv_canvas_ui/src/features/design/records/project_record_json.h"
#include "platform/src/json/json.h"

namespace orv::ui {

using namespace project_json;

std::optional<CaptureRecord> CaptureRecord::fromJson(const Json& o) {
  CaptureRecord r;
  std::optional<QString> id = requiredText(o, "id");
  r.kind = text(o, "kind", r.kind);
  r.createdAt = optionalInteger(o, "createdAt");
  r.designName = optionalText(o, "designName");
  std::optional<QString> file = requiredText(o, "file");
  r.thumbFile = optionalText(o, "thumbFile");
  r.bokeh = number(o, "bokeh", 0);
  if (const Json* shots = field(o, "shots"); shots && shots->is_array()) {
    for (const Json& shot : *shots) {
      if (shot.is_string() && !shot.get_ref<const std::string&>().empty()) {
        r.shots.append(QString::fromStdString(shot.get<std::string>()));
      }
    }
  }
  if (!id || !file) return std::nullopt;
  r.id = *id;
  r.file = *file;
  return r;
}

Json CaptureRecord::toJson() const {
  Json out = Json::object();
  out["id"] = id.toStdString();
  out["kind"] = kind.toStdString();
  putValue(out, "createdAt", createdAt);
  putText(out, "designName", designName);
  out["file"] = file.toStdString();
  putText(out, "thumbFile", thumbFile);
  if (bokeh != 0) out["bokeh"] = bokeh;
  if (!shots.isEmpty()) {
    Json list = Json::array();
    for (const QString& shot : shots) list.push_back(shot.toStdString());
    out["shots"] = std::move(list);
  }
  return out;
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/records/client_reference_record.h"

#include "orv_canvas_ui/src/features/design/records/project_record_json.h"
#include "platform/src/json/json.h"

namespace orv::ui {

using namespace project_json;

std::optional<ClientReferenceRecord> ClientReferenceRecord::fromJson(const Json& o) {
  ClientReferenceRecord r;
  std::optional<QString> id = requiredText(o, "id");
  r.label = text(o, "label", r.label);
  r.url = optionalText(o, "url");
  r.visibleOnCanvas = flag(o, "visibleOnCanvas", false);
  r.pngBase64 = optionalText(o, "pngBase64");
  r.file = optionalText(o, "file");
  if (!id) return std::nullopt;
  r.id = *id;
  return r;
}

Json ClientReferenceRecord::toJson() const {
  Json out = Json::object();
  out["id"] = id.toStdString();
  out["label"] = label.toStdString();
  putText(out, "url", url);
  out["visibleOnCanvas"] = visibleOnCanvas;
  putNonEmpty(out, "file", file);
  putNonEmpty(out, "pngBase64", pngBase64);
  return out;
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/records/ai_result_record.h"

#include "orv_canvas_ui/src/features/design/records/project_record_json.h"
#include "platform/src/json/json.h"

namespace orv::ui {

using namespace project_json;

std::optional<AiResultRecord> AiResultRecord::fromJson(const Json& o) {
  AiResultRecord r;
  std::optional<QString> id = requiredText(o, "id");
  r.jobId = optionalText(o, "jobId");
  r.tag = text(o, "tag", r.tag);
  r.kind = text(o, "kind", r.kind);
  r.label = text(o, "label", r.label);
  r.createdAt = optionalInteger(o, "createdAt");
  std::optional<QString> file = requiredText(o, "file");
  r.prompt = optionalText(o, "prompt");
  r.mode = optionalText(o, "mode");
  r.tier = optionalText(o, "tier");
  r.sessionId = optionalText(o, "sessionId");
  if (const Json* refs = field(o, "refs")) r.refs = AiComposeRef::listaDaJson(*refs);
  r.responseId = optionalText(o, "responseId");
  r.resultUrl = optionalText(o, "resultUrl");
  r.thumbFile = optionalText(o, "thumbFile");
  r.remoteUrl = optionalText(o, "remoteUrl");
  if (!id || !file) return std::nullopt;
  r.id = *id;
  r.file = *file;
  return r;
}

Json AiResultRecord::toJson() const {
  Json out = Json::object();
  out["id"] = id.toStdString();
  putText(out, "jobId", jobId);
  out["tag"] = tag.toStdString();
  out["kind"] = kind.toStdString();
  out["label"] = label.toStdString();
  putValue(out, "createdAt", createdAt);
  out["file"] = file.toStdString();
  putNonEmpty(out, "prompt", prompt);
  putNonEmpty(out, "mode", mode);
  putNonEmpty(out, "tier", tier);
  putNonEmpty(out, "sessionId", sessionId);
  if (!refs.empty()) out["refs"] = writeRecordList(refs);
  putNonEmpty(out, "responseId", responseId);
  putNonEmpty(out, "resultUrl", resultUrl);
  putText(out, "thumbFile", thumbFile);
  putText(out, "remoteUrl", remoteUrl);
  return out;
}

AiResultRecord AiResultRecord::copyWith(std::optional<QString> newThumbFile) const {
  AiResultRecord out = *this;
  out.thumbFile = std::move(newThumbFile);
  return out;
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/records/pending_job_record.h"

#include "orv_canvas_ui/src/features/design/records/project_record_json.h"
#include "platform/src/json/json.h"

namespace orv::ui {

using namespace project_json;

std::optional<PendingJobRecord> PendingJobRecord::fromJson(const Json& o) {
  PendingJobRecord r;
  std::optional<QString> jobId = optionalText(o, "jobId");
  r.label = text(o, "label", r.label);
  r.kind = text(o, "kind", r.kind);
  r.tier = optionalText(o, "tier");
  r.startedAtMs = optionalInteger(o, "startedAtMs");
  r.sourceLayerName = optionalText(o, "sourceLayerName");
  r.sheetIndex = optionalInteger(o, "sheetIndex");
  r.taskId = optionalText(o, "taskId");
  r.fase = optionalText(o, "fase");
  if (!jobId) jobId = r.taskId;
  if (!jobId || jobId->isEmpty()) return std::nullopt;
  r.jobId = *jobId;
  return r;
}

Json PendingJobRecord::toJson() const {
  Json out = Json::object();
  out["jobId"] = jobId.toStdString();
  out["label"] = label.toStdString();
  out["kind"] = kind.toStdString();
  putText(out, "tier", tier);
  putValue(out, "startedAtMs", startedAtMs);
  putText(out, "sourceLayerName", sourceLayerName);
  putValue(out, "sheetIndex", sheetIndex);
  putText(out, "taskId", taskId);
  putText(out, "fase", fase);
  return out;
}

}  // namespace orv::ui

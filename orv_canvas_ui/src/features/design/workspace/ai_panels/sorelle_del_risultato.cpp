#include "orv_canvas_ui/src/features/design/workspace/ai_panels/sorelle_del_risultato.h"

namespace orv::ui {

std::vector<AiJobState> sorelleDelRisultato(const AiJobState& job) {
  std::vector<AiJobState> out;
  if (job.status != AiJobStatus::succeeded || job.imageUrls.size() < 2) return out;
  const QString main = job.imageUrl.value_or(job.imageUrls.front());
  for (const QString& url : job.imageUrls) {
    if (url.isEmpty() || url == main) continue;
    AiJobState sister;
    sister.jobId = job.jobId + QStringLiteral("#") + QString::number(out.size() + 2);
    sister.label = job.label;
    sister.status = AiJobStatus::succeeded;
    sister.progress = 100;
    sister.imageUrl = url;
    sister.tier = job.tier;
    sister.startedAt = job.startedAt;
    sister.kind = job.kind;
    out.push_back(std::move(sister));
  }
  return out;
}

}  // namespace orv::ui

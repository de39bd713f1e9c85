#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_jobs.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/screen/ai_groups/ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"

namespace orv::ui {

QString DesignScreenAiJobs::aiBarKindOf(AiJobKind kind, const QString& tag) {
  if (kind == AiJobKind::stencil) return QStringLiteral("stencil");
  if (isPersonalTag(tag)) {
    if (tag.endsWith(QStringLiteral(":variante"))) return QStringLiteral("variante");
    if (tag.endsWith(QStringLiteral(":stencil"))) return QStringLiteral("stencil");
    return QStringLiteral("reference");
  }
  if (tag.startsWith(QStringLiteral("componi"))) return QStringLiteral("componi");
  if (tag.startsWith(QStringLiteral("modifica"))) return QStringLiteral("modifica");
  return QStringLiteral("genera");
}

QString DesignScreenAiJobs::_aiBarKindOf(const AiJobState& job) const {
  return aiBarKindOf(job.kind, _tagOf(job.jobId));
}

QString DesignScreenAiJobs::_personalReadyKindOf(const QString& id) {
  if (id.startsWith(QStringLiteral("var_"))) return QStringLiteral("variante");
  if (id.startsWith(QStringLiteral("stencil_"))) return QStringLiteral("stencil");
  return QStringLiteral("reference");
}

QString DesignScreenAiJobs::_tagOf(const QString& jobId) const {
  const auto it = s_._aiJobTags.find(jobId);
  return it == s_._aiJobTags.end() ? QString() : it->second;
}

void DesignScreenAiJobs::_upsertAiJob(const AiJobState& job) {
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(s_);
  auto& jobs = ai->_aiJobs;
  const auto it =
      std::find_if(jobs.begin(), jobs.end(), [&](const AiJobState& j) { return j.jobId == job.jobId; });
  if (it == jobs.end()) {
    jobs.push_back(job);
  } else if (!job.regredisceRispettoA(*it)) {
    *it = job;
  }
  _rememberShownResults();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenAiJobs::_dismissAiJob(const QString& jobId) {
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(s_);
  std::erase_if(ai->_aiJobs, [&](const AiJobState& j) { return j.jobId == jobId; });
  _rememberShownResults();
}

std::vector<QString> DesignScreenAiJobs::_shownResultUrls() const {
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(s_);
  std::vector<QString> shown;
  for (const AiJobState& job : ai->_aiJobs) {
    if (job.kind != AiJobKind::image || job.status != AiJobStatus::succeeded || !job.imageUrl) continue;
    if (!isPersonalTag(_tagOf(job.jobId))) shown.push_back(*job.imageUrl);
  }
  for (const PersonalReadyItem& item : ai->_personalReadyItems) shown.push_back(item.imageUrl);
  return shown;
}

void DesignScreenAiJobs::_rememberShownResults() {
  s_._aiResultsShown = _shownResultUrls();
}

}  // namespace orv::ui

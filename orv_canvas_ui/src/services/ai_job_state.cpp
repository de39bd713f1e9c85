#include "orv_canvas_ui/src/services/ai_job_state.h"

namespace orv::ui {

bool isTerminalAiJobStatus(AiJobStatus status) {
  return status != AiJobStatus::queued && status != AiJobStatus::running;
}

bool isFailedAiJobStatus(AiJobStatus status) {
  return status == AiJobStatus::failed || status == AiJobStatus::perso ||
         status == AiJobStatus::nonAutorizzato;
}

std::optional<QString> AiJobState::resultUrl() const {
  if (imageUrl && !imageUrl->isEmpty()) return imageUrl;
  if (!imageUrls.isEmpty()) return imageUrls.front();
  return std::nullopt;
}

bool AiJobState::regredisceRispettoA(const AiJobState& stored) const {
  if (jobId != stored.jobId) return false;
  if (isTerminalAiJobStatus(status)) return false;
  if (isTerminalAiJobStatus(stored.status)) return true;
  if (progress == stored.progress)
    return status == AiJobStatus::queued && stored.status == AiJobStatus::running;
  return progress < stored.progress;
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_componi.h"

#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/ai_jobs_record.h"

namespace orv::ui {

std::optional<ImageGenTier> imageGenTierFromName(const std::optional<QString>& name) {
  if (!name) return std::nullopt;
  if (*name == QStringLiteral("draft")) return ImageGenTier::draft;
  if (*name == QStringLiteral("finalDrawing") || *name == QStringLiteral("final"))
    return ImageGenTier::finalDrawing;
  return std::nullopt;
}

QString imageGenTierName(ImageGenTier tier) {
  return tier == ImageGenTier::finalDrawing ? QStringLiteral("finalDrawing") : QStringLiteral("draft");
}

void DesignScreenComponi::_registraOrigineAi(const AiJobState& job) {
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(s_);
  if (!job.imageUrl || job.imageUrl->isEmpty()) return;
  const auto invio = ai->_aiComposeSubmissions.find(job.jobId);
  const bool asked = invio != ai->_aiComposeSubmissions.end();
  ai->_aiOrigins.put(*job.imageUrl, AiOrigineRisultato{
                                        .jobId = job.jobId,
                                        .sessionId = job.sessionId,
                                        .prompt = asked ? std::optional(invio->second.prompt) : std::nullopt,
                                        .tier = asked ? std::optional(invio->second.tier) : job.tier,
                                        .refs = job.refs,
                                        .imageUrl = *job.imageUrl,
                                    });
}

void DesignScreenComponi::_registraOrigineAiDaRecord(const QString& key, const AiResultRecord& record) {
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(s_);
  const QString id = record.jobId.value_or(record.id);
  if (id.isEmpty()) return;
  ai->_aiOrigins.put(key, AiOrigineRisultato{
                              .jobId = id,
                              .sessionId = record.sessionId,
                              .prompt = record.prompt,
                              .tier = imageGenTierFromName(record.tier),
                              .refs = record.refs,
                              .imageUrl = record.resultUrl.value_or(QString()),
                          });
}

std::optional<AiOrigineRisultato> DesignScreenComponi::_origineAi(const std::optional<QString>& url) const {
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(s_);
  if (!url || url->isEmpty()) return std::nullopt;
  if (const AiOrigineRisultato* origin = ai->_aiOrigins.find(*url)) return *origin;
  return std::nullopt;
}

void DesignScreenComponi::_applyAiOriginTo(ImageElement& image) const {
  const std::optional<AiOrigineRisultato> origin = _origineAi(image.url);
  if (!origin) return;
  image.aiJobId = origin->jobId;
  image.aiSessionId = origin->sessionId;
}

std::optional<AiOrigineRisultato> DesignScreenComponi::_origineAiDellImmagine(
    const ImageElement& image) const {
  if (std::optional<AiOrigineRisultato> byUrl = _origineAi(image.url)) return byUrl;
  if (!image.aiJobId || image.aiJobId->isEmpty()) return std::nullopt;
  for (const auto& [url, origin] : AiJobsRecord::of(s_)->_aiOrigins.entries())
    if (origin.jobId == *image.aiJobId) return origin;
  return std::nullopt;
}

}  // namespace orv::ui

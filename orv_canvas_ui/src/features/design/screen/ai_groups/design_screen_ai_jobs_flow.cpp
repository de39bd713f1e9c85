// The job flow of DesignScreenAiJobs: submitting, following every report of a job, its pending
// record in the project, and resuming those records when the project opens again.

#include <algorithm>

#include "orv_canvas_ui/src/api/canvas_api_errors.h"
#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/records/pending_job_record.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_jobs.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_thumbs.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_componi.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_session_persistence.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_stencil_queue.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/services/maniglia_lavoro.h"
#include "platform/src/async.h"
#include "platform/src/json/json.h"
#include "platform/src/provider_container.h"

namespace orv::ui {
namespace {

constexpr std::int64_t kMsUs = 1000;

QString translated(const QString& key, const StringParams& params = {}) {
  return S::current()->t(key, params);
}

// What a notice says of a failed job or submission.
// None for a request the client cancelled.
std::optional<QString> erroreDaMostrare(const AiJobErrore& error) {
  const CanvasTranslate translate = [](const QString& key) { return translated(key); };
  if (error.eccezione) {
    try {
      std::rethrow_exception(error.eccezione);
    } catch (const std::exception& e) {
      if (richiestaAnnullata(e)) return std::nullopt;
      return formatCanvasApiError(e, translate);
    } catch (...) {
      // Not a std::exception: it has no text, and the fallback below answers it.
    }
  }
  return formatCanvasApiError(error.codice, translate);
}

// A finished job's result goes with the project and its origin is noted; its further
// images become jobs of their own.
void keepResult(DesignScreenState& s, const AiJobState& job) {
  DesignScreenAiJobs(s)._removePersistedPendingJob(job.jobId);
  startUnawaited(u"ZR Design: ", DesignScreenSessionPersistence(s)._persistAiResultForJob(job));
  DesignScreenComponi(s)._registraOrigineAi(job);
  DesignScreenAiThumbs(s)._aggiungiSorelleRisultato(job);
}

// The tier the editor asks for now; a draft without a container.
ImageGenTier currentTier(const DesignScreenState& s) {
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) return ImageGenTier::draft;
  return container->notifier(editorImageGenProvider)->state().imageGen.tier;
}

bool sameRecord(const PendingJobRecord& a, const PendingJobRecord& b) {
  return a.toJson() == b.toJson();
}

}  // namespace

std::optional<AiJobService> DesignScreenAiJobs::_aiJobService() const {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return std::nullopt;
  std::shared_ptr<CanvasApi> api = container->read(canvasApiProvider);
  if (!api) return std::nullopt;
  return AiJobService(std::move(api), s_._timers());
}

QCoro::Task<> DesignScreenAiJobs::_submitAiJobBackground(QString label, Json payload, AiJobSubmit submit) {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  // Owned by the callback: what it writes after the editor went lands here, not in the
  // editor's freed state.
  const std::shared_ptr<AiJobsRecord> record = AiJobsRecord::of(s_);
  std::optional<AiJobService> service = _aiJobService();
  if (!service) {
    if (submit.onError) submit.onError(AiJobErrore{QStringLiteral("no_backend"), {}});
    co_return;
  }
  AiJobService::OnUpdate onUpdate = [state, alive, record, submit](const AiJobState& reported) {
    if (submit.invio) record->_aiComposeSubmissions[reported.jobId] = *submit.invio;
    if (!alive.isAlive()) return;
    if (submit.tag) state->_aiJobTags[reported.jobId] = *submit.tag;
    DesignScreenAiJobs jobs(*state);
    const AiJobState job = jobs._mergeRevealFlags(reported);
    const bool ended = isFailedAiJobStatus(job.status) || job.status == AiJobStatus::succeeded;
    if (!ended) jobs._persistPendingJob(job);
    jobs._upsertAiJob(job);
    if (job.status == AiJobStatus::succeeded) {
      keepResult(*state, job);
      if (submit.onDone) submit.onDone(job);
      if (alive.isAlive() && (job.kind == AiJobKind::stencil || isPersonalTag(jobs._tagOf(job.jobId))))
        jobs._dismissAiJob(job.jobId);
    } else if (isFailedAiJobStatus(job.status)) {
      jobs._removePersistedPendingJob(job.jobId);
      if (submit.onStatoFallito) submit.onStatoFallito(job);
      if (submit.onError) submit.onError(AiJobErrore{job.error.value_or(QStringLiteral("job_failed")), {}});
    } else if (job.status == AiJobStatus::sospeso) {
      if (submit.onStatoSospeso) submit.onStatoSospeso(job);
    }
  };
  try {
    co_await service->submitBackground(label, std::move(onUpdate), std::move(payload),
                                       AiJobSubmitOptions{submit.kind, submit.sheetIndex, submit.tier});
  } catch (const std::exception& error) {
    if (alive.isAlive() && submit.onError)
      submit.onError(AiJobErrore{QString::fromUtf8(error.what()), std::current_exception()});
  }
}

QCoro::Task<> DesignScreenAiJobs::_submitImageJob(QString label, Json payload, AiImageJobSubmit submit) {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  AiJobSubmit job;
  job.tier = submit.tier ? submit.tier : std::optional(currentTier(s_));
  job.tag = submit.tag;
  job.onDone = [state, alive, submit](const AiJobState& done) {
    if (!done.imageUrl || done.imageUrl->isEmpty()) {
      if (alive.isAlive())
        DesignScreenLayout(*state)._snack(translated(QStringLiteral("common.error")) +
                                          QStringLiteral(": no_image_returned"));
      return;
    }
    try {
      if (submit.onSuccessTutte) {
        submit.onSuccessTutte(done.imageUrls.isEmpty() ? QStringList{*done.imageUrl} : done.imageUrls);
      } else if (submit.onDone) {
        submit.onDone(*done.imageUrl, done.jobId);
      }
      if (alive.isAlive() && submit.successSnack)
        DesignScreenLayout(*state)._snack(*submit.successSnack, 3, true);
    } catch (const std::exception& error) {
      if (alive.isAlive()) DesignScreenLayout(*state)._snackApiError(error);
    }
  };
  job.onError = [state, alive, submit](const AiJobErrore& error) {
    if (submit.onErrore) submit.onErrore(error);
    const std::optional<QString> shown = erroreDaMostrare(error);
    if (alive.isAlive() && shown)
      DesignScreenLayout(*state)._snack(
          translated(QStringLiteral("common.error")) + QStringLiteral(": ") + *shown, 4);
  };
  job.onStatoSospeso = [submit](const AiJobState&) {
    if (submit.onSospeso) submit.onSospeso();
  };
  co_await _submitAiJobBackground(std::move(label), std::move(payload), std::move(job));
}

AiJobState DesignScreenAiJobs::_mergeRevealFlags(const AiJobState& job) const {
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(s_);
  const auto stored = std::find_if(ai->_aiJobs.begin(), ai->_aiJobs.end(),
                                   [&](const AiJobState& j) { return j.jobId == job.jobId; });
  if (stored == ai->_aiJobs.end()) return job;
  AiJobState merged = job;
  if (!merged.tier) merged.tier = stored->tier;
  if (!merged.startedAt) merged.startedAt = stored->startedAt;
  if (!merged.sourceLayerName) merged.sourceLayerName = stored->sourceLayerName;
  if (!merged.sheetIndex) merged.sheetIndex = stored->sheetIndex;
  return merged;
}

void DesignScreenAiJobs::_persistPendingJob(const AiJobState& job) {
  PendingJobRecord record;
  record.jobId = job.jobId;
  record.label = job.label;
  record.kind = job.kind == AiJobKind::stencil ? QStringLiteral("stencil") : QStringLiteral("image");
  if (job.tier) record.tier = imageGenTierName(*job.tier);
  if (job.startedAt) record.startedAtMs = *job.startedAt / kMsUs;
  record.sourceLayerName = job.sourceLayerName;
  if (job.sheetIndex) record.sheetIndex = *job.sheetIndex;
  auto& pending = s_._pendingJobs;
  const auto held = std::find_if(pending.begin(), pending.end(),
                                 [&](const PendingJobRecord& r) { return r.jobId == job.jobId; });
  if (held == pending.end()) {
    pending.push_back(record);
    _scriviManiglieSubito();
    return;
  }
  // A report that changes nothing must not re-arm the autosave: polls come every few seconds.
  if (sameRecord(*held, record)) return;
  *held = record;
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
}

void DesignScreenAiJobs::_removePersistedPendingJob(const QString& jobId) {
  const auto removed =
      std::erase_if(s_._pendingJobs, [&](const PendingJobRecord& r) { return r.jobId == jobId; });
  if (removed > 0) _scriviManiglieSubito();
}

void DesignScreenAiJobs::_scriviManiglieSubito() {
  DesignScreenDrafts drafts(s_);
  drafts.scheduleDraftAutoSave();
  startUnawaited(u"ZR Design: ", drafts._flushDraftAutoSave());
}

int DesignScreenAiJobs::_resumePersistedJobs() {
  const std::vector<PendingJobRecord> records = s_._pendingJobs;
  int started = 0;
  for (const PendingJobRecord& record : records) {
    if (!s_._mounted()) break;
    if (_resumePersistedJob(record)) ++started;
  }
  return started;
}

bool DesignScreenAiJobs::_resumePersistedJob(const PendingJobRecord& record) {
  const std::int64_t now = s_._timers().nowMicros();
  if (record.isMesh()) return _riprendiManigliaMesh(record);
  std::optional<AiJobService> service = _aiJobService();
  if (!service) return false;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  AiJobService::OnUpdate onUpdate = [state, alive](const AiJobState& reported) {
    if (!alive.isAlive()) return;
    DesignScreenAiJobs jobs(*state);
    const AiJobState job = jobs._mergeRevealFlags(reported);
    jobs._upsertAiJob(job);
    if (job.status == AiJobStatus::succeeded) {
      keepResult(*state, job);
      if (job.kind == AiJobKind::stencil) {
        DesignScreenStencilQueue(*state)._addStencilReadyItem(job, job.label, job.sheetIndex,
                                                              job.sourceLayerName);
        jobs._dismissAiJob(job.jobId);
      }
    } else if (isFailedAiJobStatus(job.status)) {
      jobs._removePersistedPendingJob(job.jobId);
    } else {
      jobs._persistPendingJob(job);
    }
  };
  const AiJobResume resume{
      record.jobId,
      record.kind == QStringLiteral("stencil") ? AiJobKind::stencil : AiJobKind::image,
      record.label,
      record.sheetIndex ? std::optional<int>(static_cast<int>(*record.sheetIndex)) : std::nullopt,
      record.sourceLayerName,
      record.startedAtMs ? *record.startedAtMs * kMsUs : now,
      imageGenTierFromName(record.tier)};
  try {
    service->resumeBackground(resume, std::move(onUpdate));
    return true;
  } catch (...) {
    const DiagnosiErrore diagnosi = leggiErroreSondaggio(std::current_exception());
    if (!alive.isAlive()) return false;
    if (diagnosi.lettura != LetturaErrore::riprovabile) _removePersistedPendingJob(record.jobId);
    DesignScreenLayout(s_)._snack(
        translated(QStringLiteral("design.job_resume_failed"),
                   {{QStringLiteral("label"), record.label}, {QStringLiteral("reason"), diagnosi.codice}}),
        4);
    return false;
  }
}

}  // namespace orv::ui

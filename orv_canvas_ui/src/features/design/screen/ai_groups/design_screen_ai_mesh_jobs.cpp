// The editor's share of the 3D mesh job: the hooks that keep the running task's record in the
// project, and the resume of a kept record through the application's mesh job controller.

#include <algorithm>

#include "orv_canvas_ui/src/features/design/records/pending_job_record.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_jobs.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/services/ai_mesh_job_controller.h"
#include "orv_canvas_ui/src/services/maniglia_lavoro.h"
#include "platform/src/async.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

// Microseconds in a millisecond: records keep milliseconds, handles microseconds.
static constexpr std::int64_t kMeshMsUs = 1000;
std::shared_ptr<AiMeshJobController> DesignScreenAiJobs::_installaGanciManigliaMesh() {
  ProviderContainer* container = s_._container();
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(s_);
  if (!container || container->isDisposed() || !ai || !s_._mounted()) return nullptr;
  std::shared_ptr<AiMeshJobController> controller;
  try {
    controller = container->notifier(aiMeshJobProvider);
  } catch (const std::exception&) {
    // A container without a host configuration (an editor on its own) has no mesh jobs.
    return nullptr;
  }
  if (ai->_meshController.lock() == controller && controller->ganciDi.lock() == s_._identity())
    return controller;
  ai->_meshController = controller;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  controller->onManigliaAperta = [state, alive](const ManigliaLavoro& handle) {
    if (alive.isAlive()) DesignScreenAiJobs(*state)._onManigliaMeshAperta(handle);
  };
  controller->onManigliaChiusa = [state, alive](const QString& taskId) {
    if (alive.isAlive()) DesignScreenAiJobs(*state)._removePersistedPendingJob(taskId);
  };
  controller->ganciDi = s_._identity();
  return controller;
}

void DesignScreenAiJobs::_sganciaGanciManigliaMesh() {
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(s_);
  if (!ai) return;
  const std::shared_ptr<AiMeshJobController> controller = std::exchange(ai->_meshController, {}).lock();
  if (!controller || controller->ganciDi.lock() != s_._identity()) return;
  controller->onManigliaAperta = nullptr;
  controller->onManigliaChiusa = nullptr;
  controller->ganciDi.reset();
}

void DesignScreenAiJobs::_onManigliaMeshAperta(const ManigliaLavoro& handle) {
  PendingJobRecord record;
  record.jobId = handle.id;
  record.taskId = handle.id;
  record.label =
      handle.label.isEmpty() ? S::current()->t(QStringLiteral("design.mannequin_ai_mesh")) : handle.label;
  record.kind = QStringLiteral("mesh");
  record.startedAtMs = handle.startedAt / kMeshMsUs;
  if (handle.fase) record.fase = faseLavoroName(*handle.fase);
  auto& pending = s_._pendingJobs;
  std::erase_if(pending, [&](const PendingJobRecord& r) { return r.isMesh() && r.jobId != handle.id; });
  const auto held = std::find_if(pending.begin(), pending.end(),
                                 [&](const PendingJobRecord& r) { return r.jobId == handle.id; });
  if (held == pending.end()) {
    pending.push_back(std::move(record));
  } else {
    *held = std::move(record);
  }
  _scriviManiglieSubito();
}

bool DesignScreenAiJobs::_riprendiManigliaMesh(const PendingJobRecord& record) {
  const std::int64_t now = s_._timers().nowMicros();
  const std::optional<FaseLavoro> fase = record.fase ? faseLavoroFromName(*record.fase) : std::nullopt;
  const ManigliaLavoro handle{record.taskId.value_or(record.jobId),
                              fase ? TipoLavoro::meshTesto : TipoLavoro::meshImmagine,
                              record.startedAtMs.value_or(now / kMeshMsUs) * kMeshMsUs,
                              fase,
                              record.label,
                              false};
  if (handle.troppoVecchiaA(now)) {
    _removePersistedPendingJob(record.jobId);
    DesignScreenLayout(s_)._snack(S::current()->t(QStringLiteral("design.ai_mesh_perso")));
    return false;
  }
  const std::shared_ptr<AiMeshJobController> controller = _installaGanciManigliaMesh();
  if (!controller) return false;
  // The controller's resume runs until the task ends; it takes the task at once or not at all.
  startUnawaited(u"ZR Design: ", controller->riprendi(handle));
  const AiMeshJobState& shown = controller->state();
  return shown.status == AiMeshJobStatus::running && shown.idManiglia == handle.id;
}

}  // namespace orv::ui

// The AI mesh bar's flows: a mesh from gallery photos or a human from text runs as the
// application's one mesh job, the stencil camera opens for a 3D scan, and a ready mesh of
// the session goes into the mesh zone.

#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_state_providers.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_workspace.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_session_state.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_snapshot_scheduler.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/services/ai_mesh_job_controller.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/src/widgets/scegli_foto.h"
#include "platform/src/async.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

constexpr int kFotoPerLaScansione = 4;

}  // namespace

ManichinoAiBarInputs ManichinoCraftCanvas::_barraCorpi(const AiMeshJobState& job) {
  const bool umano = job.kind == AiMeshJobKind::human;
  ManichinoAiBarInputs in;
  in.accent = QColor::fromRgba(kManichinoAccent);
  in.items = sessionNotifier_->state().aiItems;
  if (job.status == AiMeshJobStatus::running) {
    in.runningLabel = S::current()->t(umano ? QStringLiteral("design.mannequin_ai_human")
                                            : QStringLiteral("design.mannequin_ai_mesh"));
  }
  in.runningProgress = job.progress;
  in.runningKind = umano ? QStringLiteral("human") : QStringLiteral("scan");
  in.onPlace = [this](const ManichinoAiMeshItem& item, QPointF) { _placeMeshFromAiBar(item); };
  in.onRemove = [this](const QString& id) { sessionNotifier_->removeAiItem(id); };
  in.onScan = [this] { _openMeshScanCamera(); };
  in.onHuman = [this] { startUnawaited(u"[manichino] ", _startHumanMeshGeneration()); };
  return in;
}

QCoro::Task<> ManichinoCraftCanvas::_generateMeshFromGalleryImages() {
  const AliveToken vivo = vivo_.token();
  if (!servizi_.avviaScansione &&
      servizi_.container.read(aiMeshJobProvider).status == AiMeshJobStatus::running)
    co_return;
  const std::vector<PickedFile> foto =
      co_await scegliPiuFoto(servizi_.container, OpzioniFoto{.imageQuality = 95, .maxWidth = 2048});
  if (foto.empty() || !vivo.isAlive()) co_return;
  QList<QByteArray> byte;
  for (const PickedFile& f : foto) {
    if (byte.size() == kFotoPerLaScansione) break;
    QByteArray letti = byteDellaFoto(f);
    if (!letti.isEmpty()) byte.append(std::move(letti));
  }
  if (!vivo.isAlive() || byte.isEmpty()) co_return;
  if (servizi_.avviaScansione) {
    servizi_.avviaScansione(std::move(byte));
  } else {
    startUnawaited(u"[manichino] ", servizi_.container.notifier(aiMeshJobProvider)->runScan(std::move(byte)));
  }
  mostraAvviso(this, S::current()->t(QStringLiteral("design.ai_mesh_background")));
}

QCoro::Task<> ManichinoCraftCanvas::_startHumanMeshGeneration() {
  if (servizi_.avviaUmano) {
    co_await servizi_.avviaUmano();
    co_return;
  }
  const std::shared_ptr<AiMeshJobController> job = servizi_.container.notifier(aiMeshJobProvider);
  if (job->state().status == AiMeshJobStatus::running) co_return;
  co_await job->runHuman();
}

void ManichinoCraftCanvas::_openMeshScanCamera() {
  servizi_.container.notifier(preferredStencilCameraModeProvider)->setState(QStringLiteral("scan3d"));
  servizi_.container.notifier(stencilLiveCameraProvider)->setState(true);
}

void ManichinoCraftCanvas::_placeMeshFromAiBar(const ManichinoAiMeshItem& item) {
  meshUsdzPath_ = item.usdzPath;
  meshGenerating_ = false;
  meshProgress_ = 0;
  activeZone_ = ManichinoMotherZone::mesh;
  ricostruisci();
  sessionNotifier_->placeMeshUsdz(item.usdzPath);
  startUnawaited(u"[manichino] ", apriMagliaInterna(item.usdzPath));
  // The native view takes no mode on this platform: the mesh card hands it to the body view.
  startUnawaited(u"[manichino] ", snapshots_->flush());
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/services/ai_mesh_job_controller.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QStandardPaths>
#include <memory>

#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "platform/src/async.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {
namespace {

AiMeshJobState runningState(AiMeshJobKind kind) {
  AiMeshJobState state;
  state.status = AiMeshJobStatus::running;
  state.kind = kind;
  return state;
}

}  // namespace

AiMeshJobState AiMeshJobState::copyWith(std::optional<AiMeshJobStatus> status, std::optional<double> progress,
                                        std::optional<QString> usdzPath, std::optional<QString> glbPath,
                                        std::optional<AiMeshError> error, std::optional<QString> codice,
                                        std::optional<QString> idManiglia) const {
  AiMeshJobState next = *this;
  if (status) next.status = *status;
  if (progress) next.progress = *progress;
  if (usdzPath) next.usdzPath = std::move(usdzPath);
  if (glbPath) next.glbPath = std::move(glbPath);
  if (error) next.error = *error;
  if (codice) next.codice = std::move(codice);
  if (idManiglia) next.idManiglia = std::move(idManiglia);
  return next;
}

std::pair<QString, StringParams> messaggioEsitoMesh(const AiMeshJobState& state) {
  if (state.status == AiMeshJobStatus::sospeso) return {QStringLiteral("design.ai_mesh_sospeso"), {}};
  if (state.error == AiMeshError::keyMissing) return {QStringLiteral("design.ai_mesh_key_missing"), {}};
  if (state.error == AiMeshError::unauthorized)
    return {QStringLiteral("design.api_error_unauthorized_dash_token"), {}};
  if (state.error == AiMeshError::perso) return {QStringLiteral("design.ai_mesh_perso"), {}};
  if (state.codice && !state.codice->isEmpty())
    return {QStringLiteral("design.ai_mesh_failed_code"), {{QStringLiteral("code"), *state.codice}}};
  return {QStringLiteral("design.ai_mesh_failed"), {}};
}

AiMeshJobController::AiMeshJobController(AiMeshServices services)
    : StateNotifier(AiMeshJobState{}), services_(std::move(services)) {}

std::shared_ptr<AiMeshGenerationService> AiMeshJobController::_servizio() {
  return _nuovoServizio ? _nuovoServizio(services_) : std::make_shared<AiMeshGenerationService>(services_);
}

AiMeshGenerationService::OnManiglia AiMeshJobController::_quandoAperta(int cycle) {
  return [this, cycle](const ManigliaLavoro& handle) {
    if (_ciclo(cycle)) _apri(handle);
  };
}

AiMeshGenerationService::OnProgresso AiMeshJobController::_quandoAvanza(int cycle) {
  return [this, cycle](double fraction) {
    if (_ciclo(cycle)) _progresso(fraction);
  };
}

AiMeshGenerationService::Annullato AiMeshJobController::_annullato(int cycle) {
  return [this, cycle] { return annullato_ || !_ciclo(cycle); };
}

QCoro::Task<> AiMeshJobController::runScan(QList<QByteArray> photos) {
  if (state().status == AiMeshJobStatus::running || photos.isEmpty()) co_return;
  // The cycle keeps the controller, whatever the provider does meanwhile.
  const auto keep = weak_from_this().lock();
  annullato_ = false;
  const int cycle = ++ciclo_;
  setState(runningState(AiMeshJobKind::scan));
  const std::shared_ptr<AiMeshGenerationService> service = _servizio();
  // Named first: g++ 12 mishandles temporaries made inside a co_await expression.
  auto run =
      service->generate(std::move(photos), _quandoAperta(cycle), _quandoAvanza(cycle), _annullato(cycle));
  const std::optional<QString> usdz = co_await std::move(run);
  _pubblica(*service, usdz, cycle);
}

QCoro::Task<> AiMeshJobController::runHuman() {
  if (state().status == AiMeshJobStatus::running) co_return;
  const auto keep = weak_from_this().lock();
  annullato_ = false;
  const int cycle = ++ciclo_;
  setState(runningState(AiMeshJobKind::human));
  const std::shared_ptr<AiMeshGenerationService> service = _servizio();
  auto run = service->generateHuman(_quandoAperta(cycle), _quandoAvanza(cycle), _annullato(cycle));
  const std::optional<QString> usdz = co_await std::move(run);
  _pubblica(*service, usdz, cycle);
}

QCoro::Task<bool> AiMeshJobController::riprendi(std::optional<ManigliaLavoro> handle) {
  if (!handle) handle = maniglia_;
  if (!handle) co_return false;
  if (state().status == AiMeshJobStatus::done) co_return false;
  if (state().status == AiMeshJobStatus::running) {
    // A cancelled or detached cycle of the same task is winding down: the resume runs once it
    // has ended.
    if (annullato_ && state().idManiglia == handle->id) {
      if (!maniglia_) maniglia_ = handle;
      if (maniglia_->id == handle->id) ripresaRimandata_ = true;
    }
    co_return false;
  }
  if (!inCorso_.prendi(handle->id)) {
    if (!maniglia_) {
      maniglia_ = handle;
    } else if (maniglia_->id == handle->id) {
      ripresaRimandata_ = true;
    }
    co_return false;
  }
  const auto keep = weak_from_this().lock();
  maniglia_ = handle;
  annullato_ = false;
  const int cycle = ++ciclo_;
  AiMeshJobState running =
      runningState(handle->tipo == TipoLavoro::meshTesto ? AiMeshJobKind::human : AiMeshJobKind::scan);
  running.idManiglia = handle->id;
  setState(running);
  const std::shared_ptr<AiMeshGenerationService> service = _servizio();
  std::exception_ptr failure;
  try {
    std::optional<QString> usdz;
    if (handle->tipo == TipoLavoro::meshTesto) {
      auto run =
          service->riprendiTesto(*handle, _quandoAperta(cycle), _quandoAvanza(cycle), _annullato(cycle));
      usdz = co_await std::move(run);
    } else {
      auto run = service->riprendiScan(*handle, _quandoAvanza(cycle), _annullato(cycle));
      usdz = co_await std::move(run);
    }
    _pubblica(*service, usdz, cycle);
  } catch (...) {
    failure = std::current_exception();
  }
  // A replaced cycle's id was released by the reset; a later cycle may hold it again.
  if (_ciclo(cycle)) inCorso_.rilascia(handle->id);
  if (failure) std::rethrow_exception(failure);
  co_return true;
}

void AiMeshJobController::_apri(const ManigliaLavoro& handle) {
  maniglia_ = handle;
  (void)inCorso_.prendi(handle.id);
  if (state().status == AiMeshJobStatus::running)
    setState(state().copyWith({}, {}, {}, {}, {}, {}, handle.id));
  if (onManigliaAperta) onManigliaAperta(handle);
}

void AiMeshJobController::_progresso(double fraction) {
  if (state().status == AiMeshJobStatus::running) setState(state().copyWith({}, fraction));
}

bool AiMeshJobController::_verificaAnnullamento() {
  if (!annullato_) return false;
  setState(AiMeshJobState{});
  _riarmaRipresaRimandata();
  return true;
}

void AiMeshJobController::_pubblica(const AiMeshGenerationService& service,
                                    const std::optional<QString>& usdz, int cycle) {
  // What came after a reset owns the state and the ids now.
  if (!_ciclo(cycle)) return;
  std::optional<QString> id;
  if (service.maniglia()) id = service.maniglia()->id;
  if (!id && maniglia_) id = maniglia_->id;
  if (id) inCorso_.rilascia(*id);
  if (_verificaAnnullamento()) return;
  if (usdz) {
    AiMeshJobState done = state().copyWith(AiMeshJobStatus::done, 1.0, usdz, service.glbPath(), {}, {}, id);
    done.glbPath = service.glbPath();
    setState(done);
    return;
  }
  switch (service.errore()) {
    case AiMeshError::sospeso:
      setState(
          state().copyWith(AiMeshJobStatus::sospeso, {}, {}, {}, AiMeshError::sospeso, service.codice(), id));
      return;
    case AiMeshError::cancelled:
      _chiudiManiglia();
      setState(AiMeshJobState{});
      return;
    default:
      _chiudiManiglia();
      setState(state().copyWith(AiMeshJobStatus::failed, {}, {}, {}, service.errore(), service.codice(), id));
  }
}

void AiMeshJobController::_chiudiManiglia() {
  const std::optional<ManigliaLavoro> closed = std::exchange(maniglia_, std::nullopt);
  ripresaRimandata_ = false;
  if (!closed || closed->id.isEmpty()) return;
  inCorso_.rilascia(closed->id);
  if (onManigliaChiusa) onManigliaChiusa(closed->id);
}

void AiMeshJobController::_riarmaRipresaRimandata() {
  if (!ripresaRimandata_) return;
  ripresaRimandata_ = false;
  const std::weak_ptr<StateNotifier<AiMeshJobState>> weak = weak_from_this();
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [weak] {
        const auto held = std::static_pointer_cast<AiMeshJobController>(weak.lock());
        if (!held || !held->haManigliaDaRiprendere() || held->state().status == AiMeshJobStatus::running)
          return;
        startUnawaited(u"ZR Design: ", held->riprendi());
      },
      Qt::QueuedConnection);
}

void AiMeshJobController::reset() {
  ++ciclo_;
  _chiudiManiglia();
  setState(AiMeshJobState{});
}

void AiMeshJobController::annulla() {
  annullato_ = true;
  _chiudiManiglia();
}

void AiMeshJobController::distacca() {
  annullato_ = true;
}

bool AiMeshJobController::haManigliaDaRiprendere() const {
  return maniglia_ && !inCorso_.contiene(maniglia_->id);
}

const Provider<AiMeshServices> aiMeshServicesProvider([](ProviderRef& ref) {
  static QtTimerService timers;
  AiMeshServices services;
  services.api = ref.watch(canvasApiProvider);
  services.timers = &timers;
  const std::shared_ptr<LibraryStores> stores = ref.watch(libraryStoresProvider);
  services.prefs = [weak = std::weak_ptr<LibraryStores>(stores)]() -> TenantPrefs* {
    const std::shared_ptr<LibraryStores> held = weak.lock();
    return held ? &held->tenant() : nullptr;
  };
  services.documentsFolder = []() -> std::optional<std::filesystem::path> {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) return std::nullopt;
    return std::filesystem::path(folder.toStdU16String());
  };
  return services;
});

const NotifierProvider<AiMeshJobController> aiMeshJobProvider([](ProviderRef& ref) {
  return std::make_shared<AiMeshJobController>(ref.watch(aiMeshServicesProvider));
});

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/workspace/shell/workspace_cambio_progetto_controller.h"

#include <qcoro/qcorofuture.h>
#include <QWidget>
#include <filesystem>
#include <system_error>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/unified_hud_state.h"
#include "orv_canvas_ui/src/features/design/workspace/project/canvas_session_teardown.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/workspace_nav_controller.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"

namespace orv::ui {
namespace {

QCoro::Task<Status> flushOf(UnifiedCanvasWorkspaceState* s) {
  const std::shared_ptr<DesignScreenBridge> bridge = s->container.read(designScreenBridgeProvider);
  if (!bridge->flushDraftAutoSave) co_return Status::success();
  QFuture<Status> saved = bridge->flushDraftAutoSave();
  co_return co_await saved;
}

bool draftWritten(UnifiedCanvasWorkspaceState& s, const QString& id) {
  const std::shared_ptr<LibraryStores> stores = s.container.read(libraryStoresProvider);
  std::error_code error;
  return stores && std::filesystem::exists(stores->drafts().draftDirectory(id), error);
}

}  // namespace

CambioProgettoInPosto& WorkspaceCambioProgettoController::switcher() {
  if (s_._cambioProgetto) return *s_._cambioProgetto;
  UnifiedCanvasWorkspaceState* s = &s_;
  const AliveToken alive = s_._aliveToken();
  PassiCambioProgetto passi;
  passi.flush = [s] { return flushOf(s); };
  passi.smonta = [s] {
    const ProgettoMontato prima = s->_progettoMontato.value();
    s->_subtreeMemo.invalidate();
    s->_progettoMontato.setValue(prima.inSmontaggio());
    return prima;
  };
  passi.attendiFrame = [s] { return CambioProgettoInPosto::attendiFineFrame(s->frames(), s->timers()); };
  passi.teardown = [s] { CanvasSessionTeardown::runCambioProgetto(s->container); };
  passi.monta = [s](const RichiestaAperturaProgetto& richiesta) {
    s->_progettoMontato.setValue(s->_progettoMontato.value().applica(richiesta));
    WorkspaceNavController(*s)._closeFullscreenSections();
  };
  passi.rimonta = [s](const ProgettoMontato& prima) {
    const ProgettoMontato now = s->_progettoMontato.value();
    if (prima.vuoto) {
      s->_progettoMontato.setValue(ProgettoMontato{.generazione = now.generazione, .vuoto = true});
      return;
    }
    s->_progettoMontato.setValue(now.applica({.portfolio = prima.portfolio, .bozza = prima.bozza}));
  };
  passi.montato = [alive] { return alive.isAlive(); };
  s_._cambioProgetto = std::make_unique<CambioProgettoInPosto>(std::move(passi));
  return *s_._cambioProgetto;
}

QCoro::Task<EsitoCambioProgetto> WorkspaceCambioProgettoController::_apriProgettoInPosto(
    RichiestaAperturaProgetto richiesta) {
  CambioProgettoInPosto& cambio = switcher();
  if (!cambio.inEsecuzione() && s_._progettoMontato.value().coincideCon(richiesta)) {
    WorkspaceNavController(s_)._closeFullscreenSections();
    co_return EsitoCambioProgetto::giaMontato;
  }
  auto run = corri(std::move(richiesta));
  co_return co_await std::move(run);
}

QCoro::Task<EsitoCambioProgetto> WorkspaceCambioProgettoController::_rimontaInPosto(
    std::optional<QString> bozzaInUso) {
  // The controller is a temporary: past the first suspension only the state is read.
  UnifiedCanvasWorkspaceState* s = &s_;
  const ProgettoMontato mounted = s->_progettoMontato.value();
  if (mounted.vuoto) {
    CanvasSessionTeardown::runCambioProgetto(s->container);
    co_return EsitoCambioProgetto::completato;
  }
  // A new project's draft is on disk only once something was saved into it; one still not
  // there after the save holds nothing, and comes back as the new project it is instead of
  // as a draft that cannot be read.
  if (bozzaInUso && bozzaInUso != mounted.bozza && !draftWritten(*s, *bozzaInUso)) {
    const AliveToken alive = s->_aliveToken();
    auto flush = flushOf(s);
    const Status saved = co_await std::move(flush);
    if (!alive.isAlive()) co_return EsitoCambioProgetto::smontato;
    // Another project was mounted meanwhile: this one is no longer there to come back.
    if (s->_progettoMontato.value().generazione != mounted.generazione)
      co_return EsitoCambioProgetto::giaInCorso;
    if (saved.ok() && !draftWritten(*s, *bozzaInUso)) bozzaInUso.reset();
  }
  auto run = WorkspaceCambioProgettoController(*s).corri({.portfolio = mounted.portfolio,
                                                          .bozza = bozzaInUso ? bozzaInUso : mounted.bozza,
                                                          .stile = mounted.stile,
                                                          .varianti = mounted.varianti});
  co_return co_await std::move(run);
}

QCoro::Task<EsitoCambioProgetto> WorkspaceCambioProgettoController::corri(
    RichiestaAperturaProgetto richiesta) {
  CambioProgettoInPosto& cambio = switcher();
  UnifiedCanvasWorkspaceState* s = &s_;
  const AliveToken alive = s_._aliveToken();
  auto run = cambio.esegui(std::move(richiesta));
  const EsitoCambioProgetto esito = co_await std::move(run);
  if (alive.isAlive() && esito == EsitoCambioProgetto::completato) {
    const double height = s->widget ? s->widget->height() : 0.0;
    s->container.notifier(unifiedHudProvider)->setOrbPosition(QPointF(28, 0.42 * height));
    WorkspaceNavController::dopoDueFrame(
        *s, [s] { WorkspaceNavController(*s)._flyToSection(WorkspaceMegaSection::editor); });
  }
  co_return esito;
}

}  // namespace orv::ui

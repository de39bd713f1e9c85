#include "orv_canvas_ui/src/features/design/workspace/shell/workspace_nav_controller.h"

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_state_providers.h"

namespace orv::ui {

bool WorkspaceNavController::isCanvasSection(WorkspaceMegaSection section) {
  switch (section) {
    case WorkspaceMegaSection::editor:
    case WorkspaceMegaSection::stencil:
    case WorkspaceMegaSection::genera:
    case WorkspaceMegaSection::testo:
    case WorkspaceMegaSection::simulazione:
      return true;
    default:
      return false;
  }
}

void WorkspaceNavController::dopoDueFrame(UnifiedCanvasWorkspaceState& state, std::function<void()> step) {
  UnifiedCanvasWorkspaceState* s = &state;
  state.frames().addPostFrameCallback([s, alive = state._aliveToken(), step = std::move(step)] {
    if (!alive.isAlive()) return;
    s->frames().addPostFrameCallback([alive, step] {
      if (alive.isAlive()) step();
    });
    s->frames().scheduleFrame();
  });
  state.frames().scheduleFrame();
}

void WorkspaceNavController::closeOverlays() {
  s_._scuolaOpen = false;
  s_._manichinoOpen = false;
  s_._portfolioOpen = false;
  s_._fotoInstagramOpen = false;
}

void WorkspaceNavController::_flyToSection(WorkspaceMegaSection section) {
  if (section != WorkspaceMegaSection::portfolio && _montaEditorSeManca(section)) return;
  const auto sections = s_.container.notifier(workspaceSectionProvider);
  if (section == WorkspaceMegaSection::scuola || section == WorkspaceMegaSection::manichino ||
      section == WorkspaceMegaSection::fotoInstagram) {
    closeOverlays();
    s_._scuolaOpen = section == WorkspaceMegaSection::scuola;
    s_._manichinoOpen = section == WorkspaceMegaSection::manichino;
    s_._fotoInstagramOpen = section == WorkspaceMegaSection::fotoInstagram;
    s_.setState();
    sections->select(section);
    sections->hideNav();
    return;
  }
  if (section == WorkspaceMegaSection::portfolio) {
    sections->hideNav();
    closeOverlays();
    s_.setState();
    sections->select(section);
    _openPortfolioOverlay();
    return;
  }
  closeOverlays();
  s_.setState();
  const WorkspaceMegaSection target = isCanvasSection(section) ? WorkspaceMegaSection::editor : section;
  const std::shared_ptr<DesignScreenBridge> bridge = s_.container.read(designScreenBridgeProvider);
  const QSizeF size = bridge->zoneCanvasSize;
  // The editor has not laid out yet: no flight, and the section stays as it was.
  if (size.width() <= 0 && size.height() <= 0) return;
  if (bridge->panViewportToScenePoint)
    bridge->panViewportToScenePoint(WorkspaceSectionNotifier::sceneCenter(target, size), std::nullopt);
  if (isCanvasSection(target) && bridge->activateMotherZoneSheet) bridge->activateMotherZoneSheet(target);
  sections->select(target);
  sections->hideNav();
}

void WorkspaceNavController::_closeFullscreenSections() {
  const bool empty = s_._progettoMontato.value().vuoto;
  const bool other = s_._scuolaOpen || s_._manichinoOpen || s_._fotoInstagramOpen;
  if (!s_._portfolioOpen && !other) return;
  const auto sections = s_.container.notifier(workspaceSectionProvider);
  if (!empty || other) {
    // Never an empty canvas: with nothing mounted the portfolio opens instead.
    s_._portfolioOpen = empty;
    s_._scuolaOpen = false;
    s_._manichinoOpen = false;
    s_._fotoInstagramOpen = false;
    s_.setState();
    sections->select(empty ? WorkspaceMegaSection::portfolio : WorkspaceMegaSection::editor);
    return;
  }
  sections->select(WorkspaceMegaSection::portfolio);
}

bool WorkspaceNavController::_montaEditorSeManca(WorkspaceMegaSection section) {
  if (!s_._progettoMontato.value().vuoto) return false;
  s_._progettoMontato.setValue(s_._progettoMontato.value().applica({}));
  UnifiedCanvasWorkspaceState* s = &s_;
  // Two frames: the new editor lays out and publishes its zone size before the flight.
  dopoDueFrame(s_, [s, section] { WorkspaceNavController(*s)._flyToSection(section); });
  return true;
}

void WorkspaceNavController::_openPortfolioOverlay() {
  if (!s_._mounted()) return;
  s_._portfolioOpen = true;
  s_.setState();
}

void WorkspaceNavController::_closeStencilLiveCamera() {
  chiudiFotocamera(*s_.container.notifier(stencilLiveCameraProvider),
                   *s_.container.notifier(fotocameraTornaAllOspiteProvider));
}

bool WorkspaceNavController::_handleCanvasBack() {
  if (s_._editorSettingsOpen || s_._generalSettingsOpen) {
    s_._editorSettingsOpen = false;
    s_._generalSettingsOpen = false;
    s_.setState();
    return true;
  }
  if (s_.container.read(stencilLiveCameraProvider)) {
    _closeStencilLiveCamera();
    return true;
  }
  const bool other = s_._scuolaOpen || s_._manichinoOpen || s_._fotoInstagramOpen;
  if (s_._partitoDalPortfolio()) {
    if (s_._portfolioOpen && !other) return false;
    _flyToSection(WorkspaceMegaSection::portfolio);
    return true;
  }
  if (!s_.fullscreenOpen()) return false;
  _closeFullscreenSections();
  return true;
}

}  // namespace orv::ui

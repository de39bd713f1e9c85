#include "orv_canvas_ui/src/features/design/workspace/workspace_stack_layer.h"

namespace orv::ui {

bool workspaceLayerShown(WorkspaceStackLayer layer, const WorkspaceStackFlags& f) {
  const bool full = f.fullscreenOpen();
  const bool chrome = !full && !f.liveCameraOpen;
  switch (layer) {
    case WorkspaceStackLayer::editor:
      return true;
    case WorkspaceStackLayer::toolHud:
      return !full;
    case WorkspaceStackLayer::manichinoOverlay:
      return f.manichinoOpen;
    case WorkspaceStackLayer::scuolaOverlay:
      return f.scuolaOpen;
    case WorkspaceStackLayer::fotoInstagramWorkspace:
      return f.fotoInstagramOpen;
    case WorkspaceStackLayer::liveCamera:
      return f.liveCameraOpen;
    // The pucks stay over the mannequin: it is drawn on too.
    case WorkspaceStackLayer::colorPucks:
    case WorkspaceStackLayer::brushPucks:
      return !f.portfolioOpen && !f.scuolaOpen && !f.fotoInstagramOpen && !f.liveCameraOpen;
    // The strip and the wait pill show what they have, and nothing without it.
    case WorkspaceStackLayer::aiResultsStrip:
    case WorkspaceStackLayer::aiWaitPill:
    case WorkspaceStackLayer::canvasToolOverlay:
    case WorkspaceStackLayer::leftToolbar:
    case WorkspaceStackLayer::simulationHud:
    case WorkspaceStackLayer::sideToolbar:
    case WorkspaceStackLayer::generaPanel:
      return chrome;
    case WorkspaceStackLayer::editorSettingsPopup:
      return f.editorSettingsOpen && !full;
    case WorkspaceStackLayer::generalSettingsPopup:
      return f.generalSettingsOpen && !full;
    case WorkspaceStackLayer::portfolio:
      return f.portfolioOpen;
  }
  return false;
}

QString workspaceLayerName(WorkspaceStackLayer layer) {
  static const char* const names[] = {
      "editor",       "tool-hud",     "manichino",    "scuola",          "foto-instagram",   "live-camera",
      "canvas-tools", "color-pucks",  "brush-pucks",  "left-toolbar",    "simulation-hud",   "ai-strip",
      "ai-wait-pill", "side-toolbar", "genera-panel", "editor-settings", "general-settings", "portfolio",
  };
  return QStringLiteral("workspace-layer-") + QLatin1String(names[static_cast<int>(layer)]);
}

}  // namespace orv::ui

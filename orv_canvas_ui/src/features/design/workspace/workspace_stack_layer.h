#pragma once

// The layers of the workspace stack, bottom to top, and when each is shown.

#include <QString>
#include <array>

namespace orv::ui {

enum class WorkspaceStackLayer {
  editor,
  toolHud,
  manichinoOverlay,
  scuolaOverlay,
  fotoInstagramWorkspace,
  liveCamera,
  canvasToolOverlay,
  colorPucks,
  brushPucks,
  leftToolbar,
  simulationHud,
  aiResultsStrip,
  aiWaitPill,
  sideToolbar,
  generaPanel,
  editorSettingsPopup,
  generalSettingsPopup,
  portfolio,
};

inline constexpr std::array<WorkspaceStackLayer, 18> kWorkspaceStackLayers{
    WorkspaceStackLayer::editor,
    WorkspaceStackLayer::toolHud,
    WorkspaceStackLayer::manichinoOverlay,
    WorkspaceStackLayer::scuolaOverlay,
    WorkspaceStackLayer::fotoInstagramWorkspace,
    WorkspaceStackLayer::liveCamera,
    WorkspaceStackLayer::canvasToolOverlay,
    WorkspaceStackLayer::colorPucks,
    WorkspaceStackLayer::brushPucks,
    WorkspaceStackLayer::leftToolbar,
    WorkspaceStackLayer::simulationHud,
    WorkspaceStackLayer::aiResultsStrip,
    WorkspaceStackLayer::aiWaitPill,
    WorkspaceStackLayer::sideToolbar,
    WorkspaceStackLayer::generaPanel,
    WorkspaceStackLayer::editorSettingsPopup,
    WorkspaceStackLayer::generalSettingsPopup,
    WorkspaceStackLayer::portfolio,
};

// What the stack's visibility depends on.
struct WorkspaceStackFlags {
  bool scuolaOpen = false;
  bool manichinoOpen = false;
  bool portfolioOpen = false;
  bool fotoInstagramOpen = false;
  bool editorSettingsOpen = false;
  bool generalSettingsOpen = false;
  bool liveCameraOpen = false;

  bool fullscreenOpen() const { return scuolaOpen || manichinoOpen || portfolioOpen || fotoInstagramOpen; }
};

bool workspaceLayerShown(WorkspaceStackLayer layer, const WorkspaceStackFlags& flags);
// The layer's objectName in the stack, e.g. "workspace-layer-portfolio".
QString workspaceLayerName(WorkspaceStackLayer layer);

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/workspace/shell/workspace_genera_layer.h"

#include <QResizeEvent>

#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/workspace_section_state.h"

namespace orv::ui {
namespace {
// Clear of the top bar and of the side toolbar at the right edge.
constexpr int kTop = 64;
constexpr int kRightMargin = 84;
}  // namespace

WorkspaceGeneraLayer::WorkspaceGeneraLayer(ProviderContainer& container, QWidget* parent)
    : WorkspaceChromeLayer(parent), container_(container) {
  const auto resync = [this](const auto&) { sync(); };
  watches_.push_back(container_.watch(workspaceSectionProvider, resync));
  watches_.push_back(container_.watch(designScreenBridgeProvider, resync));
  sync();
}

WorkspaceGeneraLayer::~WorkspaceGeneraLayer() {
  watches_.clear();
}

void WorkspaceGeneraLayer::sync() {
  if (container_.isDisposed()) return;
  const std::shared_ptr<DesignScreenBridge> bridge = container_.read(designScreenBridgeProvider);
  const bool section = container_.read(workspaceSectionProvider).active == WorkspaceMegaSection::genera;
  const bool sameEditor = builtOn_.lock() == bridge && bridge->haPossessore() &&
                          !builtFor_.owner_before(bridge->bridgeOwner) &&
                          !bridge->bridgeOwner.owner_before(builtFor_);
  if (panel_ && !sameEditor) {
    delete panel_;
    panel_ = nullptr;
  }
  if (!panel_ && section && bridge->buildGeneraChromePanel && bridge->haPossessore()) {
    panel_ = bridge->buildGeneraChromePanel(this);
    builtOn_ = bridge;
    builtFor_ = bridge->bridgeOwner;
  }
  if (panel_) {
    panel_->setVisible(section);
    place();
  }
  updateHitRegion();
}

void WorkspaceGeneraLayer::place() {
  if (!panel_) return;
  panel_->setFixedWidth(kGeneraPanelWidth);
  panel_->adjustSize();
  panel_->move(std::max(0, width() - kGeneraPanelWidth - kRightMargin), kTop);
  updateHitRegion();
}

void WorkspaceGeneraLayer::resizeEvent(QResizeEvent* event) {
  WorkspaceChromeLayer::resizeEvent(event);
  place();
}

}  // namespace orv::ui

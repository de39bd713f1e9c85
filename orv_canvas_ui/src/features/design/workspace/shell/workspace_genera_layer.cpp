#include "orv_canvas_ui/src/features/design/workspace/shell/workspace_genera_layer.h"

#include <QResizeEvent>

#include <QPushButton>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/features/design/workspace/genera/genera_panel_aperto.h"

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
  watches_.push_back(container_.watch(generaPanelApertoProvider, resync));
  close_ = new QPushButton(QStringLiteral("\u2715"), this);
  close_->setObjectName(QStringLiteral("genera-chiudi"));
  close_->setFixedSize(26, 26);
  close_->setCursor(Qt::PointingHandCursor);
  close_->setStyleSheet(
      QStringLiteral("QPushButton { border: none; border-radius: 13px; background: #E5E7EB; }"));
  close_->hide();
  connect(close_, &QPushButton::clicked, this, [this] {
    if (!container_.isDisposed()) container_.notifier(generaPanelApertoProvider)->setState(false);
  });
  sync();
}

WorkspaceGeneraLayer::~WorkspaceGeneraLayer() {
  watches_.clear();
}

void WorkspaceGeneraLayer::sync() {
  if (container_.isDisposed()) return;
  const std::shared_ptr<DesignScreenBridge> bridge = container_.read(designScreenBridgeProvider);
  const bool opened = container_.notifier(generaPanelApertoProvider)->state();
  const bool section =
      opened || container_.read(workspaceSectionProvider).active == WorkspaceMegaSection::genera;
  const bool sameEditor =
      builtOn_.lock() == bridge && bridge->haPossessore() && bridge->possedutoDa(builtFor_);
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
  close_->setVisible(panel_ && opened);
  close_->raise();
  updateHitRegion();
}

void WorkspaceGeneraLayer::place() {
  if (!panel_) return;
  panel_->setFixedWidth(kGeneraPanelWidth);
  panel_->adjustSize();
  panel_->move(std::max(0, width() - kGeneraPanelWidth - kRightMargin), kTop);
  close_->move(panel_->x() + kGeneraPanelWidth - close_->width() - 6, kTop + 6);
  updateHitRegion();
}

void WorkspaceGeneraLayer::resizeEvent(QResizeEvent* event) {
  WorkspaceChromeLayer::resizeEvent(event);
  place();
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/workspace/simulation/unified_simulation_hud.h"

#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/widgets/retire_widget.h"

namespace orv::ui {
namespace {

constexpr int kLeft = 14;
constexpr int kBottom = 24;
constexpr int kMaxWidth = 220;

}  // namespace

UnifiedSimulationHud::UnifiedSimulationHud(ProviderContainer& container, QWidget* parent)
    : WorkspaceChromeLayer(parent), container_(container), watch_(container, [this] { rebuild(); }) {
  sectionWatch_ =
      container_.watch(workspaceSectionProvider, [this](const WorkspaceSectionState&) { rebuild(); });
  rebuild();
}

UnifiedSimulationHud::~UnifiedSimulationHud() = default;

void UnifiedSimulationHud::rebuild() {
  // The card may be the one whose tap led here: it goes once the tap is over.
  retireWidget(card_);
  card_.clear();
  const std::shared_ptr<DesignScreenBridge> bridge = container_.read(designScreenBridgeProvider);
  const bool editor = container_.read(workspaceSectionProvider).active == WorkspaceMegaSection::editor;
  if (!bridge || !editor || !bridge->simulationMode || !bridge->lastStrokeAnalysis ||
      !bridge->canOpenLastStrokeAnalysis) {
    updateHitRegion();
    return;
  }
  auto* card = new SimulationRaisedCard(6, 0.96, 1.3, this);
  card->setObjectName(QStringLiteral("sim_hud_card"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(10, 10, 10 + 3, 8 + 3);
  std::weak_ptr<DesignScreenBridge> weak = bridge;
  column->addWidget(new SimulationStrokeCard(
      *bridge->lastStrokeAnalysis,
      [weak] {
        const auto now = weak.lock();
        if (now && now->openLastStrokeAnalysis) now->openLastStrokeAnalysis();
      },
      false, card));
  card_ = card;
  place();
  card->show();
  updateHitRegion();
}

void UnifiedSimulationHud::place() {
  if (!card_) return;
  card_->setMaximumWidth(kMaxWidth);
  card_->adjustSize();
  card_->move(kLeft, height() - kBottom - card_->height());
}

void UnifiedSimulationHud::resizeEvent(QResizeEvent* event) {
  WorkspaceChromeLayer::resizeEvent(event);
  place();
  updateHitRegion();
}

}  // namespace orv::ui

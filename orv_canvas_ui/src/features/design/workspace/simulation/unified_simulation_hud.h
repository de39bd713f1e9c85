#pragma once

// The floating card at the lower left of the editor section with the last machine stroke's
// grade, shown while the machine simulation is on, a stroke has been scored and the
// editor's information display is on.

#include <QPointer>

#include "orv_canvas_ui/src/features/design/workspace/kit/workspace_chrome_layer.h"
#include "orv_canvas_ui/src/features/design/workspace/simulation/simulation_stroke_card.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

class UnifiedSimulationHud final : public WorkspaceChromeLayer {
  Q_OBJECT
 public:
  explicit UnifiedSimulationHud(ProviderContainer& container, QWidget* parent = nullptr);
  ~UnifiedSimulationHud() override;

  // The card, or none while the body is empty.
  QWidget* card() const { return card_; }
  void rebuild();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place();
  ProviderContainer& container_;
  QPointer<QWidget> card_;
  SimulationRevisionWatch watch_;
  ProviderSubscription sectionWatch_;
};

}  // namespace orv::ui

#pragma once

// The panel of the side toolbar's simulation tool: the simulation and blowout switches, the
// button that starts and stops a recorded practice session, and the last stroke's card.

#include <QColor>
#include <QWidget>

#include "orv_canvas_ui/src/features/design/workspace/simulation/simulation_stroke_card.h"
#include "platform/src/base/widget_key.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

class UnifiedSimulationToolPanel final : public QWidget {
  Q_OBJECT
 public:
  // Inside a movable popup the panel stands bare, without its title and frame.
  UnifiedSimulationToolPanel(ProviderContainer& container, QColor accent, bool insideMovablePopup,
                             QWidget* parent = nullptr);
  ~UnifiedSimulationToolPanel() override;

  void rebuild();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  ProviderContainer& container_;
  QColor accent_;
  bool insideMovablePopup_;
  QWidget* body_ = nullptr;
  bool stale_ = false;
  SimulationRevisionWatch watch_;
};

// Opens the panel in a movable popup beside the anchor, or closes it when open.
bool apriChiudiPannelloSimulazione(ProviderContainer& container, const WidgetKey* anchor,
                                   QWidget* fallbackHost);

}  // namespace orv::ui

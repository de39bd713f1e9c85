#pragma once

// The loading bar of AI jobs: a tile for each running, paused or failed job with its kind,
// what it says of itself, its bar, its state and its seconds, then,
// when results are ready, a row of ready tiles. A ready tile is placed by a tap (at the
// middle of the canvas on screen) or by dragging it and letting go where it should go; its
// × dismisses it, as does a running tile's.

#include <QPointF>
#include <QWidget>
#include <functional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/bridge/ai_job_bridge_item.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {

struct AiLoadingBarInputs {
  quint32 colore = 0xFF2196F3;
  QString icona;
  std::vector<AiJobBridgeItem> inCorso;
  std::vector<AiJobBridgeItem> pronti;
  int larghezza = 400;
  std::function<void(const AiJobBridgeItem&)> onDismiss;
  // The item and the point on screen it goes to.
  std::function<void(const AiJobBridgeItem&, QPointF)> onPlace;
  // Where a tap places a ready tile, on screen; none leaves a tap unanswered.
  std::function<std::optional<QPointF>()> puntoDelTocco;
  // Counts the running tiles' seconds; without it they show the seconds at their making.
  TimerService* timers = nullptr;
};

class AiLoadingBar final : public QWidget {
  Q_OBJECT
 public:
  explicit AiLoadingBar(AiLoadingBarInputs inputs, QWidget* parent = nullptr);
};

}  // namespace orv::ui

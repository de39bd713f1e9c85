#pragma once

// The two full-size workspace layers holding the ink pucks on the canvas, one for brush
// pucks and one for colour pucks: a puck per published record, kept by its id, moved with
// every view change; pointers go through everywhere but on the pucks.

#include <QString>
#include <map>
#include <memory>

#include "orv_canvas_ui/src/features/design/viewport/viewport_session.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/workspace_chrome_layer.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

class InkPuckOnCanvas;

class FloatingInkPuckOverlay : public WorkspaceChromeLayer {
  Q_OBJECT
 public:
  enum class Kind { brush, color };

  FloatingInkPuckOverlay(Kind kind, ProviderContainer& container, TimerService& timers,
                         QWidget* parent = nullptr);
  ~FloatingInkPuckOverlay() override;

  InkPuckOnCanvas* puck(const QString& id) const;
  int pucksBuilt() const { return pucksBuilt_; }

  void rebuild();
  void relayout();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  Kind kind_;
  ProviderContainer& container_;
  TimerService& timers_;
  std::map<QString, InkPuckOnCanvas*> pucks_;
  int pucksBuilt_ = 0;
  std::shared_ptr<ValueNotifier<ViewMatrix>> watchedViewport_;
  ListenerSubscription viewportWatch_;
  std::vector<ProviderSubscription> watches_;
};

}  // namespace orv::ui

#pragma once

// The side toolbar's colour button: a colour puck's face in the ink colour, raised while
// pucks are out on the canvas. A tap opens the colour; held 220 ms it drags a new puck out.
// Only while pucks are out is a double tap told apart, and then it clears them instead of
// tapping: a lone tap waits out the double-tap window first.

#include <QPointF>
#include <functional>

#include "orv_canvas_ui/src/features/design/workspace/kit/toolbar_button.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {

class _SideColorButton : public ToolbarButton {
  Q_OBJECT
 public:
  struct Inputs {
    quint32 color = 0xFF000000;
    bool hasPucks = false;
    std::function<void()> onTap;
    // The centre of the dragged face where it was let go, in the window, and the colour.
    std::function<void(QPointF screenPoint, quint32 color)> onDrop;
    std::function<void()> onDoubleTap;
  };

  _SideColorButton(TimerService& timers, QString tooltip, QWidget* parent = nullptr);

  void setInputs(Inputs inputs);
  const Inputs& inputs() const { return in_; }
  // A first tap waits to learn whether a second one follows.
  bool waitingForSecondTap() const { return secondTap_.isActive(); }

 private:
  void tapped();

  TimerService& timers_;
  Inputs in_;
  TimerHandle secondTap_;
};

}  // namespace orv::ui

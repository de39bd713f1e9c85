#pragma once

// One line of text that reads itself again from its source every second: the project's
// memory in words.

#include <QLabel>
#include <functional>

#include "platform/src/base/timer_service.h"

namespace orv::ui {

class DesignRigaMemoria final : public QLabel {
  Q_OBJECT
 public:
  DesignRigaMemoria(std::function<QString()> text, TimerService& timers, QWidget* parent = nullptr);
  void refresh();

 private:
  std::function<QString()> text_;
  TimerHandle timer_;
};

}  // namespace orv::ui

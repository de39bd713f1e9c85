#pragma once

// Working state of the undo history panel and its fast rewind.

#include <cstdint>
#include <optional>

#include "orv_canvas_ui/src/features/design/state/stato_pannello.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {

class StatoCronologia : public ContatoreCambi {
 public:
  bool aperta = false;
  TimerHandle timerVeloce;
  bool veloceInCorso = false;
  // When the number of kept history steps was last adjusted (microseconds).
  std::optional<std::int64_t> ultimoAdattamentoPassi;

  // Cancels the fast-rewind timer; the running flag is the caller's.
  void fermaVeloce() { timerVeloce.cancel(); }
  void dispose() {
    fermaVeloce();
    disposeContatore();
  }
};

}  // namespace orv::ui

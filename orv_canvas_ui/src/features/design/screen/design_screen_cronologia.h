#pragma once

// The history's fast rewind as the pointer cluster drives it: a two-finger hold arms it,
// any other finger count or the last lift stops it.

#include "orv_canvas_ui/src/features/design/design_screen_state.h"

namespace orv::ui {

class DesignScreenCronologia {
 public:
  explicit DesignScreenCronologia(DesignScreenState& state) : s_(state) {}

  // The hold-to-rewind is not in yet: arming starts nothing.
  void _armaIndietroVeloce() {}
  // Stops the rewind; whether it was running.
  bool _fermaIndietroVeloce(bool /*nessunPuntatore*/) {
    const bool running = s_._statoCronologia.veloceInCorso;
    s_._statoCronologia.fermaVeloce();
    s_._statoCronologia.veloceInCorso = false;
    return running;
  }

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui

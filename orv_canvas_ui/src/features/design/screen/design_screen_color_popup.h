#pragma once

// The colour popup of the editor. The popup itself comes with the colour panels; until then
// it never opens.

#include "orv_canvas_ui/src/features/design/design_screen_state.h"

namespace orv::ui {

class DesignScreenColorPopup {
 public:
  explicit DesignScreenColorPopup(DesignScreenState& state) : s_(state) {}

  // Opens the colour popup on its colour disc.
  void _openColorDisc() {}

 private:
  [[maybe_unused]] DesignScreenState& s_;
};

}  // namespace orv::ui

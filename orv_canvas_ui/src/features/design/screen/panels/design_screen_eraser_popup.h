#pragma once

// The eraser's settings as the editor changes them from outside its popup.

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

class DesignScreenEraserPopup {
 public:
  explicit DesignScreenEraserPopup(DesignScreenState& state) : s_(state) {}

  // A hard or soft eraser from now on, kept with the eraser's preferences.
  void _setEraserHard(bool hard);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui

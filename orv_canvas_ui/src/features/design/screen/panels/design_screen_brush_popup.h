#pragma once

// The brush popup of the editor. The popup itself comes with the brush panels; until then
// it never opens.

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

class DesignScreenBrushPopup {
 public:
  explicit DesignScreenBrushPopup(DesignScreenState& state) : s_(state) {}

  bool _brushPopupOpen() const { return false; }
  // Opens the popup when it is closed, closes it when open.
  void _toggleBrushPopup() {}

 private:
  [[maybe_unused]] DesignScreenState& s_;
};

}  // namespace orv::ui

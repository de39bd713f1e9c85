#pragma once

// The rich settings of the text being edited as the text panel sets them: line height and
// outline width as bursts of one property, the drawn line as one step, and the sheet's
// pixels per millimetre the panel shows lengths in.

#include <functional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

struct DesignScreenBridge;

class DesignScreenTestoRicco {
 public:
  explicit DesignScreenTestoRicco(DesignScreenState& state) : s_(state) {}

  // Each setter acts only while a text is edited, then runs `dopo`.
  void _collegaTestoRicco(DesignScreenBridge& bridge, std::function<void()> dopo);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui

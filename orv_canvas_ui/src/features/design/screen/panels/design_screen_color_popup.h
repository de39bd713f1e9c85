#pragma once

// The colour popup of the editor: the colour disc beside the colour button, every change
// becoming the pen colour at once (and the machine's, while machine ink is in use).

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

class DesignScreenColorPopup {
 public:
  explicit DesignScreenColorPopup(DesignScreenState& state) : s_(state) {}

  // Opens the colour popup on its colour disc, or closes it when open.
  void _openColorDisc();
  // The popup editing one colour puck.
  void _openColorDiscForPuck(const QString& puckId);
  // A colour chosen in the popup.
  void _applyPopupColor(quint32 argb);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui

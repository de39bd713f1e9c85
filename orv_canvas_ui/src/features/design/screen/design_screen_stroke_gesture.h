#pragma once

// The editor's stroke gesture rules over the screen state.

#include "orv_canvas_ui/src/features/design/design_screen_state.h"

namespace orv::ui {

class DesignScreenStrokeGesture {
 public:
  explicit DesignScreenStrokeGesture(DesignScreenState& state) : s_(state) {}

  // The tool lays pen ink: pen or symmetry.
  bool _toolUsesPenInk() const {
    const DrawTool tool = s_._toolSession().value().tool;
    return tool == DrawTool::pen || tool == DrawTool::symmetry;
  }

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui

#pragma once

// The editor's stroke gesture rules over the screen state.

#include <QSizeF>
#include <algorithm>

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

  // The device tier from the window's logical size: premium for a pen on a screen whose
  // shorter side is at least 600, else tablet from 720, else phone.
  void _refreshExportTier(QSizeF screenSize) {
    const double side = std::min(screenSize.width(), screenSize.height());
    if (s_._stylusSeen && side >= 600) {
      s_._deviceExportTier = DeviceExportTier::premium;
    } else if (side >= 720) {
      s_._deviceExportTier = DeviceExportTier::tablet;
    } else {
      s_._deviceExportTier = DeviceExportTier::phone;
    }
  }

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui

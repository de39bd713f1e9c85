#pragma once

// What the tool sidebars beside the sheet show and do: the pen's size and opacity, the
// eraser's size and hardness, the machine's voltage and the measure line's width.

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/widgets/design_tool_sidebar.h"

class QWidget;

namespace orv::ui {

class DesignScreenToolSidebars {
 public:
  explicit DesignScreenToolSidebars(DesignScreenState& state) : s_(state) {}

  // For a tool that lays pen ink: the needle width while the pen uses the machine sampler,
  // else the brush width in millimetres; the pen opacity under it; the colour dot.
  DesignToolSidebarParams penSidebar() const;
  // The eraser's width and its hard/soft switch.
  DesignToolSidebarParams eraserSidebar() const;
  // The machine voltage; its dot opens the voltage panel over `host`.
  DesignToolSidebarParams machineSidebar(QWidget* host) const;
  // The measure line's width, 1..16 over the slider.
  DesignToolSidebarParams measureSidebar() const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui

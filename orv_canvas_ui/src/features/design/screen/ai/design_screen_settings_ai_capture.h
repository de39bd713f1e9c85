#pragma once

// What the editor can hand to the AI tools of the settings panels.

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

class DesignScreenSettingsAiCapture {
 public:
  explicit DesignScreenSettingsAiCapture(DesignScreenState& state) : s_(state) {}

  // A selected image with pixels; or an active layer with strokes, machine strokes, texts
  // or images together with a selected area in object select, a closed contour of at least
  // 3 points while drawing a contour, or content bounds of its own.
  bool _hasToolSelectionTarget() const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui

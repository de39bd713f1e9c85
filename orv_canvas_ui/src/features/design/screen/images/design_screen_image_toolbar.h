#pragma once

// The selected image's blend mode and the chips that set it.

#include <QString>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/surface/image_blend_mode.h"

class QToolButton;
class QWidget;

namespace orv::ui {

class DesignScreenImageToolbar {
 public:
  explicit DesignScreenImageToolbar(DesignScreenState& state) : s_(state) {}

  // No step is recorded; nothing without a selected image.
  void _setBlendMode(ImageBlendMode mode);
  // A chip highlighted when `mode` is the image's current mode; a tap sets it.
  QToolButton* _blendChip(const QString& label, ImageBlendMode mode, ImageBlendMode current, QWidget* parent);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui

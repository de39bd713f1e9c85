#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_toolbar.h"

#include <QToolButton>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/widgets/design_layer_tile.h"

namespace orv::ui {

void DesignScreenImageToolbar::_setBlendMode(ImageBlendMode mode) {
  const ImageElementPtr image = DesignScreenImageHelpers(s_)._selectedImage();
  if (!image) return;
  DesignScreenCommandHost(s_).mutate([&] { image->blendMode = mode; });
}

QToolButton* DesignScreenImageToolbar::_blendChip(const QString& label, ImageBlendMode mode,
                                                  ImageBlendMode current, QWidget* parent) {
  DesignScreenState* state = &s_;
  return makeBlendChip(
      label, mode, current,
      [state, alive = s_._aliveToken()](ImageBlendMode chosen) {
        if (alive.isAlive()) DesignScreenImageToolbar(*state)._setBlendMode(chosen);
      },
      parent);
}

}  // namespace orv::ui

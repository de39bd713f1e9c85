#pragma once

// The design at its true size for the stencil studio's tools: which picture the selection
// refers to and how large it is in centimetres, and a finished stencil put on the stencil
// sheet at a size in centimetres.

#include <qcoro/qcorotask.h>

#include <QImage>
#include <QSizeF>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"

namespace orv::ui {

class DesignScreenStencilSuMisura {
 public:
  explicit DesignScreenStencilSuMisura(DesignScreenState& state) : s_(state) {}

  // The image the selection refers to, flipped as it shows (its rotation is left out), and
  // its size: the flattened limb's when it has one, else its shown size on the active
  // sheet's scale. None without an image with pixels or a sheet scale.
  QCoro::Task<std::optional<StencilToSizeSource>> _stencilSuMisuraSorgente(bool dallaFoto = false);
  // Shows the stencil section and adds the picture to its sheet at that size.
  void _stencilSuMisuraNelFoglio(const QImage& image, QSizeF cm);

 private:
  DesignScreenState& s_;
};

// The image with its flips applied; the same pixels when it is not flipped.
QImage conIRibaltamenti(const QImage& image, bool flipX, bool flipY);

}  // namespace orv::ui

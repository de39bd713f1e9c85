#pragma once

// The design at its true size for the stencil studio's tools: which picture the selection
// refers to and how large it is in centimetres, and a finished stencil put on the stencil
// sheet at a size in centimetres.

#include <qcoro/qcorotask.h>

#include <QImage>
#include <QSizeF>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"

namespace orv::ui {

class DesignScreenStencilSuMisura {
 public:
  explicit DesignScreenStencilSuMisura(DesignScreenState& state) : s_(state) {}

  // The image the selection refers to, flipped as it shows (its rotation is left out), and
  // its size: the flattened limb's when it has one, else its shown size on the active
  // sheet's scale. None without an image with pixels or a sheet scale.
  // With `dallaFoto`, the photo whose stencil versions hold that image, when there is one.
  QCoro::Task<std::optional<StencilToSizeSource>> _stencilSuMisuraSorgente(bool dallaFoto = false);
  // The first 3D body's picture of the edited sheet that an unrotated design lies on: a
  // measured body, unturned, unflipped, overlapping the design by more than an edge.
  ImageElementPtr _corpoSottoIlDisegno(const ImageElement& design) const;
  // The limb's girths along the selected design on a 3D body's picture; none when the
  // design is not on one or the limb cannot be measured.
  QCoro::Task<std::optional<std::vector<GiroMisurato>>> _stencilSuMisuraGiriDalCorpo();
  // Shows the stencil section and adds the picture to its sheet at that size.
  void _stencilSuMisuraNelFoglio(const QImage& image, QSizeF cm);

 private:
  DesignScreenState& s_;
};

// The image with its flips applied; the same pixels when it is not flipped.
QImage conIRibaltamenti(const QImage& image, bool flipX, bool flipY);

}  // namespace orv::ui

#pragma once

// The hand stencil: a photo turned into black ink on transparent by hand-set parameters,
// on the GPU only ("stencil_tone" then "stencil_edges", with blur, morphology and colour
// matrix filters); and the light/dark map, dark areas red and light ones green.

#include <QImage>
#include <array>
#include <optional>

#include "orv_design_core/src/photo/photo_gpu.h"
#include "orv_design_core/src/photo/stencil_manuale_params.h"

namespace orv {

// What a render does, worked out from the parameters before any pass runs.
struct PianoStencil {
  // Sigma of the cleaning blur, when there is one.
  std::optional<double> pulizia;
  double dettagli = 0.5;
  // The thickness filter, when the scaled thickness reaches half a pixel.
  std::optional<FiltroImmagine> spessore;
  std::array<float, 14> tone{};
  std::array<float, 6> edges{};
};

class StencilManuale {
 public:
  // `scale` (clamped to 0.05..1) is how much smaller the image is than the photo the
  // parameters are meant for; it scales the cleaning, detail and thickness radii.
  static PianoStencil piano(const StencilManualeParams& params, int width, int height, double scale,
                            StencilParte parte);
  // A new image of the same size; none when either stencil shader is missing.
  static std::optional<QImage> render(const QImage& image, const StencilManualeParams& params, double scale,
                                      StencilParte parte = StencilParte::tutto);
  static QImage mappaChiariScuri(const QImage& image, const MonoMix& mix = MonoMix{});
  static std::array<double, 20> matriceChiariScuri(const MonoMix& mix);
  // Paper (red 1) becomes transparent, ink black with opacity one minus red.
  static std::array<double, 20> matriceInchiostro();
};

}  // namespace orv

#pragma once

// The fourteen parameters of a hand-made stencil and the modes of its panel. Immutable;
// the defaults are those of the `base` mode, and only the renderer clamps.

#include <cstddef>
#include <optional>

#include "orv_design_core/src/photo/photo_adjustments.h"

namespace orv {

// In the order the panel and the session rely on; `colori` has no preset of its own.
enum class StencilModo { base, contorni, realismo, colori };

// What one render draws: lines and shadows together, or one of them for its own layer.
enum class StencilParte { tutto, linee, ombre };

struct StencilManualeParams {
  // Weights of red, green and blue in the grey value.
  MonoMix mix;
  // The tone levels' black point, white point and mid-tone gamma.
  double nero = 0;
  double bianco = 1;
  double medi = 1;
  double contrasto = 0;
  // Sigma in pixels of the blur applied before anything else.
  double pulizia = 1;
  bool linee = true;
  double soglia = 0.5;
  double dettagli = 0.4;
  // Sigma in pixels of the detail blur.
  double raggioDettagli = 4;
  bool ombre = false;
  int zone = 3;
  bool neriPieni = false;
  // Line thickness change in pixels; negative values thin.
  int spessore = 0;

  // The parameters of a mode; none for `colori`, which keeps the current ones.
  static std::optional<StencilManualeParams> preset(StencilModo modo);

  friend bool operator==(const StencilManualeParams&, const StencilManualeParams&) = default;
};

std::size_t hashOf(const StencilManualeParams& p);

}  // namespace orv

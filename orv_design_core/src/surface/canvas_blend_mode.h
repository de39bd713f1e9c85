#pragma once

// The blend modes of the 2D canvas (Porter-Duff operators and the separable and
// non-separable blends), and the one mapping from a layer's blend mode to them.

#include <QString>

#include "orv_design_core/src/surface/image_blend_mode.h"

namespace orv {

enum class CanvasBlendMode {
  clear,
  src,
  dst,
  srcOver,
  dstOver,
  srcIn,
  dstIn,
  srcOut,
  dstOut,
  srcATop,
  dstATop,
  xorMode,
  plus,
  multiply,
  screen,
  overlay,
  darken,
  lighten,
  colorDodge,
  colorBurn,
  hardLight,
  softLight,
  difference,
  exclusion,
  hue,
  saturation,
  color,
  luminosity,
};

inline constexpr int kCanvasBlendModeCount = 28;

QString canvasBlendModeName(CanvasBlendMode mode);

// Layers, groups, images and live ink all composite through this table: the three
// "light" blends without a canvas counterpart draw as hard light, linear dodge as plus.
CanvasBlendMode canvasBlendModeFor(ImageBlendMode mode);

}  // namespace orv

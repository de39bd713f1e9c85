#pragma once

// How a layer, a layer group or an image blends over what lies beneath it.

#include <QString>
#include <array>

namespace orv {

// The declaration order is the stored order; the project file stores the value name.
enum class ImageBlendMode {
  normal,
  darken,
  multiply,
  colorBurn,
  lighten,
  screen,
  colorDodge,
  linearDodge,
  overlay,
  softLight,
  hardLight,
  vividLight,
  linearLight,
  pinLight,
  difference,
  exclusion,
  hue,
  saturation,
  color,
  luminosity,
};

inline constexpr int kImageBlendModeCount = 20;

// Every mode in declaration order.
const std::array<ImageBlendMode, kImageBlendModeCount>& allImageBlendModes();

QString imageBlendModeName(ImageBlendMode mode);

// A name that matches no value reads as `normal`.
ImageBlendMode imageBlendModeFromName(const QString& name);

}  // namespace orv

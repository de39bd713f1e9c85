#include "orv_design_core/src/surface/image_blend_mode.h"

namespace orv {

namespace {

constexpr std::array<const char*, kImageBlendModeCount> kBlendModeNames = {
    "normal",      "darken",    "multiply",  "colorBurn",  "lighten",    "screen",      "colorDodge",
    "linearDodge", "overlay",   "softLight", "hardLight",  "vividLight", "linearLight", "pinLight",
    "difference",  "exclusion", "hue",       "saturation", "color",      "luminosity",
};

}  // namespace

const std::array<ImageBlendMode, kImageBlendModeCount>& allImageBlendModes() {
  static const std::array<ImageBlendMode, kImageBlendModeCount> modes = [] {
    std::array<ImageBlendMode, kImageBlendModeCount> all{};
    for (int i = 0; i < kImageBlendModeCount; ++i) all[i] = static_cast<ImageBlendMode>(i);
    return all;
  }();
  return modes;
}

QString imageBlendModeName(ImageBlendMode mode) {
  const int index = static_cast<int>(mode);
  if (index < 0 || index >= kImageBlendModeCount) return QString::fromLatin1(kBlendModeNames[0]);
  return QString::fromLatin1(kBlendModeNames[index]);
}

ImageBlendMode imageBlendModeFromName(const QString& name) {
  for (int i = 0; i < kImageBlendModeCount; ++i) {
    if (name == QLatin1String(kBlendModeNames[i])) return static_cast<ImageBlendMode>(i);
  }
  return ImageBlendMode::normal;
}

}  // namespace orv

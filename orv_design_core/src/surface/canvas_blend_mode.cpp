#include "orv_design_core/src/surface/canvas_blend_mode.h"

#include <array>

namespace orv {

QString canvasBlendModeName(CanvasBlendMode mode) {
  static constexpr std::array<const char*, kCanvasBlendModeCount> kNames = {
      "clear",     "src",        "dst",       "srcOver", "dstOver",    "srcIn",     "dstIn",
      "srcOut",    "dstOut",     "srcATop",   "dstATop", "xor",        "plus",      "multiply",
      "screen",    "overlay",    "darken",    "lighten", "colorDodge", "colorBurn", "hardLight",
      "softLight", "difference", "exclusion", "hue",     "saturation", "color",     "luminosity"};
  const int index = static_cast<int>(mode);
  if (index < 0 || index >= kCanvasBlendModeCount) return QStringLiteral("srcOver");
  return QString::fromLatin1(kNames[index]);
}

CanvasBlendMode canvasBlendModeFor(ImageBlendMode mode) {
  switch (mode) {
    case ImageBlendMode::normal:
      return CanvasBlendMode::srcOver;
    case ImageBlendMode::darken:
      return CanvasBlendMode::darken;
    case ImageBlendMode::multiply:
      return CanvasBlendMode::multiply;
    case ImageBlendMode::colorBurn:
      return CanvasBlendMode::colorBurn;
    case ImageBlendMode::lighten:
      return CanvasBlendMode::lighten;
    case ImageBlendMode::screen:
      return CanvasBlendMode::screen;
    case ImageBlendMode::colorDodge:
      return CanvasBlendMode::colorDodge;
    case ImageBlendMode::linearDodge:
      return CanvasBlendMode::plus;
    case ImageBlendMode::overlay:
      return CanvasBlendMode::overlay;
    case ImageBlendMode::softLight:
      return CanvasBlendMode::softLight;
    case ImageBlendMode::hardLight:
    case ImageBlendMode::vividLight:
    case ImageBlendMode::linearLight:
    case ImageBlendMode::pinLight:
      return CanvasBlendMode::hardLight;
    case ImageBlendMode::difference:
      return CanvasBlendMode::difference;
    case ImageBlendMode::exclusion:
      return CanvasBlendMode::exclusion;
    case ImageBlendMode::hue:
      return CanvasBlendMode::hue;
    case ImageBlendMode::saturation:
      return CanvasBlendMode::saturation;
    case ImageBlendMode::color:
      return CanvasBlendMode::color;
    case ImageBlendMode::luminosity:
      return CanvasBlendMode::luminosity;
  }
  return CanvasBlendMode::srcOver;
}

}  // namespace orv

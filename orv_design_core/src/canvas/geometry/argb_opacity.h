#pragma once

// A straight ARGB colour with its alpha scaled by an opacity in 0..1.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orv {

inline uint32_t argbWithOpacity(uint32_t argb, double opacity) {
  const double o = std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : 0.0;
  const auto alpha = static_cast<uint32_t>(std::lround(((argb >> 24) & 0xFF) * o));
  return (alpha << 24) | (argb & 0x00FFFFFF);
}

}  // namespace orv

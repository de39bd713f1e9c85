#pragma once

// The 256-bin luminance and channel counters of an image; built once, never changed.

#include <array>
#include <cstdint>

namespace orv {

struct ImageHistogram {
  using Bins = std::array<std::uint32_t, 256>;

  // Bin i counts the pixels whose value (or rounded luminance) is i.
  Bins luminance{};
  Bins red{};
  Bins green{};
  Bins blue{};

  friend bool operator==(const ImageHistogram&, const ImageHistogram&) = default;
};

}  // namespace orv

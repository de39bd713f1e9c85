#pragma once

// Comparing read-back pixels in the GPU tests.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace orv {

// The largest difference of one byte between two read-backs; 256 when their sizes differ.
inline int differenzaMassima(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  if (a.size() != b.size()) return 256;
  int d = 0;
  for (std::size_t i = 0; i < a.size(); ++i) d = std::max(d, std::abs(int(a[i]) - int(b[i])));
  return d;
}

}  // namespace orv

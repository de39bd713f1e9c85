#pragma once

// Stops a benchmark whose iteration did not do its work, so a figure never times an empty pass.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace orv::bench {

// Returns done; when false the benchmark is marked failed with the reason, and the caller
// leaves its loop.
inline bool didWork(benchmark::State& state, bool done, const char* what) {
  if (!done) state.SkipWithError(what);
  return done;
}

// The largest difference between two pictures' bytes at one place, over all bytes or, with
// `channel` 0 to 3, over that byte of every 4-byte pixel; -1 when their sizes differ or they
// are empty, so a missing picture never passes for an equal one.
inline int largestByteDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                                 int channel = -1) {
  if (a.size() != b.size() || a.empty()) return -1;
  const std::size_t first = channel < 0 ? 0 : std::size_t(channel);
  const std::size_t step = channel < 0 ? 1 : 4;
  int largest = 0;
  for (std::size_t i = first; i < a.size(); i += step)
    largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
  return largest;
}

// True when some pixel of a 4-bytes-a-pixel picture has its fourth byte above zero.
inline bool anyCoveredPixel(const std::vector<std::uint8_t>& pixels) {
  for (std::size_t i = 3; i < pixels.size(); i += 4) {
    if (pixels[i] != 0) return true;
  }
  return false;
}

}  // namespace orv::bench

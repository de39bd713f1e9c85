#pragma once

// Pseudo-random numbers that come out the same on every run and every platform, for the
// procedural tips and grain tiles (the standard distributions differ between libraries).

#include <QString>
#include <cstdint>
#include <random>

namespace orv {

class DeterministicRandom {
 public:
  explicit DeterministicRandom(std::uint32_t seed) : engine_(seed) {}

  // Uniform integer in 0..k-1 (0 for k below 1).
  std::uint32_t nextInt(std::uint32_t k) { return k == 0 ? 0 : engine_() % k; }
  // Uniform double in [0, 1).
  double nextDouble() { return engine_() / 4294967296.0; }

 private:
  std::mt19937 engine_;
};

// A string hash that is the same on every platform (FNV-1a over UTF-8).
std::uint32_t stableTextHash(const QString& text);

}  // namespace orv

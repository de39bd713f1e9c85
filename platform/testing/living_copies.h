#pragma once

// Counts the living copies of itself: capture one in a job or put one in a result, and a
// copy destroyed twice drives the count below zero, which a plain build shows even where
// freeing a buffer twice goes unnoticed.

#include <atomic>

namespace orv::testing {

struct LivingCopies {
  static inline std::atomic<int> living = 0;
  LivingCopies() { ++living; }
  LivingCopies(const LivingCopies&) { ++living; }
  LivingCopies(LivingCopies&&) noexcept { ++living; }
  LivingCopies& operator=(const LivingCopies&) = default;
  LivingCopies& operator=(LivingCopies&&) noexcept = default;
  ~LivingCopies() { --living; }
};

}  // namespace orv::testing

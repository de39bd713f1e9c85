#pragma once

// Times in tests are microseconds, as the timer service counts them; `400 * kMs` reads as 400 ms.

#include <cstdint>

namespace orv {

inline constexpr std::int64_t kMs = 1000;

}  // namespace orv

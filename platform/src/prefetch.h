#pragma once

// Asking for memory before it is read, for loops over objects that lie far apart (each
// stroke after its samples): the loop then does not wait on each one in turn.

#include <cstddef>

namespace orv {

inline void prefetchBytes(const void* object, std::size_t bytes) {
#if defined(__GNUC__) || defined(__clang__)
  const char* at = static_cast<const char*>(object);
  for (std::size_t line = 0; line < bytes; line += 64) __builtin_prefetch(at + line);
#else
  (void)object;
  (void)bytes;
#endif
}

}  // namespace orv

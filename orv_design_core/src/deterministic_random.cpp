#include "orv_design_core/src/deterministic_random.h"

namespace orv {

std::uint32_t stableTextHash(const QString& text) {
  std::uint32_t h = 2166136261u;
  for (const char c : text.toUtf8()) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return h;
}

}  // namespace orv

#include "orv_design_core/src/stroke_points.h"

#include <atomic>

namespace orv {

std::uint64_t nuovaRevisione() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace orv

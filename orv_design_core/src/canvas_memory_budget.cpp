#include "orv_design_core/src/canvas_memory_budget.h"

namespace orv {

CanvasMemoryBudget CanvasMemoryBudget::forTier(DeviceExportTier tier) {
  constexpr std::int64_t kMiB = 1048576;
  switch (tier) {
    case DeviceExportTier::phone:
      return {tier, 320 * kMiB};
    case DeviceExportTier::tablet:
      return {tier, 640 * kMiB};
    case DeviceExportTier::premium:
      return {tier, 1100 * kMiB};
  }
  return {DeviceExportTier::tablet, 640 * kMiB};
}

double CanvasMemoryBudget::pressure(const CanvasMemoryFootprint& footprint) const {
  if (bytes <= 0) return 0;
  return static_cast<double>(footprint.totalBytes()) / static_cast<double>(bytes);
}

}  // namespace orv

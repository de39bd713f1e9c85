#include "orv_design_core/src/device_export_tier.h"

#include <algorithm>
#include <cmath>

#include "orv_design_core/src/canvas_memory_budget.h"

namespace orv {

QString deviceExportTierName(DeviceExportTier tier) {
  switch (tier) {
    case DeviceExportTier::phone:
      return QStringLiteral("phone");
    case DeviceExportTier::tablet:
      return QStringLiteral("tablet");
    case DeviceExportTier::premium:
      return QStringLiteral("premium");
  }
  return QStringLiteral("tablet");
}

DeviceTierLimits deviceTierLimits(DeviceExportTier tier) {
  switch (tier) {
    case DeviceExportTier::phone:
      return {2400, 14, 12, 160};
    case DeviceExportTier::tablet:
      return {2800, 28, 24, 384};
    case DeviceExportTier::premium:
      return {3508, 48, 40, 768};
  }
  return {2800, 28, 24, 384};
}

double imageMegabytes(double width, double height) {
  return width * height * 4.0 / kBytesPerMegabyte;
}

namespace DeviceExportPolicy {

int exportLongSidePixels(double multiplier, DeviceExportTier tier) {
  const double m = std::isnan(multiplier) ? 1.0 : std::clamp(multiplier, 1.0, 3.0);
  const double side = deviceTierLimits(tier).longSidePx * m;
  return static_cast<int>(std::clamp(side, 1200.0, 8192.0));
}

int maxLayersForTier(DeviceExportTier tier) {
  return deviceTierLimits(tier).layerCap;
}

}  // namespace DeviceExportPolicy

namespace DeviceImageBudgetPolicy {

double maxImageMegabytes(DeviceExportTier tier) {
  return deviceTierLimits(tier).imageMegabytes;
}

std::optional<DecodeTarget> decodeTarget(int width, int height, DeviceExportTier tier) {
  if (width <= 0 || height <= 0) return std::nullopt;
  const int longSide = deviceTierLimits(tier).longSidePx;
  if (std::max(width, height) <= longSide) return std::nullopt;
  // A square image counts as wide.
  if (width >= height) return DecodeTarget{longSide, std::nullopt};
  return DecodeTarget{std::nullopt, longSide};
}

bool fitsBudget(int imagesHeld, int newWidth, int newHeight, DeviceExportTier tier, double megabytesHeld) {
  const DeviceTierLimits limits = deviceTierLimits(tier);
  if (imagesHeld + 1 > limits.importedImages) return false;
  return megabytesHeld + imageMegabytes(newWidth, newHeight) <= limits.imageMegabytes;
}

bool fitsUnifiedBudget(int imagesHeld, std::optional<QSize> gpuUploadSize, int newWidth, int newHeight,
                       DeviceExportTier tier, double gpuMegabytesInUse, double megabytesHeld) {
  if (!fitsBudget(imagesHeld, newWidth, newHeight, tier, megabytesHeld)) return false;
  const QSize upload = gpuUploadSize.value_or(QSize(newWidth, newHeight));
  const double totalMegabytes = megabytesHeld + gpuMegabytesInUse + imageMegabytes(newWidth, newHeight) +
                                imageMegabytes(upload.width(), upload.height());
  return totalMegabytes * kBytesPerMegabyte <= static_cast<double>(CanvasMemoryBudget::forTier(tier).bytes);
}

}  // namespace DeviceImageBudgetPolicy

}  // namespace orv

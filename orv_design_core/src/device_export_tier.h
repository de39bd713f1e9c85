#pragma once

// Device tiers and the sizes that cost memory on each: exported and imported image sides,
// layer caps and image budgets.

#include <QSize>
#include <QString>
#include <optional>

namespace orv {

enum class DeviceExportTier { phone, tablet, premium };

// The tier used by callers that do not know one yet.
inline constexpr DeviceExportTier kDefaultExportTier = DeviceExportTier::tablet;

QString deviceExportTierName(DeviceExportTier tier);

// One row of the per-tier table.
struct DeviceTierLimits {
  int longSidePx;
  int layerCap;
  int importedImages;
  double imageMegabytes;
};

DeviceTierLimits deviceTierLimits(DeviceExportTier tier);

inline constexpr double kBytesPerMegabyte = 1048576.0;

// Megabytes an image of this size takes in memory (four bytes a pixel).
double imageMegabytes(double width, double height);

namespace DeviceExportPolicy {
// The tier's long side times the multiplier (clamped to 1..3), clamped to 1200..8192.
int exportLongSidePixels(double multiplier, DeviceExportTier tier);
int maxLayersForTier(DeviceExportTier tier);
}  // namespace DeviceExportPolicy

// A decode size that fixes only one side; the decoder keeps the aspect ratio.
struct DecodeTarget {
  std::optional<int> width;
  std::optional<int> height;
  friend bool operator==(const DecodeTarget&, const DecodeTarget&) = default;
};

namespace DeviceImageBudgetPolicy {
double maxImageMegabytes(DeviceExportTier tier);

// Nothing when a side is not positive or the image already fits the tier's long side.
std::optional<DecodeTarget> decodeTarget(int width, int height, DeviceExportTier tier);

bool fitsBudget(int imagesHeld, int newWidth, int newHeight, DeviceExportTier tier, double megabytesHeld);

// Also counts the GPU copy of every image against the tier's canvas memory budget.
bool fitsUnifiedBudget(int imagesHeld, std::optional<QSize> gpuUploadSize, int newWidth, int newHeight,
                       DeviceExportTier tier, double gpuMegabytesInUse, double megabytesHeld);
}  // namespace DeviceImageBudgetPolicy

}  // namespace orv

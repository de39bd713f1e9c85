#include "orv_design_core/src/canvas_memory_budget.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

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

namespace {

constexpr double kMiB = 1048576.0;

QString mibOneDecimal(std::int64_t bytes) {
  return QString::number(static_cast<double>(bytes) / kMiB, 'f', 1);
}

}  // namespace

QString CanvasMemoryFootprint::toString() const {
  return QStringLiteral("cpu=%1MB gpu=%2MB")
      .arg(mibOneDecimal(cpuImageBytes),
           mibOneDecimal(gpuInkBytes + gpuImageBytes + gpuSnapshotBytes + gpuRingBytes));
}

std::int64_t CanvasMemoryBudget::evictionTargetBytes() const {
  return static_cast<std::int64_t>(std::round(static_cast<double>(bytes) * 0.85));
}

QString CanvasMemoryBudget::toString() const {
  return QStringLiteral("budget(%1, %2MB)")
      .arg(deviceExportTierName(tier))
      .arg(static_cast<long long>(std::round(static_cast<double>(bytes) / kMiB)));
}

bool CanvasMemoryLadderRun::refusesImports() const {
  return std::find(steps.begin(), steps.end(), CanvasMemoryEvictionStep::importRefusal) != steps.end();
}

QString CanvasMemoryLadderRun::toString() const {
  QStringList names;
  for (const CanvasMemoryEvictionStep step : steps) names << canvasMemoryEvictionStepName(step);
  return QStringLiteral("ladder(%1, freed=%2MB, under=%3)")
      .arg(names.join(QLatin1Char('>')), mibOneDecimal(std::max<std::int64_t>(0, bytesBefore - bytesAfter)),
           targetBytes >= bytesAfter ? QStringLiteral("true") : QStringLiteral("false"));
}

double CanvasMemoryBudget::pressure(const CanvasMemoryFootprint& footprint) const {
  if (bytes <= 0) return 0;
  return static_cast<double>(footprint.totalBytes()) / static_cast<double>(bytes);
}

}  // namespace orv

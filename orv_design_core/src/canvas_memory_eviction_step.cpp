#include "orv_design_core/src/canvas_memory_eviction_step.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "orv_design_core/src/canvas_memory_budget.h"

namespace orv {

QString canvasMemoryEvictionStepName(CanvasMemoryEvictionStep step) {
  switch (step) {
    case CanvasMemoryEvictionStep::rasterCaches:
      return QStringLiteral("rasterCaches");
    case CanvasMemoryEvictionStep::hiddenLayerInk:
      return QStringLiteral("hiddenLayerInk");
    case CanvasMemoryEvictionStep::gpuSnapshots:
      return QStringLiteral("gpuSnapshots");
    case CanvasMemoryEvictionStep::cpuImageUnload:
      return QStringLiteral("cpuImageUnload");
    case CanvasMemoryEvictionStep::importRefusal:
      return QStringLiteral("importRefusal");
  }
  return {};
}

QString canvasMemoryEvictionStepText(CanvasMemoryEvictionStep step) {
  return QStringLiteral("CanvasMemoryEvictionStep.") + canvasMemoryEvictionStepName(step);
}

QString canvasMemoryEvictionStepWords(CanvasMemoryEvictionStep step) {
  switch (step) {
    case CanvasMemoryEvictionStep::rasterCaches:
      return QStringLiteral("anteprime");
    case CanvasMemoryEvictionStep::hiddenLayerInk:
      return QStringLiteral("livelli nascosti");
    case CanvasMemoryEvictionStep::gpuSnapshots:
      return QStringLiteral("punti di ripristino");
    case CanvasMemoryEvictionStep::cpuImageUnload:
      return QStringLiteral("immagini");
    case CanvasMemoryEvictionStep::importRefusal:
      return QStringLiteral("stop alle foto nuove");
  }
  return {};
}

namespace {

QString rounded(double value) {
  if (!std::isfinite(value)) return QStringLiteral("0");
  return QString::number(static_cast<long long>(std::round(value)));
}

QString lastRunWords(const CanvasMemoryLadderRun* run) {
  if (!run) return QStringLiteral("nessuno");
  if (run->steps.empty()) return QStringLiteral("non è servito");
  QStringList words;
  for (const CanvasMemoryEvictionStep step : run->steps) words << canvasMemoryEvictionStepWords(step);
  const auto freed = std::max<std::int64_t>(run->bytesBefore - run->bytesAfter, 0);
  return words.join(QStringLiteral(", ")) + QStringLiteral(" (liberati ") +
         rounded(static_cast<double>(freed) / 1048576.0) + QStringLiteral(" MB)");
}

}  // namespace

QString memoriaInParole(int totalImages, int imagesOutOfMemory, const CanvasMemoryLadderRun* lastRun,
                        double imagesMb, double gpuMb, double budgetMb) {
  const QStringList lines = {
      QStringLiteral("In uso ") + rounded(imagesMb + gpuMb) + QStringLiteral(" di ") + rounded(budgetMb) +
          QStringLiteral(" MB"),
      QStringLiteral("Immagini ") + rounded(imagesMb) + QStringLiteral(" MB · scheda grafica ") +
          rounded(gpuMb) + QStringLiteral(" MB"),
      QStringLiteral("Immagini tolte dalla memoria: ") + QString::number(imagesOutOfMemory) +
          QStringLiteral(" di ") + QString::number(totalImages),
      QStringLiteral("Ultimo alleggerimento: ") + lastRunWords(lastRun),
  };
  return lines.join(QLatin1Char('\n'));
}

}  // namespace orv

#include "orv_design_core/src/canvas/elements/canvas_paper_element.h"

#include <cmath>
#include <cstdint>
#include <map>

namespace orv {

namespace {

constexpr double kCell = 13;

// Never trimmed: one picture per distinct size, strength and background kind.
std::map<QString, CanvasPicture>& grainPictureCache() {
  static std::map<QString, CanvasPicture> cache;
  return cache;
}

}  // namespace

QString grainPictureKey(QSizeF size, bool isLightBackground, double strength) {
  return QStringLiteral("%1x%2_%3_%4")
      .arg(std::lround(size.width()))
      .arg(std::lround(size.height()))
      .arg(std::lround(strength * 100))
      .arg(isLightBackground ? QStringLiteral("true") : QStringLiteral("false"));
}

CanvasPicture buildGrainPicture(QSizeF size, bool isLightBackground, double strength) {
  const QString key = grainPictureKey(size, isLightBackground, strength);
  auto& cache = grainPictureCache();
  const auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  RecordingCanvas recorder(QRectF(QPointF(0, 0), size));
  drawCanvasPaperGrain(recorder, size, isLightBackground, strength);
  return cache.emplace(key, recorder.finishRecording()).first->second;
}

void drawCanvasPaperGrain(Canvas& canvas, QSizeF size, bool isLightBackground, double strength) {
  const std::int64_t seed = isLightBackground ? 2011 : 7331;
  CanvasPaint paint;
  paint.antiAlias = true;
  for (double x0 = 0; x0 < size.width() + kCell; x0 += kCell) {
    const auto c = static_cast<std::int64_t>(std::lround(x0 / kCell));
    for (double y0 = 0; y0 < size.height() + kCell; y0 += kCell) {
      const auto r = static_cast<std::int64_t>(std::lround(y0 / kCell));
      const std::int64_t g = (c * 374761393 + r * 668265263 + seed) & 0x7fffffff;
      const double u = static_cast<double>(g % 10001) / 10000;
      const double v = static_cast<double>((g >> 8) % 10001) / 10000;
      const double m = (u * 0.04 + 0.022) * strength;
      paint.color = isLightBackground ? argbWithAlpha(0xFF000000, m) : argbWithAlpha(0xFFFFFFFF, m * 0.85);
      canvas.drawCircle(QPointF(x0 + (u - 0.5) * kCell * 0.35, y0 + (v - 0.5) * kCell * 0.35), 0.55, paint);
    }
  }
}

}  // namespace orv

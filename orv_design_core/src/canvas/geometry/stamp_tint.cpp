#include "orv_design_core/src/canvas/geometry/stamp_tint.h"

#include <algorithm>
#include <cmath>

#include "orv_design_core/src/brushes/brush_registry.h"
#include "platform/src/base/logger.h"

namespace orv {

StampTintMode resolveStampTintMode(bool) {
  return StampTintMode::srcIn;
}

void applyStampTintFilter(CanvasPaint& paint, quint32 argb, double opacity, bool) {
  const double a = std::isnan(opacity) ? 0.0 : std::clamp(opacity, 0.0, 1.0);
  const quint32 tint = (argb & 0x00FFFFFFu) | quint32(std::lround(a * 255)) << 24;
  paint.colorFilter = CanvasColorFilter::blendColor(tint, CanvasBlendMode::srcIn);
}

bool drawTintedStampImageRect(Canvas& canvas, const QRectF& target, const QImage& tip, quint32 argb,
                              bool rasterBake, double opacity, const QRectF& source,
                              const CanvasPaint& base) {
  CanvasPaint paint;
  paint.antiAlias = base.antiAlias;
  paint.filterQuality = base.filterQuality;
  paint.maskBlurSigma = base.maskBlurSigma;
  paint.blendMode = base.blendMode;
  applyStampTintFilter(paint, argb, opacity, rasterBake);
  canvas.drawImageRect(tip, source, target, paint);
  return true;
}

void logStampBakeSkip(const QString& code, const QString& context, const std::optional<QString>& brushId) {
  Logger::instance().print(QStringLiteral("code=") + code + QStringLiteral(" brushId=") +
                           brushId.value_or(QString()) + QStringLiteral(" context=") + context);
}

StampBrushPtr stampBrushForBake(const std::optional<QString>& brushId, const QString& context) {
  if (!brushId) {
    logStampBakeSkip(QLatin1String(kBakeSkipBrushIdNull), context, std::nullopt);
    return nullptr;
  }
  StampBrushPtr brush = BrushRegistry::instance().byId(brushId);
  if (!brush) {
    logStampBakeSkip(QLatin1String(kBakeSkipBrushNotRegistered), context, brushId);
    return nullptr;
  }
  if (!brush->tipImage || brush->tipImage->isNull())
    logStampBakeSkip(QLatin1String(kBakeSkipTipImageNull), context, brushId);
  return brush;
}

}  // namespace orv

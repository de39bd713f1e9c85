#include "orv_canvas_ui/src/features/design/metal_canvas_brush_bridge.h"

#include <algorithm>
#include <cmath>

#include "orv_metal_canvas/src/metal_canvas_geometry.h"

namespace orv::ui {
namespace {

int byteOf(double unit) {
  return static_cast<int>(std::round(std::clamp(unit, 0.0, 1.0) * 255));
}

bool needleOrMachine(const QString& id) {
  return id.startsWith(QLatin1String("pen.tip.")) || id.startsWith(QLatin1String("machine."));
}

metal::MetalStampParams eraserStamp(double nativeRadius, double strength) {
  metal::MetalStampParams stamp;
  stamp.flow = MetalCanvasBrushBridge::eraserFlowFor(false, nativeRadius, strength);
  return stamp;
}

}  // namespace

QString MetalCanvasBrushBridge::origine(const QString& brushId) {
  const qsizetype mio = brushId.indexOf(QLatin1String("#mio"));
  return mio < 0 ? brushId : brushId.left(mio);
}

metal::MetalBrushKind MetalCanvasBrushBridge::kindForBrushId(const QString& brushId, bool eraser) {
  if (eraser) return metal::MetalBrushKind::eraser;
  return needleOrMachine(origine(brushId)) ? metal::MetalBrushKind::roundLiner
                                           : metal::MetalBrushKind::technicalPen;
}

bool MetalCanvasBrushBridge::isEraserShapeBrushId(const std::optional<QString>& brushId) {
  return brushId && !brushId->isEmpty() && *brushId != QLatin1String("vector.classic");
}

bool MetalCanvasBrushBridge::saltaIlRidisegno(const std::optional<QString>&) {
  return false;
}

bool MetalCanvasBrushBridge::nonSullaGpu(const DrawStroke& stroke) {
  return stroke.isMeasureQuote || stroke.points.empty() || saltaIlRidisegno(stroke.brushId);
}

double MetalCanvasBrushBridge::eraserFlowFor(bool shapeMask, double nativeRadius, double strength,
                                             double spacingFrac) {
  const double s = std::clamp(std::isfinite(strength) ? strength : 1.0, 0.0, 1.0);
  if (s >= 0.999) return 1.0;
  if (s <= 0) return 0.004;
  const double d = 2 * nativeRadius;
  const double step = shapeMask ? std::max(d * spacingFrac, 1.0) : std::max(0.08 * nativeRadius, 0.35);
  const double n = std::max(d / step, 1.0);
  return std::clamp(1 - std::pow(1 - s, 1 / n), 0.004, 1.0);
}

std::optional<metal::MetalReplayBrushConfig> MetalCanvasBrushBridge::replayConfigFor(
    const QString& brushId, quint32 colour, double radius, double scale, const MetalReplayBrushInputs& in) {
  const double factor = metal::scalaDelRaggio(scale);
  metal::MetalReplayBrushConfig config;
  config.baseRadius = radius * factor;
  if (in.eraser) {
    if (isEraserShapeBrushId(in.eraserShapeBrushId)) return std::nullopt;
    config.kind = metal::MetalBrushKind::eraser;
    config.r = config.g = config.b = config.a = 255;
    config.edgeFade = in.eraserSoft ? 1.0 : 0.0;
    config.stamp = eraserStamp(config.baseRadius, in.eraserStrength);
    return config;
  }
  const QColor c = QColor::fromRgba(colour);
  config.kind = kindForBrushId(brushId);
  config.r = byteOf(c.redF());
  config.g = byteOf(c.greenF());
  config.b = byteOf(c.blueF());
  config.a = byteOf(c.alphaF());
  config.machineSimulation = in.machineSimulation;
  return config;
}

void MetalCanvasBrushBridge::applyForBrushId(const QString& brushId, metal::MetalCanvasController& controller,
                                             quint32 colour, double radius, double scale,
                                             const metal::MetalBrushSettings& settings) {
  controller.setBrushConfig(QColor::fromRgba(colour), kindForBrushId(brushId),
                            radius * metal::scalaDelRaggio(scale), settings);
}

void MetalCanvasBrushBridge::applyEraser(metal::MetalCanvasController& controller, bool soft, double radius,
                                         double scale, double strength) {
  if (!controller.handle()) return;
  const double nativeRadius = radius * metal::scalaDelRaggio(scale);
  metal::MetalBrushSettings settings;
  settings.edgeFade = soft ? 1.0 : 0.0;
  settings.stamp = eraserStamp(nativeRadius, strength);
  controller.setBrushConfig(Qt::white, metal::MetalBrushKind::eraser, nativeRadius, settings);
}

}  // namespace orv::ui

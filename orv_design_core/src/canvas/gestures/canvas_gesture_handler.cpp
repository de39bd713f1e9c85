#include "orv_design_core/src/canvas/gestures/canvas_gesture_handler.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "orv_design_core/src/canvas/geometry/canvas_transform_math.h"

namespace orv {
namespace {

double distSq(QPointF a, QPointF b) {
  const QPointF d = a - b;
  return d.x() * d.x() + d.y() * d.y();
}

double positiveOrOne(double scale) {
  return scale > 0.0 ? scale : 1.0;
}

}  // namespace

QString symmetryHandleTypeText(SymmetryHandleType type) {
  return type == SymmetryHandleType::center ? QStringLiteral("SymmetryHandleType.center")
                                            : QStringLiteral("SymmetryHandleType.rotate");
}

ImageElementPtr hitTestImage(const std::vector<DesignLayerPtr>& layers, QPointF point,
                             const std::optional<std::set<QString>>& onlyLayerIds) {
  for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
    if (!(*layer)->visible || (onlyLayerIds && !onlyLayerIds->count((*layer)->id))) continue;
    const auto& images = (*layer)->images;
    for (auto image = images.rbegin(); image != images.rend(); ++image) {
      if (!(*image)->locked && hitTestRotatedRect(**image, point)) return *image;
    }
  }
  return nullptr;
}

std::optional<StrokeHit> hitTestStroke(const std::vector<DesignLayerPtr>& layers, QPointF point) {
  for (int li = static_cast<int>(layers.size()) - 1; li >= 0; --li) {
    const DesignLayer& layer = *layers[static_cast<size_t>(li)];
    if (!layer.visible) continue;
    for (int si = static_cast<int>(layer.strokes.size()) - 1; si >= 0; --si) {
      const DrawStrokePtr& stroke = layer.strokes[static_cast<size_t>(si)];
      const auto& pts = stroke->points;
      const double t = std::max(10.0, stroke->width * stroke->widthScale * 0.8 + 4.0);
      const double reach = t * t;
      bool hit = pts.size() == 1 && distSq(point, pts.front().position()) <= reach;
      for (size_t k = 1; !hit && k < pts.size(); ++k) {
        hit = distanceSqToSegment(point, pts[k - 1].position(), pts[k].position()) <= reach;
      }
      if (hit) return StrokeHit{li, stroke, si};
    }
  }
  return std::nullopt;
}

std::optional<HandleType> hitTestHandle(const ImageElement& image, QPointF point,
                                        const MisureManiglie& metrics) {
  const double s = metrics.scale();
  const double g = metrics.presa();
  const double k = metrics.distanzaRuota();
  const double w = image.size.width();
  const double h = image.size.height();
  const QPointF centre = QRectF(image.position, image.size).center();
  const QPointF local =
      (image.rotation == 0.0 ? point : turnedAbout(point, centre, -image.rotation)) - centre;

  if (distSq(local, QPointF(0, -h / 2 - k)) < 2.0 * g * g) return HandleType::rotate;
  const bool inside = std::abs(local.x()) <= w / 2 && std::abs(local.y()) <= h / 2;
  const double corner = inside && s != 0.0 ? 11.0 / s : g;
  const double edge = inside && s != 0.0 ? 8.0 / s : g;
  struct Grip {
    HandleType type;
    QPointF at;
    double radius;
  };
  const std::array<Grip, 8> grips = {{
      {HandleType::topLeft, {-w / 2, -h / 2}, corner},
      {HandleType::topRight, {w / 2, -h / 2}, corner},
      {HandleType::bottomLeft, {-w / 2, h / 2}, corner},
      {HandleType::bottomRight, {w / 2, h / 2}, corner},
      {HandleType::topCenter, {0, -h / 2}, edge},
      {HandleType::bottomCenter, {0, h / 2}, edge},
      {HandleType::middleLeft, {-w / 2, 0}, edge},
      {HandleType::middleRight, {w / 2, 0}, edge},
  }};
  for (const Grip& grip : grips) {
    if (distSq(local, grip.at) < grip.radius * grip.radius) return grip.type;
  }
  if (inside) return HandleType::body;
  return std::nullopt;
}

QPointF symmetryRotateHandlePosition(QPointF centre, double angle, double scale) {
  return centre + QPointF(std::cos(angle), std::sin(angle)) * (84.0 / positiveOrOne(scale));
}

std::optional<SymmetryHandleType> hitTestSymmetryHandle(QPointF centre, QPointF point, double angle,
                                                        double scale) {
  const double r = 20.0 / positiveOrOne(scale);
  if (distSq(point, centre) < r * r) return SymmetryHandleType::center;
  if (distSq(point, symmetryRotateHandlePosition(centre, angle, scale)) < 1.5 * r * r) {
    return SymmetryHandleType::rotate;
  }
  return std::nullopt;
}

}  // namespace orv

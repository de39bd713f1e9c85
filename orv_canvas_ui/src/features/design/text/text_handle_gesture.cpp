#include "orv_canvas_ui/src/features/design/text/text_handle_gesture.h"

#include <QLineF>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace orv::ui {
namespace {

constexpr double kTurnDeadZone = 4;
constexpr double kOwnBoxMargin = 12;
constexpr double kMinWrap = 40;
constexpr double kMaxWrap = 4000;
constexpr double kMinRatio = 0.08;
constexpr double kMaxRatio = 24;
constexpr double kMinFont = 4;
constexpr double kMaxFont = 800;

bool finite(QPointF p) {
  return std::isfinite(p.x()) && std::isfinite(p.y());
}

double angleAbout(QPointF c, QPointF p) {
  return std::atan2(p.y() - c.y(), p.x() - c.x());
}

QPointF turned(QPointF v, double radians) {
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  return {v.x() * c - v.y() * s, v.x() * s + v.y() * c};
}

bool turn(const TextGestureStart& start, QPointF p, TextElement& text) {
  const QPointF c = start.box.center();
  if (QLineF(c, p).length() < kTurnDeadZone) return false;
  text.rotation = start.rotation + (angleAbout(c, p) - start.angle);
  return true;
}

bool wrap(const TextGestureStart& start, QPointF p, TextElement& text) {
  const double base =
      start.wrapWidth ? *start.wrapWidth : std::clamp(start.box.width() - kOwnBoxMargin, kMinWrap, kMaxWrap);
  const QPointF along = turned(p - start.scene, -start.rotation);
  const double side = start.handle == HandleType::middleRight ? 1.0 : -1.0;
  const double width = std::clamp(base + side * along.x(), kMinWrap, kMaxWrap);
  text.wrapWidth = width;
  // The left handle keeps the right edge in place.
  if (start.handle == HandleType::middleLeft)
    text.position = start.position + turned({-(width - base), 0}, start.rotation);
  return true;
}

bool scale(const TextGestureStart& start, QPointF p, TextElement& text) {
  const QPointF c = start.box.center();
  const double d0 = QLineF(c, start.scene).length();
  if (d0 < 1) return false;
  const double ratio = std::clamp(QLineF(c, p).length() / d0, kMinRatio, kMaxRatio);
  text.fontSize = std::clamp(start.fontSize * ratio, kMinFont, kMaxFont);
  text.position = c + (start.position - c) * ratio;
  if (start.wrapWidth) text.wrapWidth = std::clamp(*start.wrapWidth * ratio, kMinWrap, kMaxWrap);
  return true;
}

}  // namespace

TextGestureStart textGestureStartOf(const TextElement& text, HandleType handle, const QRectF& box,
                                    QPointF scene) {
  return {.handle = handle,
          .box = box,
          .scene = scene,
          .fontSize = text.fontSize,
          .position = text.position,
          .rotation = text.rotation,
          .wrapWidth = text.wrapWidth,
          .angle = angleAbout(box.center(), scene)};
}

bool applyTextHandleDrag(const TextGestureStart& start, QPointF p, TextElement& text) {
  if (!finite(p)) return false;
  switch (start.handle) {
    case HandleType::body:
      return false;
    case HandleType::rotate:
      return turn(start, p, text);
    case HandleType::middleLeft:
    case HandleType::middleRight:
      return wrap(start, p, text);
    default:
      return scale(start, p, text);
  }
}

}  // namespace orv::ui

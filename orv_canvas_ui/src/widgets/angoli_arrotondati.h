#pragma once

// A picture drawn in a card with rounded corners: smooth edges and scaling, and everything
// painted after it clipped to the rounded rectangle.

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace orv::ui {

inline void ritagliaAngoliArrotondati(QPainter& painter, const QRectF& rect, qreal radius) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  QPainterPath round;
  round.addRoundedRect(rect, radius, radius);
  painter.setClipPath(round);
}

}  // namespace orv::ui

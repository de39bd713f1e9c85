#include "orv_canvas_ui/src/features/design/workspace/genera/style_accuracy_bar.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/ai/style_vision_rules.h"
#include "orv_canvas_ui/src/theme/orv_colors.h"

namespace orv::ui {

StyleAccuracyBar::StyleAccuracyBar(double accuracy, int thickness, QWidget* parent)
    : QWidget(parent), accuracy_(std::clamp(accuracy, 0.0, 1.0)), thickness_(thickness) {
  setFixedHeight(thickness_);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor StyleAccuracyBar::fillColor() const {
  return QColor::fromRgba(styleAccuracyColor(accuracy_, OrvColors::orvTextPrimary(this).rgba()));
}

QSize StyleAccuracyBar::sizeHint() const {
  return {120, thickness_};
}

void StyleAccuracyBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF track(rect());
  const double radius = track.height() / 2;
  QPainterPath ground;
  ground.addRoundedRect(track, radius, radius);
  painter.fillPath(ground, OrvColors::orvBorder(this));
  if (accuracy_ <= 0) return;
  QPainterPath filled;
  filled.addRoundedRect(QRectF(track.topLeft(), QSizeF(track.width() * accuracy_, track.height())), radius,
                        radius);
  painter.fillPath(filled, fillColor());
}

}  // namespace orv::ui

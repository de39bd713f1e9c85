#include "orv_canvas_ui/src/features/design/workspace/toolbar/toolbar_card.h"

#include <QPainter>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"

namespace orv::ui {

ToolbarCard::ToolbarCard(QWidget* parent) : QWidget(parent) {}

void ToolbarCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(settings_kit::line());
  QColor fill(0xF8, 0xFA, 0xFC);
  fill.setAlphaF(0.94f);
  painter.setBrush(fill);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace orv::ui

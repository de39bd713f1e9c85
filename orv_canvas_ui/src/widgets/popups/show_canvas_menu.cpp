#include "orv_canvas_ui/src/widgets/popups/show_canvas_menu.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/theme/orv_colors.h"

namespace orv::ui {

CanvasMenuCard::CanvasMenuCard(std::optional<QColor> background, QWidget* parent)
    : QWidget(parent), background_(background.value_or(OrvColors::orvSurface(parent))) {
  setObjectName(QStringLiteral("canvas_menu"));
  setMinimumWidth(kMinWidth);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 8, 0, 8);
  column->setSpacing(0);
}

QToolButton* CanvasMenuCard::addEntry(const QString& label, const std::optional<QColor>& textColor,
                                      int height) {
  auto* button = new QToolButton(this);
  button->setObjectName(QStringLiteral("canvas_menu_entry_%1").arg(layout()->count()));
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setAutoRaise(true);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  button->setFixedHeight(height > 0 ? height : kEntryHeight);
  button->setText(label);
  const QColor text = textColor.value_or(OrvColors::orvTextPrimary(this));
  button->setStyleSheet(
      QStringLiteral("QToolButton { color: %1; text-align: left; padding: 0 16px; }").arg(text.name()));
  layout()->addWidget(button);
  return button;
}

void CanvasMenuCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  painter.fillPath(card, background_);
  painter.setPen(QPen(OrvColors::orvBorder(this), 1));
  painter.drawPath(card);
}

}  // namespace orv::ui

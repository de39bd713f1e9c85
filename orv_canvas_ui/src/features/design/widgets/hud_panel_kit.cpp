#include "orv_canvas_ui/src/features/design/widgets/hud_panel_kit.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui::hud_kit {

QColor faded(QColor colour, double opacity) {
  colour.setAlphaF(float(opacity));
  return colour;
}

QString cssOf(const QColor& c) {
  return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

QLabel* text(const QString& s, double size, int weight, const QColor& colour, QWidget* parent) {
  QLabel* label = settings_kit::makeLabel(s, size, weight, colour, parent);
  label->setWordWrap(true);
  return label;
}

QVBoxLayout* card(const QString& title, const QColor& titleColour, const QString& objectName, QWidget* parent,
                  QVBoxLayout* into) {
  auto* box = new QWidget(parent);
  box->setAttribute(Qt::WA_StyledBackground);
  box->setObjectName(objectName);
  box->setStyleSheet(QStringLiteral("#%1{background:%2;border-radius:12px;}").arg(objectName, cssOf(kCard)));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(10, 8, 10, 10);
  column->setSpacing(6);
  column->addWidget(text(title, 10, QFont::Bold, titleColour, box));
  into->addWidget(box);
  return column;
}

QToolButton* closeButton(const QString& objectName, std::function<void()> onClose, QWidget* parent) {
  auto* close = new QToolButton(parent);
  close->setObjectName(objectName);
  close->setText(QStringLiteral("\u2715"));
  close->setAutoRaise(true);
  close->setToolTip(S::current()->t(QStringLiteral("common.close")));
  QObject::connect(close, &QToolButton::clicked, close, [onClose = std::move(onClose)] {
    if (onClose) onClose();
  });
  return close;
}

QVBoxLayout* scrollingBody(QWidget* panel, QVBoxLayout* into, QWidget** body) {
  auto* scroll = new QScrollArea(panel);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
  *body = new QWidget(scroll);
  (*body)->setAutoFillBackground(false);
  auto* column = new QVBoxLayout(*body);
  column->setContentsMargins(12, 4, 12, 12);
  column->setSpacing(8);
  scroll->setWidget(*body);
  into->addWidget(scroll, 1);
  return column;
}

void paintPanel(QWidget* panel) {
  QPainter painter(panel);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(faded(kPanel, 0.96));
  painter.drawRoundedRect(QRectF(panel->rect()), 16, 16);
}

}  // namespace orv::ui::hud_kit

#include "orv_canvas_ui/src/features/design/workspace/settings/settings_section_parts.h"

#include <QHBoxLayout>
#include <QPainter>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"

namespace orv::ui {
namespace {

void drawLine(QWidget& widget, double inset, double opacity) {
  QPainter painter(&widget);
  painter.setPen(QPen(settings_kit::line(opacity), 0.5));
  const double y = widget.height() / 2.0;
  painter.drawLine(QPointF(inset, y), QPointF(widget.width() - inset, y));
}

}  // namespace

SettingsSectionLabel::SettingsSectionLabel(const QString& text, QWidget* parent)
    : QWidget(parent), text_(text.toUpper()) {
  setObjectName(QStringLiteral("SettingsSectionLabel"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 10, 14, 4);
  QLabel* label = settings_kit::makeLabel(text_, 9.5, QFont::Bold, settings_kit::text(0.40), this);
  QFont font = label->font();
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.9);
  label->setFont(font);
  row->addWidget(label);
}

SettingsThinDivider::SettingsThinDivider(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("SettingsThinDivider"));
  setFixedHeight(10);
}

void SettingsThinDivider::paintEvent(QPaintEvent*) {
  drawLine(*this, 0, 0.55);
}

SettingsRowDivider::SettingsRowDivider(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("SettingsRowDivider"));
  setFixedHeight(1);
}

void SettingsRowDivider::paintEvent(QPaintEvent*) {
  drawLine(*this, 14, 0.40);
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/workspace/settings_chip.h"

#include <QFontMetrics>
#include <QPainter>

#include "orv_canvas_ui/src/features/design/workspace/settings_kit_colors.h"

namespace orv::ui {
namespace {

QFont chipFont(QFont font) {
  font.setPixelSize(11);
  font.setWeight(QFont::Bold);
  return font;
}

}  // namespace

SettingsChip::SettingsChip(const QString& label, bool selected, std::function<void()> onTap, bool enabled,
                           QWidget* parent)
    : SettingsTapArea(enabled ? std::move(onTap) : std::function<void()>(), parent),
      label_(label),
      selected_(selected),
      enabled_(enabled) {
  setObjectName(QStringLiteral("SettingsChip"));
  const QFontMetrics metrics(chipFont(font()));
  setFixedSize(metrics.horizontalAdvance(label_) + 20, metrics.height() + 10);
}

void SettingsChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!enabled_) painter.setOpacity(0.40);
  painter.setPen(Qt::NoPen);
  painter.setBrush(selected_ ? settings_kit::accent() : settings_kit::line(0.40));
  painter.drawRoundedRect(rect(), 6, 6);
  painter.setFont(chipFont(font()));
  painter.setPen(selected_ ? QColor(Qt::white) : settings_kit::text(0.55));
  painter.drawText(rect(), Qt::AlignCenter, label_);
}

}  // namespace orv::ui

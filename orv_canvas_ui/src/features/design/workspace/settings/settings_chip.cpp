#include "orv_canvas_ui/src/features/design/workspace/settings/settings_chip.h"

#include <QEasingCurve>
#include <QFontMetrics>
#include <QPainter>
#include <QVariantAnimation>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/widgets/cambio_animato.h"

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
      enabled_(enabled),
      look_(selected ? 1.0 : 0.0) {
  setObjectName(QStringLiteral("SettingsChip"));
  const QFontMetrics metrics(chipFont(font()));
  setFixedSize(metrics.horizontalAdvance(label_) + 20, metrics.height() + 10);
}

void SettingsChip::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  if (!change_) {
    change_ = new QVariantAnimation(this);
    change_->setDuration(150);
    change_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(change_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
      look_ = value.toDouble();
      update();
    });
  }
  change_->stop();
  change_->setStartValue(look_);
  change_->setEndValue(selected ? 1.0 : 0.0);
  change_->start();
}

void SettingsChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!enabled_) painter.setOpacity(0.40);
  painter.setPen(Qt::NoPen);
  painter.setBrush(mescolaColori(settings_kit::line(0.40), settings_kit::accent(), look_));
  painter.drawRoundedRect(rect(), 6, 6);
  painter.setFont(chipFont(font()));
  painter.setPen(mescolaColori(settings_kit::text(0.55), QColor(Qt::white), look_));
  painter.drawText(rect(), Qt::AlignCenter, label_);
}

}  // namespace orv::ui

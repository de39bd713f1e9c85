#include "orv_canvas_ui/src/features/design/workspace/settings/settings_switch_row.h"

#include <QHBoxLayout>
#include <QPainter>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_tap_area.h"
#include "orv_canvas_ui/src/theme/orv_colors.h"

namespace orv::ui {
namespace {

// Drawn at 80 % of a 51 x 31 switch.
class SwitchKnob final : public SettingsTapArea {
 public:
  SwitchKnob(bool on, std::function<void()> onTap, QWidget* parent)
      : SettingsTapArea(std::move(onTap), parent), on_(on) {
    setObjectName(QStringLiteral("interruttore"));
    setFixedSize(41, 25);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(on_ ? SettingsSwitchRow::onTrack(OrvColors::_isDark(this)) : settings_kit::line());
    painter.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
    painter.setBrush(Qt::white);
    const double d = height() - 4;
    painter.drawEllipse(QRectF(on_ ? width() - d - 2 : 2, 2, d, d));
  }

 private:
  bool on_;
};

}  // namespace

QColor SettingsSwitchRow::onTrack(bool dark) {
  return dark ? QColor(0x30, 0xD1, 0x58) : QColor(0x34, 0xC7, 0x59);
}

SettingsSwitchRow::SettingsSwitchRow(const QIcon& icon, const QString& label, bool value,
                                     std::function<void(bool)> onChanged, QWidget* parent)
    : QWidget(parent), value_(value) {
  setObjectName(QStringLiteral("SettingsSwitchRow"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 8, 10, 8);
  row->setSpacing(10);
  row->addWidget(settings_kit::makeIcon(icon, 15, this, settings_kit::accent(0.75)));
  row->addWidget(settings_kit::makeLabel(label, 12.5, QFont::Medium, settings_kit::text(0.82), this), 1);
  auto tap = [onChanged = std::move(onChanged), value] {
    if (onChanged) onChanged(!value);
  };
  row->addWidget(new SwitchKnob(value, std::move(tap), this));
}

}  // namespace orv::ui

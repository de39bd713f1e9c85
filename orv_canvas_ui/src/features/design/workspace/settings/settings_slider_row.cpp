#include "orv_canvas_ui/src/features/design/workspace/settings/settings_slider_row.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/widgets/cursore_senza_rotella.h"

namespace orv::ui {

SettingsSliderRow::SettingsSliderRow(const QIcon& icon, const QString& label, double value, double min,
                                     double max, std::function<void(double)> onChanged,
                                     const QString& valueText, int divisions, QWidget* parent)
    : QWidget(parent), min_(min), max_(std::max(min, max)), divisions_(std::max(1, divisions)) {
  setObjectName(QStringLiteral("SettingsSliderRow"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 8, 14, 4);
  auto* top = new QHBoxLayout();
  top->setSpacing(10);
  top->addWidget(settings_kit::makeIcon(icon, 15, this, settings_kit::accent(0.75)));
  top->addWidget(settings_kit::makeLabel(label, 12.5, QFont::Medium, settings_kit::text(0.82), this), 1);
  valueLabel_ = settings_kit::makeLabel(valueText, 11, QFont::Normal, settings_kit::text(0.50), this);
  top->addWidget(valueLabel_);
  column->addLayout(top);

  slider_ = new CursoreSenzaRotella(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("cursore"));
  slider_->setRange(0, divisions_);
  slider_->setValue(positionOf(value));
  column->addWidget(slider_);
  connect(slider_, &QSlider::valueChanged, this, [this, onChanged = std::move(onChanged)](int) {
    if (onChanged) onChanged(shownValue());
  });
}

int SettingsSliderRow::positionOf(double value) const {
  const double span = max_ - min_;
  const double clamped = std::isfinite(value) ? std::clamp(value, min_, max_) : min_;
  return span > 0 ? int(std::lround((clamped - min_) / span * divisions_)) : 0;
}

void SettingsSliderRow::setValue(double value) {
  if (slider_->isSliderDown()) return;
  const QSignalBlocker quiet(slider_);
  slider_->setValue(positionOf(value));
}

void SettingsSliderRow::setValueText(const QString& text) {
  valueLabel_->setText(text);
}

double SettingsSliderRow::shownValue() const {
  return min_ + (max_ - min_) * slider_->value() / divisions_;
}

}  // namespace orv::ui

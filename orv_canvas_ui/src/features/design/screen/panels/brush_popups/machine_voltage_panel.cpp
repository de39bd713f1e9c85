#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/machine_voltage_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_sidebar_sliders.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

const QString kVoltage = QStringLiteral("voltaggio");
const QString kYears = QStringLiteral("anni-pelle");
const QString kStroke = QStringLiteral("corsa");

}  // namespace

MachineVoltagePanel::MachineVoltagePanel(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), callbacks_(std::move(callbacks)) {
  setObjectName(QStringLiteral("pannello-macchina"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 16, 20, 20);
  QSlider* volts = addRow(kVoltage, QStringLiteral("\u26A1"), QStringLiteral("design.machine_voltage"), 16,
                          QStringLiteral("4 V"), QStringLiteral("12 V"));
  QSlider* years = addRow(kYears, QStringLiteral("\u231B"), QStringLiteral("design.anni_pelle"), 10, {}, {});
  QSlider* stroke = addRow(kStroke, QStringLiteral("\u2195"), QStringLiteral("design.machine_stroke"), 27,
                           QStringLiteral("1.8 mm"), QStringLiteral("4.5 mm"));
  const auto changed = [this](const std::function<void(double)>& to, double value) {
    if (refreshing_) return;
    if (to) to(value);
    refresh();
  };
  connect(volts, &QSlider::valueChanged, this,
          [this, changed](int step) { changed(callbacks_.onVoltage, 4 + step * 0.5); });
  connect(years, &QSlider::valueChanged, this,
          [this, changed](int step) { changed(callbacks_.onYears, step); });
  connect(stroke, &QSlider::valueChanged, this,
          [this, changed](int step) { changed(callbacks_.onStroke, 1.8 + step * 0.1); });
  refresh();
}

QSlider* MachineVoltagePanel::addRow(const QString& key, const QString& glyph, const QString& titleKey,
                                     int steps, const QString& low, const QString& high) {
  auto* column = static_cast<QVBoxLayout*>(layout());
  auto* header = new QHBoxLayout;
  header->addWidget(new QLabel(glyph, this));
  header->addWidget(new QLabel(S::current()->t(titleKey), this), 1);
  auto* value = new QLabel(this);
  value->setObjectName(key + QStringLiteral("-valore"));
  header->addWidget(value);
  column->addLayout(header);
  auto* slider = new QSlider(Qt::Horizontal, this);
  slider->setObjectName(key);
  slider->setRange(0, steps);
  column->addWidget(slider);
  if (!low.isEmpty()) {
    auto* ends = new QHBoxLayout;
    ends->addWidget(new QLabel(low, this));
    ends->addStretch(1);
    ends->addWidget(new QLabel(high, this));
    column->addLayout(ends);
  }
  return slider;
}

QSlider* MachineVoltagePanel::slider(const QString& key) const {
  return findChild<QSlider*>(key);
}

QString MachineVoltagePanel::valueText(const QString& key) const {
  const auto* label = findChild<QLabel*>(key + QStringLiteral("-valore"));
  return label ? label->text() : QString();
}

void MachineVoltagePanel::refresh() {
  if (!callbacks_.read) return;
  const Values v = callbacks_.read();
  refreshing_ = true;
  slider(kVoltage)->setValue(int(std::lround((std::clamp(v.volts, 4.0, 12.0) - 4) / 0.5)));
  slider(kYears)->setValue(int(std::lround(std::clamp(v.years, 0.0, 10.0))));
  slider(kStroke)->setValue(int(std::lround((std::clamp(v.strokeMm, 1.8, 4.5) - 1.8) / 0.1)));
  refreshing_ = false;
  findChild<QLabel*>(kVoltage + QStringLiteral("-valore"))->setText(QString::number(v.volts, 'f', 1) + " V");
  findChild<QLabel*>(kYears + QStringLiteral("-valore"))->setText(anniPelleLabel(v.years));
  findChild<QLabel*>(kStroke + QStringLiteral("-valore"))
      ->setText(QString::number(v.strokeMm, 'f', 1) + " mm");
}

void MachineVoltagePanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 245));
  painter.drawRoundedRect(QRectF(rect()), 20, 20);
}

}  // namespace orv::ui

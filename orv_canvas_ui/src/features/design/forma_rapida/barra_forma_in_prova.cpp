#include "orv_canvas_ui/src/features/design/forma_rapida/barra_forma_in_prova.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace orv::ui {

int BarraFormaInProva::sliderValue(double fluidity) {
  const double kept = std::isfinite(fluidity) ? std::clamp(fluidity, 0.0, 1.0) : 0.0;
  return static_cast<int>(std::round(kept * kSliderSteps));
}

BarraFormaInProva::BarraFormaInProva(double fluidity, std::function<void(double)> onFluidity,
                                     std::function<void()> onApply, std::function<void()> onCancel,
                                     const Testi& testi, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("barra-forma-in-prova"));
  auto* column = new QVBoxLayout(this);
  auto* hint = new QLabel(testi(QStringLiteral("design.quick_shape_trascina")), this);
  hint->setObjectName(QStringLiteral("forma-trascina"));
  column->addWidget(hint);

  auto* row = new QHBoxLayout();
  column->addLayout(row);
  row->addWidget(new QLabel(testi(QStringLiteral("design.quick_shape_fluidita")), this));
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("forma-fluidita"));
  slider_->setFixedWidth(150);
  slider_->setRange(0, kSliderSteps);
  slider_->setValue(sliderValue(fluidity));
  connect(slider_, &QSlider::valueChanged, this, [onFluidity = std::move(onFluidity)](int value) {
    if (onFluidity) onFluidity(static_cast<double>(value) / kSliderSteps);
  });
  row->addWidget(slider_);

  auto* apply =
      new QPushButton(QStringLiteral("\u2713 ") + testi(QStringLiteral("design.quick_shape_apply")), this);
  apply->setObjectName(QStringLiteral("forma-applica"));
  connect(apply, &QPushButton::clicked, this, [onApply = std::move(onApply)] {
    if (onApply) onApply();
  });
  row->addWidget(apply);

  auto* cancel = new QToolButton(this);
  cancel->setObjectName(QStringLiteral("forma-annulla"));
  cancel->setText(QStringLiteral("\u2715"));
  cancel->setToolTip(testi(QStringLiteral("design.quick_shape_annulla")));
  connect(cancel, &QToolButton::clicked, this, [onCancel = std::move(onCancel)] {
    if (onCancel) onCancel();
  });
  row->addWidget(cancel);
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/foto_pro/foto_slider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/cursore_senza_rotella.h"

namespace orv::ui {

QString testoFoto(const char* key, const StringParams& params) {
  return S::current()->t(QString::fromLatin1(key), params);
}

double clampSicuro(double value, double lo, double hi) {
  if (lo > hi) return (lo + hi) / 2;
  return std::clamp(value, lo, hi);
}

QLabel* titoloFoto(const char* key, QWidget* parent) {
  auto* title = new QLabel(testoFoto(key), parent);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  return title;
}

// FotoSlider

FotoSlider::FotoSlider(Props props, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 2, 0, 2);
  column->setSpacing(2);
  auto* row = new QHBoxLayout();
  label_ = new QLabel(this);
  value_ = new QLabel(this);
  value_->setObjectName(QStringLiteral("foto_slider_valore"));
  row->addWidget(label_, 1);
  row->addWidget(value_);
  column->addLayout(row);
  help_ = new QLabel(this);
  help_->setWordWrap(true);
  column->addWidget(help_);
  slider_ = new CursoreSenzaRotella(Qt::Horizontal, this);
  slider_->setRange(0, kPassi);
  column->addWidget(slider_);
  QObject::connect(slider_, &QSlider::valueChanged, this, [this](int step) {
    if (!props_.alCambio) return;
    const double span = props_.max - props_.min;
    props_.alCambio(props_.min + span * step / kPassi);
  });
  aggiorna(std::move(props));
}

void FotoSlider::aggiorna(Props props) {
  props_ = std::move(props);
  QFont font = label_->font();
  font.setPointSizeF(props_.grande ? 11 : 9);
  label_->setFont(font);
  // A slider made before its first props has no label yet.
  label_->setText(props_.etichetta.isEmpty() ? QString() : S::current()->t(props_.etichetta));
  help_->setVisible(props_.aiuto.has_value());
  if (props_.aiuto) help_->setText(S::current()->t(*props_.aiuto));
  value_->setText(testoDelValore());
  slider_->setEnabled(bool(props_.alCambio));
  const double span = props_.max - props_.min;
  const double at = span > 0 ? (clampSicuro(props_.valore, props_.min, props_.max) - props_.min) / span : 0;
  if (!slider_->isSliderDown()) {
    const QSignalBlocker quiet(slider_);
    slider_->setValue(static_cast<int>(std::lround(at * kPassi)));
  }
}

QString FotoSlider::testoDelValore() const {
  if (props_.testoValore) return *props_.testoValore;
  const double shown = props_.valoreMostrato.value_or(props_.valore);
  // Rounded first, so -0.35 shown as a whole number reads -35 and a tiny negative reads 0.
  const double scale = std::pow(10.0, props_.decimali);
  const double rounded = std::round(shown * scale) / scale;
  return QString::number(rounded == 0 ? 0.0 : rounded, 'f', props_.decimali);
}

}  // namespace orv::ui

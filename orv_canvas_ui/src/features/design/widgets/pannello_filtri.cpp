#include "orv_canvas_ui/src/features/design/widgets/pannello_filtri.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

constexpr int kPassiFiltro = 1000;

QString testoFiltri(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

struct VoceFiltro {
  FiltroLivello filtro;
  const char* name;
  const char* label;
  const char* sizeLabel;
};

constexpr VoceFiltro kFiltri[] = {
    {FiltroLivello::puntini, "puntini", "design.filtro_puntini", "design.filtro_grandezza_puntini"},
    {FiltroLivello::sfoca, "sfoca", "design.filtro_sfoca", "design.filtro_grandezza"},
    {FiltroLivello::mosso, "mosso", "design.filtro_mosso", "design.filtro_grandezza"},
    {FiltroLivello::grana, "grana", "design.filtro_grana", nullptr},
};

int passoDelFiltro(double value, double min, double max) {
  const double at = max > min ? (std::clamp(value, min, max) - min) / (max - min) : 0;
  return static_cast<int>(std::lround(at * kPassiFiltro));
}

}  // namespace

std::optional<std::pair<double, double>> rangeGrandezzaFiltro(FiltroLivello filtro) {
  switch (filtro) {
    case FiltroLivello::puntini:
      return std::pair(0.5, 6.0);
    case FiltroLivello::sfoca:
      return std::pair(0.2, 8.0);
    case FiltroLivello::mosso:
      return std::pair(0.5, 20.0);
    case FiltroLivello::grana:
      break;
  }
  return std::nullopt;
}

QString testoMillimetri(double mm) {
  return QString::number(mm, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" mm");
}

PannelloFiltri::PannelloFiltri(const StatoFiltri& stato, PannelloFiltriAzioni azioni, QWidget* parent)
    : QFrame(parent), stato_(stato), azioni_(std::move(azioni)) {
  setObjectName(QStringLiteral("pannello_filtri"));
  setFixedWidth(280);
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::WindowText, Qt::black);
  setPalette(white);
  auto* column = new QVBoxLayout(this);
  auto* header = new QHBoxLayout();
  auto* title = new QLabel(testoFiltri("design.filtri_titolo"), this);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  header->addWidget(title, 1);
  auto* close = new QPushButton(QStringLiteral("\u2715"), this);
  close->setObjectName(QStringLiteral("filtri_chiudi"));
  close->setFlat(true);
  header->addWidget(close);
  column->addLayout(header);
  QObject::connect(close, &QPushButton::clicked, this, [this] {
    if (azioni_.alChiudi) azioni_.alChiudi();
  });
  auto* pills = new QHBoxLayout();
  for (const VoceFiltro& f : kFiltri) {
    auto* pill = new QPushButton(testoFiltri(f.label), this);
    pill->setObjectName(QStringLiteral("filtro_") + QString::fromLatin1(f.name));
    pill->setCheckable(true);
    pills->addWidget(pill);
    filtri_.push_back(pill);
    const FiltroLivello which = f.filtro;
    QObject::connect(pill, &QPushButton::clicked, this, [this, which] {
      if (azioni_.alFiltro) azioni_.alFiltro(which);
    });
  }
  column->addLayout(pills);
  mm_ = cursore("filtro_mm", valoreMm_, nullptr, &azioni_.alMm, 0, 1);
  rigaMm_ = mm_->parentWidget();
  etichettaMm_ = rigaMm_->findChild<QLabel*>(QStringLiteral("etichetta"));
  angolo_ = cursore("filtro_angolo", valoreAngolo_, "design.filtro_angolo", &azioni_.alAngolo, 0, 180);
  rigaAngolo_ = angolo_->parentWidget();
  quanto_ = cursore("filtro_quanto", valoreQuanto_, "design.filtro_quanto", &azioni_.alQuanto, 0.05, 1);
  rigaQuanto_ = quanto_->parentWidget();
  for (QWidget* row : {rigaQuanto_, rigaMm_, rigaAngolo_}) column->addWidget(row);
  auto* buttons = new QHBoxLayout();
  auto* before = new QPushButton(testoFiltri("design.filtro_tieni_prima"), this);
  before->setObjectName(QStringLiteral("filtro_prima"));
  auto* apply = new QPushButton(testoFiltri("design.filtro_applica"), this);
  apply->setObjectName(QStringLiteral("filtro_applica"));
  buttons->addWidget(before, 1);
  buttons->addWidget(apply, 1);
  column->addLayout(buttons);
  QObject::connect(before, &QPushButton::pressed, this, [this] {
    if (azioni_.alPrima) azioni_.alPrima(true);
  });
  QObject::connect(before, &QPushButton::released, this, [this] {
    if (azioni_.alPrima) azioni_.alPrima(false);
  });
  QObject::connect(apply, &QPushButton::clicked, this, [this] {
    if (azioni_.alApplica) azioni_.alApplica();
  });
  aggiorna();
}

QSlider* PannelloFiltri::cursore(const char* key, QLabel*& value, const char* label,
                                 std::function<void(double)>* action, double min, double max) {
  auto* row = new QWidget(this);
  auto* column = new QVBoxLayout(row);
  column->setContentsMargins(0, 0, 0, 0);
  auto* top = new QHBoxLayout();
  auto* name = new QLabel(label ? testoFiltri(label) : QString(), row);
  name->setObjectName(QStringLiteral("etichetta"));
  value = new QLabel(row);
  value->setObjectName(QString::fromLatin1(key) + QStringLiteral("_valore"));
  top->addWidget(name, 1);
  top->addWidget(value);
  column->addLayout(top);
  auto* slider = new QSlider(Qt::Horizontal, row);
  slider->setObjectName(QString::fromLatin1(key));
  slider->setRange(0, kPassiFiltro);
  slider->setProperty("min", min);
  slider->setProperty("max", max);
  column->addWidget(slider);
  QObject::connect(slider, &QSlider::valueChanged, this, [slider, action](int step) {
    const double lo = slider->property("min").toDouble();
    const double hi = slider->property("max").toDouble();
    if (*action) (*action)(lo + (hi - lo) * step / kPassiFiltro);
  });
  return slider;
}

void PannelloFiltri::aggiorna() {
  for (std::size_t i = 0; i < filtri_.size(); ++i) {
    const QSignalBlocker quiet(filtri_[i]);
    filtri_[i]->setChecked(kFiltri[i].filtro == stato_.filtro);
  }
  const VoceFiltro& chosen = *std::find_if(std::begin(kFiltri), std::end(kFiltri),
                                           [&](const VoceFiltro& f) { return f.filtro == stato_.filtro; });
  const std::optional<std::pair<double, double>> range = rangeGrandezzaFiltro(stato_.filtro);
  rigaMm_->setVisible(range.has_value());
  rigaQuanto_->setVisible(!range);
  rigaAngolo_->setVisible(stato_.filtro == FiltroLivello::puntini || stato_.filtro == FiltroLivello::mosso);
  const auto show = [](QSlider* slider, double v) {
    if (slider->isSliderDown()) return;
    const QSignalBlocker quiet(slider);
    slider->setValue(
        passoDelFiltro(v, slider->property("min").toDouble(), slider->property("max").toDouble()));
  };
  if (range) {
    mm_->setProperty("min", range->first);
    mm_->setProperty("max", range->second);
    etichettaMm_->setText(testoFiltri(chosen.sizeLabel));
    valoreMm_->setText(testoMillimetri(stato_.dimensione));
    show(mm_, stato_.dimensione);
  }
  valoreAngolo_->setText(QString::number(std::lround(stato_.angolo)) + QStringLiteral("\u00B0"));
  show(angolo_, stato_.angolo);
  valoreQuanto_->setText(QString::number(std::lround(stato_.quantita * 100)) + QStringLiteral("%"));
  show(quanto_, stato_.quantita);
}

}  // namespace orv::ui

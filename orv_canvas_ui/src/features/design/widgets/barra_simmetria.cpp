#include "orv_canvas_ui/src/features/design/widgets/barra_simmetria.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/widgets/chip_della_barra.h"
#include "orv_canvas_ui/src/features/design/widgets/design_zona_pannello.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/i18n/key_text.h"

namespace orv::ui {

BarraSimmetria::BarraSimmetria(BarraSimmetriaParams params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)) {
  setObjectName(QStringLiteral("barra_simmetria"));
  auto* row = new QWidget;
  row->setMinimumHeight(kAltezzaMinima - 2 * PillolaZona::kOmbra);
  auto* items = new QHBoxLayout(row);
  items->setContentsMargins(8, 0, 8, 0);
  items->setSpacing(8);
  hub_ = new QLabel(QStringLiteral("\u2739"), row);
  items->addWidget(hub_);
  items->addWidget(new QLabel(keyText("design.symmetry_raggi"), row));
  raggi_ = new QSlider(Qt::Horizontal, row);
  raggi_->setObjectName(QStringLiteral("simmetria_raggi"));
  raggi_->setRange(2, 12);
  raggi_->setPageStep(1);
  raggi_->setFixedWidth(kLarghezzaSlider);
  items->addWidget(raggi_);
  numero_ = new QLabel(row);
  numero_->setObjectName(QStringLiteral("simmetria_raggi_numero"));
  items->addWidget(numero_);
  auto* divider = new QFrame(row);
  divider->setFrameShape(QFrame::VLine);
  divider->setFixedWidth(1);
  divider->setStyleSheet(QStringLiteral("color: %1;").arg(settings_kit::line().name()));
  items->addWidget(divider);
  items->addWidget(new QLabel(keyText("design.symmetry_raggi_specchiati"), row));
  specchiati_ = chipDi(QStringLiteral("simmetria_specchiati"), QString(), row);
  items->addWidget(specchiati_);

  connect(raggi_, &QSlider::sliderPressed, this, [this] {
    if (params_.onInizio) params_.onInizio();
  });
  connect(raggi_, &QSlider::valueChanged, this, [this](int value) {
    if (value != mostrati_ && params_.onRaggi) params_.onRaggi(value);
  });
  connect(specchiati_, &QToolButton::clicked, this, [this] {
    if (params_.onSpecchiati) params_.onSpecchiati();
  });

  auto* own = new QVBoxLayout(this);
  own->setContentsMargins(0, 0, 0, 0);
  own->setSizeConstraint(QLayout::SetFixedSize);
  own->addWidget(new PillolaZona(row, 6, PillolaZona::kRaggio, this));
  aggiorna(4, false, false);
}

void BarraSimmetria::aggiorna(int raggiMostrati, bool radialeAcceso, bool specchiati) {
  mostrati_ = raggiMostrati;
  {
    const QSignalBlocker quiet(raggi_);
    raggi_->setValue(std::clamp(raggiMostrati, 2, 12));
  }
  const QString tint = radialeAcceso ? settings_kit::accent().name() : settings_kit::text().name();
  hub_->setStyleSheet(QStringLiteral("color: %1;").arg(tint));
  numero_->setText(QString::number(raggiMostrati));
  numero_->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;").arg(tint));
  specchiati_->setText(keyText(specchiati ? "design.correzione_si" : "design.correzione_no"));
  stileChip(specchiati_, specchiati ? Evidenza::piena : Evidenza::tinta);
}

}  // namespace orv::ui

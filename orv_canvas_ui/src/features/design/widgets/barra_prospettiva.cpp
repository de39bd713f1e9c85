#include "orv_canvas_ui/src/features/design/widgets/barra_prospettiva.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/widgets/chip_della_barra.h"
#include "orv_canvas_ui/src/features/design/widgets/design_zona_pannello.h"
#include "orv_canvas_ui/src/i18n/key_text.h"

namespace orv::ui {
namespace {

struct PillolaModo {
  ModoProspettiva modo;
  const char* key;
  const char* label;
};

constexpr PillolaModo kModi[] = {
    {ModoProspettiva::unPunto, "prospettiva_modo_unPunto", "design.prospettiva_1_punto"},
    {ModoProspettiva::duePunti, "prospettiva_modo_duePunti", "design.prospettiva_2_punti"},
    {ModoProspettiva::trePunti, "prospettiva_modo_trePunti", "design.prospettiva_3_punti"},
    {ModoProspettiva::isometrica, "prospettiva_modo_isometrica", "design.prospettiva_isometrica"},
};

}  // namespace

BarraProspettiva::BarraProspettiva(const GuideProspettiva& guide, BarraProspettivaParams params,
                                   QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("barra_prospettiva"));
  auto* row = new QWidget;
  row->setMinimumHeight(kAltezzaMinima - 2 * PillolaZona::kOmbra);
  auto* chips = new QHBoxLayout(row);
  chips->setContentsMargins(4, 0, 4, 0);
  chips->setSpacing(4);
  for (const PillolaModo& pill : kModi) {
    QToolButton* chip = chipDi(QString::fromLatin1(pill.key), keyText(pill.label), row);
    stileChip(chip, guide.modo() == pill.modo ? Evidenza::piena : Evidenza::tinta);
    connect(chip, &QToolButton::clicked, this, [onModo = params.onModo, modo = pill.modo] {
      if (onModo) onModo(modo);
    });
    chips->addWidget(chip);
  }
  const QString snap = keyText("design.prospettiva_aggancia") + QStringLiteral(" \u00b7 ") +
                       keyText(guide.aggancia() ? "design.correzione_si" : "design.correzione_no");
  QToolButton* aggancia = chipDi(QStringLiteral("prospettiva_aggancia"), snap, row);
  stileChip(aggancia, guide.aggancia() ? Evidenza::piena : Evidenza::tinta);
  connect(aggancia, &QToolButton::clicked, this, [on = params.onAggancia] {
    if (on) on();
  });
  chips->addWidget(aggancia);
  QToolButton* chiudi = chipDi(QStringLiteral("prospettiva_chiudi"), QStringLiteral("\u2715"), row);
  chiudi->setToolTip(keyText("design.prospettiva_chiudi"));
  stileChip(chiudi, Evidenza::nessuna);
  connect(chiudi, &QToolButton::clicked, this, [on = params.onChiudi] {
    if (on) on();
  });
  chips->addWidget(chiudi);

  auto* own = new QVBoxLayout(this);
  own->setContentsMargins(0, 0, 0, 0);
  own->setSizeConstraint(QLayout::SetFixedSize);
  own->addWidget(new PillolaZona(row, 6, PillolaZona::kRaggio, this));
}

}  // namespace orv::ui

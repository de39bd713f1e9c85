#include "zr_design/src/core/theme/scheda_su_velo.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zr {
namespace {

constexpr int kMargin = 24;

QLabel* riga(const RigaScheda& testo, QWidget* parent) {
  auto* label = new QLabel(testo.testo, parent);
  if (!testo.chiave.isEmpty()) label->setObjectName(testo.chiave);
  label->setWordWrap(true);
  return label;
}

}  // namespace

QWidget* schedaSuVelo(const SchedaSuVelo& scheda, QWidget* parent) {
  auto* velo = new QWidget(parent);
  velo->setObjectName(scheda.chiave);
  velo->setAttribute(Qt::WA_StyledBackground, true);
  velo->setStyleSheet(QStringLiteral("#%1 { background: rgba(0, 0, 0, 138); }").arg(scheda.chiave));
  auto* outer = new QVBoxLayout(velo);
  outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);

  auto* scroll = new QScrollArea(velo);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setMaximumWidth(scheda.larghezzaMassima);
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  auto* card = new QFrame();
  card->setObjectName(scheda.chiave + QStringLiteral("_scheda"));
  card->setStyleSheet(
      QStringLiteral("#%1 { background: white; border-radius: 16px; }").arg(card->objectName()));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  column->setSpacing(0);
  QLabel* title = riga(scheda.titolo, card);
  QFont big = title->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setWeight(QFont::DemiBold);
  title->setFont(big);
  column->addWidget(title);
  for (const RigaScheda& testo : scheda.righe) {
    column->addSpacing(12);
    column->addWidget(riga(testo, card));
  }
  column->addSpacing(20);
  auto* row = new QHBoxLayout();
  row->setSpacing(8);
  row->addStretch(1);
  for (const TastoScheda& tasto : scheda.tasti) {
    auto* button = new QPushButton(tasto.testo, card);
    button->setObjectName(tasto.chiave);
    button->setFlat(!tasto.pieno);
    button->setDefault(tasto.pieno);
    QObject::connect(button, &QPushButton::clicked, button, tasto.azione);
    row->addWidget(button);
  }
  column->addLayout(row);
  scroll->setWidget(card);
  scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  outer->addStretch(1);
  outer->addWidget(scroll, 0, Qt::AlignHCenter);
  outer->addStretch(1);
  return velo;
}

}  // namespace zr

#include "zr_design/src/core/theme/scheda_su_velo.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace zr {
namespace {

constexpr int kMargin = 24;

// Sizes the card to the veil: as wide as it may be, as tall as its text needs, scrolling
// only when the veil is shorter than that.
class MisuraScheda final : public QObject {
 public:
  MisuraScheda(QScrollArea* scroll, QWidget* card, int larghezzaMassima, QObject* parent)
      : QObject(parent), scroll_(scroll), card_(card), larghezzaMassima_(larghezzaMassima) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      const QWidget* velo = static_cast<QWidget*>(watched);
      const int width = std::max(0, std::min(larghezzaMassima_, velo->width() - 2 * kMargin));
      const int needed =
          card_->hasHeightForWidth() ? card_->heightForWidth(width) : card_->sizeHint().height();
      scroll_->setFixedSize(width, std::max(0, std::min(needed, velo->height() - 2 * kMargin)));
    }
    return false;
  }

 private:
  QScrollArea* scroll_;
  QWidget* card_;
  int larghezzaMassima_;
};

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
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  velo->installEventFilter(new MisuraScheda(scroll, card, scheda.larghezzaMassima, velo));
  outer->addStretch(1);
  outer->addWidget(scroll, 0, Qt::AlignHCenter);
  outer->addStretch(1);
  return velo;
}

}  // namespace zr

#include "orv_canvas_ui/src/features/design/widgets/design_zona_pannello.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "orv_canvas_ui/src/features/design/widgets/chip_della_barra.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/i18n/key_text.h"
#include "orv_canvas_ui/src/theme/orv_colors.h"
#include "orv_canvas_ui/src/widgets/with_opacity.h"

namespace orv::ui {
namespace {

QToolButton* bottoneLargo(const QString& key, const QString& glifo, const QString& testo, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(key);
  button->setText(glifo + QStringLiteral("  ") + testo);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return button;
}

}  // namespace

PillolaZona::PillolaZona(QWidget* child, int spacing, double raggio, QWidget* parent)
    : QWidget(parent), raggio_(raggio) {
  setAttribute(Qt::WA_TranslucentBackground);
  auto* layout = new QVBoxLayout(this);
  const int m = kOmbra + spacing;
  layout->setContentsMargins(m, m, m, m);
  layout->setSpacing(0);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  child->setParent(this);
  layout->addWidget(child);
}

void PillolaZona::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF card = QRectF(rect()).adjusted(kOmbra, kOmbra, -kOmbra, -kOmbra);
  const double r = std::min(raggio_, std::min(card.width(), card.height()) / 2);
  // The raised look: fading rings a little below the card.
  painter.setPen(Qt::NoPen);
  constexpr int kPassi = 4;
  for (int i = kPassi; i >= 1; --i) {
    const double grow = double(kOmbra) / 2 * i / kPassi;
    painter.setBrush(QColor(0, 0, 0, 8));
    painter.drawRoundedRect(card.translated(0, 2).adjusted(-grow, -grow, grow, grow), r + grow, r + grow);
  }
  painter.setBrush(withOpacity(OrvColors::orvSurface(this), 0.97));
  painter.setPen(QPen(withOpacity(OrvColors::orvBorder(this), 0.6), 1));
  painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), r, r);
}

DesignZonaPannello::DesignZonaPannello(ZonaDellaSelezione& zona, DesignZonaPannelloParams params,
                                       QWidget* parent)
    : QWidget(parent), zona_(zona), params_(std::move(params)) {
  auto* column = new QWidget;
  column->setFixedWidth(kLarghezza);
  auto* rows = new QVBoxLayout(column);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(4);

  auto* titleRow = new QHBoxLayout;
  titleRow->setContentsMargins(0, 0, 0, 0);
  titleRow->addWidget(
      settings_kit::makeLabel(keyText("design.zona_titolo"), 14, QFont::Bold, settings_kit::text(), column),
      1);
  pulisci_ = new QToolButton(column);
  pulisci_->setObjectName(QStringLiteral("zona_pulisci"));
  pulisci_->setText(QStringLiteral("\u2715"));
  pulisci_->setToolTip(keyText("design.zona_pulisci"));
  pulisci_->setAutoRaise(true);
  connect(pulisci_, &QToolButton::clicked, this, [this] { zona_.pulisci(); });
  titleRow->addWidget(pulisci_);
  rows->addLayout(titleRow);

  auto* edgeRow = new QHBoxLayout;
  edgeRow->setContentsMargins(0, 0, 0, 0);
  edgeRow->addWidget(
      settings_kit::makeLabel(keyText("design.zona_bordo"), 12, QFont::Normal, settings_kit::text(), column),
      1);
  valoreBordo_ = settings_kit::makeLabel(QString(), 12, QFont::DemiBold, settings_kit::text(), column);
  valoreBordo_->setObjectName(QStringLiteral("zona_bordo_valore"));
  edgeRow->addWidget(valoreBordo_);
  rows->addLayout(edgeRow);

  bordo_ = new QSlider(Qt::Horizontal, column);
  bordo_->setObjectName(QStringLiteral("zona_bordo"));
  bordo_->setRange(0, static_cast<int>(kZonaBordoMassimo));
  connect(bordo_, &QSlider::valueChanged, this, [this](int value) { zona_.impostaBordo(value); });
  rows->addWidget(bordo_);
  rows->addSpacing(2);

  inverti_ = bottoneLargo(QStringLiteral("zona_inverti"), QStringLiteral("\u21C4"),
                          keyText("design.zona_inverti"), column);
  connect(inverti_, &QToolButton::clicked, this, [this] { zona_.inverti(); });
  rows->addWidget(inverti_);
  salva_ = bottoneLargo(QStringLiteral("zona_salva"), QStringLiteral("\u2606"), keyText("design.zona_salva"),
                        column);
  connect(salva_, &QToolButton::clicked, this, [this] {
    if (params_.onSalva) params_.onSalva();
  });
  rows->addWidget(salva_);

  salvate_ = new QWidget(column);
  auto* savedColumn = new QVBoxLayout(salvate_);
  savedColumn->setContentsMargins(0, 2, 0, 0);
  savedColumn->setSpacing(4);
  savedColumn->addWidget(settings_kit::makeLabel(keyText("design.zona_salvate"), 11, QFont::Normal,
                                                 settings_kit::text(0.55), salvate_));
  righeSalvate_ = new QVBoxLayout;
  righeSalvate_->setContentsMargins(0, 0, 0, 0);
  righeSalvate_->setSpacing(4);
  savedColumn->addLayout(righeSalvate_);
  rows->addWidget(salvate_);

  restaDentro_ = new QCheckBox(keyText("design.zona_resta_dentro"), column);
  restaDentro_->setObjectName(QStringLiteral("zona_resta_dentro"));
  restaDentro_->setLayoutDirection(Qt::RightToLeft);
  connect(restaDentro_, &QCheckBox::toggled, this, [this](bool on) { zona_.impostaRestaDentro(on); });
  rows->addSpacing(2);
  rows->addWidget(restaDentro_);

  carta_ = new PillolaZona(column, 12, kRaggio, this);
  auto* own = new QVBoxLayout(this);
  own->setContentsMargins(0, 0, 0, 0);
  own->setSizeConstraint(QLayout::SetFixedSize);
  own->addWidget(carta_);

  ascolto_ = ListenerSubscription(zona_, [this] { aggiorna(); });
  aggiorna();
}

void DesignZonaPannello::aggiorna() {
  const bool aperto = zona_.pannelloAperto();
  // A closed panel is empty: its hidden card leaves it no room and no touches.
  carta_->setVisible(aperto);
  if (!aperto) {
    layout()->activate();
    return;
  }
  const bool ha = zona_.haZona();
  pulisci_->setVisible(ha);
  const double bordo = zona_.zona().bordo();
  valoreBordo_->setText(QString::number(std::lround(bordo)) + QStringLiteral(" px"));
  {
    const QSignalBlocker quiet(bordo_);
    bordo_->setValue(static_cast<int>(std::lround(bordo)));
  }
  inverti_->setEnabled(ha);
  salva_->setEnabled(ha);
  rifaiSalvate(params_.nomiSalvati ? params_.nomiSalvati() : std::vector<QString>{});
  {
    const QSignalBlocker quiet(restaDentro_);
    restaDentro_->setChecked(zona_.restaDentro());
  }
  layout()->activate();
}

void DesignZonaPannello::rifaiSalvate(const std::vector<QString>& nomi) {
  salvate_->setVisible(!nomi.empty());
  if (nomi == nomiMostrati_) return;
  nomiMostrati_ = nomi;
  while (QLayoutItem* item = righeSalvate_->takeAt(0)) {
    if (QLayout* row = item->layout()) {
      while (QLayoutItem* inner = row->takeAt(0)) {
        delete inner->widget();
        delete inner;
      }
    }
    delete item;
  }
  // The chips wrap onto as many rows as the panel's width asks.
  QHBoxLayout* row = nullptr;
  int used = 0;
  for (int i = 0; i < static_cast<int>(nomi.size()); ++i) {
    QToolButton* chip =
        chipDi(QStringLiteral("zona_salvata_") + QString::number(i), nomi[size_t(i)], salvate_);
    stileChip(chip, Evidenza::tinta);
    connect(chip, &QToolButton::clicked, this, [this, i] {
      if (params_.onRiprendi) params_.onRiprendi(i);
    });
    const int w = chip->sizeHint().width();
    if (!row || used + 4 + w > kLarghezza) {
      row = new QHBoxLayout;
      row->setContentsMargins(0, 0, 0, 0);
      row->setSpacing(4);
      righeSalvate_->addLayout(row);
      used = 0;
    } else {
      used += 4;
    }
    row->addWidget(chip);
    used += w;
  }
  for (int r = 0; r < righeSalvate_->count(); ++r) {
    if (auto* line = qobject_cast<QHBoxLayout*>(righeSalvate_->itemAt(r)->layout())) line->addStretch(1);
  }
}

DesignBarraZona::DesignBarraZona(ZonaDellaSelezione& zona, QWidget* parent) : QWidget(parent), zona_(zona) {
  auto* row = new QWidget;
  auto* chips = new QHBoxLayout(row);
  chips->setContentsMargins(0, 0, 0, 0);
  chips->setSpacing(4);
  aggiungi_ =
      chipDi(QStringLiteral("zona_aggiungi"), QStringLiteral("+  ") + keyText("design.zona_aggiungi"), row);
  connect(aggiungi_, &QToolButton::clicked, this, [this] { zona_.scegliModo(ModoZona::aggiungi); });
  togli_ =
      chipDi(QStringLiteral("zona_togli"), QStringLiteral("\u2212  ") + keyText("design.zona_togli"), row);
  connect(togli_, &QToolButton::clicked, this, [this] { zona_.scegliModo(ModoZona::togli); });
  auto* divider = new QFrame(row);
  divider->setFrameShape(QFrame::VLine);
  divider->setFixedWidth(1);
  divider->setStyleSheet(QStringLiteral("color: %1;").arg(settings_kit::line().name()));
  pannello_ = chipDi(QStringLiteral("zona_pannello"),
                     QStringLiteral("\u2630  ") + keyText("design.zona_titolo"), row);
  connect(pannello_, &QToolButton::clicked, this, [this] { zona_.apriChiudiPannello(); });
  chips->addWidget(aggiungi_);
  chips->addWidget(togli_);
  chips->addWidget(divider);
  chips->addWidget(pannello_);

  auto* own = new QVBoxLayout(this);
  own->setContentsMargins(0, 0, 0, 0);
  own->setSizeConstraint(QLayout::SetFixedSize);
  own->addWidget(new PillolaZona(row, 6, PillolaZona::kRaggio, this));

  ascolto_ = ListenerSubscription(zona_, [this] { aggiorna(); });
  aggiorna();
}

void DesignBarraZona::aggiorna() {
  stileChip(aggiungi_, zona_.modo() == ModoZona::aggiungi ? Evidenza::piena : Evidenza::nessuna);
  stileChip(togli_, zona_.modo() == ModoZona::togli ? Evidenza::piena : Evidenza::nessuna);
  stileChip(pannello_, zona_.pannelloAperto() ? Evidenza::tinta : Evidenza::nessuna);
  layout()->activate();
}

}  // namespace orv::ui

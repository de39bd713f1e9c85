#include "orv_canvas_ui/src/features/mannequin/corpo3d_giro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_canvas_ui/src/features/mannequin/maglia_interna_vista.h"
#include "orv_canvas_ui/src/features/mannequin/metro3d_vista.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/theme/orv_colors.h"

namespace orv::ui {
namespace {

constexpr std::uint32_t kBlu = 0xFF2563EB;
constexpr std::uint32_t kGrigio = 0xFFF1F3F6;

QString t(const char* chiave) {
  return S::current()->t(QString::fromUtf8(chiave));
}

}  // namespace

Corpo3dGiro::Corpo3dGiro(MagliaInterna& modello, std::function<void()> conferma,
                         std::function<void()> annulla, Metro3dStato* metro, Corpo3dZonaStato* zona,
                         bool corpoNuovo, std::optional<QString> avviso, QWidget* parent)
    : QWidget(parent), metro_(metro), zona_(zona) {
  setObjectName(QStringLiteral("corpo3d-giro"));
  setAttribute(Qt::WA_StyledBackground);
  pila_ = new QWidget(this);
  auto* pila = new QStackedLayout(pila_);
  pila->setStackingMode(QStackedLayout::StackAll);
  // The view paints every pixel of its frame: it gets the panel's own grey as its ground.
  vista_ = new MagliaInternaVista(modello, kBlu, kGrigio, true, nullptr, pila_);
  pila->addWidget(vista_);
  if (metro_) pila->addWidget(new Metro3dSopra(modello, *metro_, pila_));
  if (zona_) pila->addWidget(new Corpo3dZonaSopra(modello, *zona_, pila_));
  // A stack showing all its widgets raises its current one: the last drawing, over the view.
  pila->setCurrentIndex(pila->count() - 1);

  carta_ = new QWidget(this);
  carta_->setObjectName(QStringLiteral("corpo3d-carta"));
  carta_->setAttribute(Qt::WA_StyledBackground);
  carta_->setStyleSheet(
      QStringLiteral("#corpo3d-carta { background: %1; border: 1px solid %2; border-radius: 14px; }")
          .arg(OrvColors::orvSurface(this).name(), OrvColors::orvBorder(this).name()));
  carta_->setMaximumWidth(metro_ ? 560 : 420);
  auto* colonna = new QVBoxLayout(carta_);
  colonna->setContentsMargins(14, 12, 14, 12);
  if (metro_) colonna->addWidget(new Metro3dCampi(*metro_, carta_));
  if (avviso) {
    auto* testo = new QLabel(*avviso, carta_);
    testo->setObjectName(QStringLiteral("corpo3d-avviso"));
    testo->setWordWrap(true);
    colonna->addWidget(testo);
  }
  auto* riga = new QHBoxLayout;
  auto* aiuto = new QLabel(zona_ ? t("design.corpo3d_zona_aiuto") : t("design.corpo3d_giro_aiuto"), carta_);
  aiuto->setObjectName(QStringLiteral("corpo3d-aiuto"));
  aiuto->setWordWrap(true);
  riga->addWidget(aiuto, 1);
  auto* no = new QPushButton(t("common.cancel"), carta_);
  no->setObjectName(QStringLiteral("corpo3d-annulla"));
  no->setFlat(true);
  QObject::connect(no, &QPushButton::clicked, this, [annulla] {
    if (annulla) annulla();
  });
  riga->addWidget(no);
  const char* chiave = zona_ ? "corpo3d-taglia" : corpoNuovo ? "corpo3d-metti" : "corpo3d-fatto";
  const char* testo = zona_        ? "design.corpo3d_taglia"
                      : corpoNuovo ? "design.corpo3d_metti_nel_progetto"
                                   : "design.corpo3d_fatto";
  fatto_ = new QPushButton(t(testo), carta_);
  fatto_->setObjectName(QString::fromUtf8(chiave));
  fatto_->setStyleSheet(
      QStringLiteral("QPushButton { background: #2563EB; color: white; border-radius: 10px; "
                     "padding: 8px 16px; font-weight: 600; } QPushButton:disabled { "
                     "background: #93B4F5; }"));
  QObject::connect(fatto_, &QPushButton::clicked, this, [this, conferma] {
    if (fatto_->isEnabled() && conferma) conferma();
  });
  riga->addWidget(fatto_);
  colonna->addLayout(riga);
  if (zona_) ascoltoZona_ = zona_->addListener([this] { aggiornaFatto(); });
  if (metro_) ascoltoMetro_ = metro_->addListener([this] { aggiornaFatto(); });
  aggiornaFatto();
  disponi();
}

Corpo3dGiro::~Corpo3dGiro() {
  if (zona_ && !zona_->isDisposed()) zona_->removeListener(ascoltoZona_);
  if (metro_ && !metro_->isDisposed()) metro_->removeListener(ascoltoMetro_);
  // The view and the overlays use the model and the states: they go before what owns them.
  delete carta_;
  delete pila_;
}

void Corpo3dGiro::aggiornaFatto() {
  if (zona_) {
    fatto_->setEnabled(zona_->pronto() && zona_->sezioni() >= 2);
  } else if (metro_) {
    fatto_->setEnabled(metro_->cmPerUnita() > 0);
  } else {
    fatto_->setEnabled(true);
  }
  // The readings card grows and shrinks with its state.
  disponi();
}

void Corpo3dGiro::disponi() {
  const int w = width(), h = height();
  const int larghezza = std::max(0, std::min(carta_->maximumWidth(), w - 32));
  const int alta =
      carta_->heightForWidth(larghezza) > 0 ? carta_->heightForWidth(larghezza) : carta_->sizeHint().height();
  if (metro_ || zona_) {
    // The view above, the card under it: 8 above, 24 below.
    const int vistaH = std::max(0, h - alta - 8 - 24);
    pila_->setGeometry(0, 0, w, vistaH);
    carta_->setGeometry((w - larghezza) / 2, vistaH + 8, larghezza, alta);
  } else {
    pila_->setGeometry(0, 0, w, h);
    carta_->setGeometry((w - larghezza) / 2, h - 24 - alta, larghezza, alta);
    carta_->raise();
  }
}

void Corpo3dGiro::resizeEvent(QResizeEvent*) {
  disponi();
}

void Corpo3dGiro::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor::fromRgba(kGrigio));
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_quaderno.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_coach.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"

namespace orv::ui {

namespace {

QString t(const QString& key, const StringParams& params = {}) {
  return S::current()->t(key, params);
}

QColor colorOf(std::uint32_t argb, double alpha = 1) {
  QColor c = QColor::fromRgba(argb);
  c.setAlphaF(float(alpha * c.alphaF()));
  return c;
}

}  // namespace

QToolButton* bottoneIconaScuola(const QString& nome, const QString& glifo, const QString& chiaveSuggerimento,
                                QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(nome);
  button->setText(glifo);
  button->setToolTip(t(chiaveSuggerimento));
  button->setAutoRaise(true);
  button->setFixedSize(36, 36);
  QFont font = button->font();
  font.setPixelSize(18);
  button->setFont(font);
  return button;
}

StatoQuaderno::StatoQuaderno(ArchivioQuadernoFile archivio, Orologio orologio)
    : archivio_(std::move(archivio)),
      orologio_(orologio ? std::move(orologio)
                         : Orologio([] { return QDateTime::currentMSecsSinceEpoch(); })),
      trattiOra_(std::make_shared<const std::vector<TrattoFoglio>>()) {}

StatoQuaderno::~StatoQuaderno() {
  dispose();
}

const FoglioQuaderno* StatoQuaderno::foglio() const {
  if (indice_ < 0 || indice_ >= int(fogli_.size())) return nullptr;
  return &fogli_[size_t(indice_)];
}

void StatoQuaderno::avvisa() {
  if (!disposed_) notifyListeners();
}

void StatoQuaderno::installa(std::vector<FoglioQuaderno> fogli, int indice) {
  fogli_ = std::move(fogli);
  indice_ = indice;
  const FoglioQuaderno* ora = foglio();
  trattiOra_ =
      std::make_shared<const std::vector<TrattoFoglio>>(ora ? ora->tratti : std::vector<TrattoFoglio>{});
}

void StatoQuaderno::carica(const std::optional<QString>& pagina) {
  LetturaQuaderno letto = archivio_.leggi();
  caricato_ = true;
  daSpostare_ = letto.daSpostare;
  if (letto.fogli.empty()) {
    const qint64 ora = orologio_();
    FoglioQuaderno primo;
    primo.id = QStringLiteral("f%1-0").arg(ora);
    primo.creato = ora;
    primo.pagina = pagina;
    installa({std::move(primo)}, 0);
  } else {
    const int ultimo = int(letto.fogli.size()) - 1;
    installa(std::move(letto.fogli), ultimo);
  }
  avvisa();
}

void StatoQuaderno::nuovo(const std::optional<QString>& pagina) {
  if (!fogli_.empty() && fogli_.back().vuoto()) {
    vivo_.reset();
    installa(fogli_, int(fogli_.size()) - 1);
    avvisa();
    return;
  }
  const qint64 ora = orologio_();
  FoglioQuaderno foglio;
  foglio.id = QStringLiteral("f%1-%2").arg(ora).arg(fogli_.size());
  foglio.creato = ora;
  foglio.pagina = pagina;
  std::vector<FoglioQuaderno> fogli = fogli_;
  fogli.push_back(std::move(foglio));
  vivo_.reset();
  installa(std::move(fogli), int(fogli_.size()));
  _salva();
  avvisa();
}

void StatoQuaderno::vai(int indice) {
  if (indice < 0 || indice >= int(fogli_.size())) return;
  vivo_.reset();
  installa(fogli_, indice);
  avvisa();
}

void StatoQuaderno::annulla() {
  const FoglioQuaderno* ora = foglio();
  if (!ora || ora->vuoto()) return;
  std::vector<TrattoFoglio> tratti = ora->tratti;
  tratti.pop_back();
  _sostituisci(ora->conTratti(std::move(tratti)));
}

void StatoQuaderno::pulisci() {
  const FoglioQuaderno* ora = foglio();
  if (!ora || ora->vuoto()) return;
  _sostituisci(ora->conTratti({}));
}

void StatoQuaderno::inizia(QPointF punto) {
  vivo_ = std::make_shared<TrattoFoglio>(TrattoFoglio{punto});
  avvisa();
}

void StatoQuaderno::aggiungi(QPointF punto) {
  if (!vivo_ || vivo_->empty()) return;
  const QPointF d = punto - vivo_->back();
  if (std::hypot(d.x(), d.y()) < kPassoMinimoTratto) return;
  vivo_->push_back(punto);
  avvisa();
}

void StatoQuaderno::finisci() {
  const std::shared_ptr<TrattoFoglio> vivo = std::move(vivo_);
  vivo_.reset();
  const FoglioQuaderno* ora = foglio();
  if (!vivo || !ora) return;
  std::vector<TrattoFoglio> tratti = ora->tratti;
  tratti.push_back(semplificaTratto(*vivo));
  _sostituisci(ora->conTratti(std::move(tratti)));
}

void StatoQuaderno::_sostituisci(FoglioQuaderno foglio) {
  std::vector<FoglioQuaderno> fogli = fogli_;
  fogli[size_t(indice_)] = std::move(foglio);
  installa(std::move(fogli), indice_);
  avvisa();
  _salva();
}

void StatoQuaderno::_salva() {
  // A closed notebook writes nothing: an old list never replaces what a new screen read.
  if (disposed_) return;
  scritture_.push_back(archivio_.scrivi(fogli_, daSpostare_));
  daSpostare_ = false;
}

QCoro::Task<> StatoQuaderno::chiediCoach(std::shared_ptr<const CoachScuolaAnalizza> coach, QString consegna) {
  const FoglioQuaderno* ora = foglio();
  if (!ora || ora->vuoto() || coachInCorso_ || !coach) co_return;
  const QString id = ora->id;
  coachInCorso_ = id;
  if (coachFallito_ == id) coachFallito_.reset();
  avvisa();
  const AliveToken alive = alive_.token();
  std::optional<RispostaCoach> risposta;
  try {
    QByteArray png = co_await pngFoglioAParte(ora->tratti);
    risposta = co_await coach->guarda(std::move(png), consegna);
  } catch (...) {
    logCaught(u"[scuola] ", QStringLiteral("coach non riuscito"));
  }
  if (!alive.isAlive()) co_return;
  const QString testo = risposta ? risposta->testo.trimmed() : QString();
  const auto suo =
      std::find_if(fogli_.begin(), fogli_.end(), [&](const FoglioQuaderno& f) { return f.id == id; });
  if (testo.isEmpty() || suo == fogli_.end()) {
    coachFallito_ = id;
  } else {
    std::vector<FoglioQuaderno> fogli = fogli_;
    fogli[size_t(suo - fogli_.begin())].coach = testo;
    installa(std::move(fogli), indice_);
    _salva();
  }
  coachInCorso_.reset();
  avvisa();
}

void StatoQuaderno::dispose() {
  if (disposed_) return;
  disposed_ = true;
  alive_.kill();
  ChangeNotifier::dispose();
}

FoglioDaDisegnare::FoglioDaDisegnare(Tratto tratto, QWidget* parent)
    : FoglioUnPuntatore({.prende = [this](QPointF posizione) { return quadrato().contains(posizione); },
                         .giu =
                             [this](const PointerEvent& e) {
                               if (tratto_.inizia) tratto_.inizia(puntoDi(e.position));
                             },
                         .muovi =
                             [this](const PointerEvent& e) {
                               if (tratto_.aggiungi) tratto_.aggiungi(puntoDi(e.position));
                             },
                         .su = [this](const PointerEvent&) { finisci(); },
                         .annulla = [this] { finisci(); }},
                        parent),
      tratto_(std::move(tratto)) {
  setMinimumSize(120, 120);
}

void FoglioDaDisegnare::mostra(FoglioPainter painter) {
  const bool ridipingi = !painter_ || painter.shouldRepaint(*painter_);
  painter_ = std::move(painter);
  if (ridipingi) update();
}

QRectF FoglioDaDisegnare::quadrato() const {
  const double lato = std::min(width(), height());
  return {(width() - lato) / 2, (height() - lato) / 2, lato, lato};
}

QPointF FoglioDaDisegnare::puntoDi(QPointF posizione) const {
  const QRectF q = quadrato();
  if (q.width() <= 0) return {0, 0};
  return {std::clamp((posizione.x() - q.left()) / q.width(), 0.0, 1.0),
          std::clamp((posizione.y() - q.top()) / q.height(), 0.0, 1.0)};
}

void FoglioDaDisegnare::paintEvent(QPaintEvent*) {
  ++ridisegni_;
  const QRectF q = quadrato();
  if (!painter_ || q.width() < 1) return;
  const qreal dpr = devicePixelRatioF();
  const int lato = int(std::ceil(q.width() * dpr));
  QImage immagine(lato, lato, QImage::Format_ARGB32_Premultiplied);
  immagine.fill(Qt::transparent);
  {
    QPainterCanvas canvas(immagine);
    canvas.scale(dpr, dpr);
    painter_->paint(canvas, q.size());
  }
  immagine.setDevicePixelRatio(dpr);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath bordo;
  bordo.addRoundedRect(q, 10, 10);
  painter.setClipPath(bordo);
  painter.drawImage(q.topLeft(), immagine);
}

_Coach::_Coach(std::uint32_t colore, std::function<void()> chiedi, QWidget* parent)
    : QWidget(parent), chiedi_(std::move(chiedi)) {
  setObjectName(QStringLiteral("libro:quaderno.coach"));
  auto* colonna = new QVBoxLayout(this);
  colonna->setContentsMargins(0, 0, 0, 0);
  colonna->setSpacing(6);
  testo_ = new QLabel(this);
  testo_->setObjectName(QStringLiteral("libro:quaderno.coach_testo"));
  // The coach's words, from the back end or the notebook file, never become markup.
  testo_->setTextFormat(Qt::PlainText);
  testo_->setWordWrap(true);
  testo_->setMaximumHeight(132);
  testo_->setStyleSheet(
      QStringLiteral("QLabel { border: 1px solid #D6E4F0; border-radius: 8px; padding: 8px; }"));
  errore_ = new QLabel(t(QStringLiteral("scuola_libro.quaderno_coach_errore")), this);
  errore_->setObjectName(QStringLiteral("libro:quaderno.coach_errore"));
  errore_->setStyleSheet(QStringLiteral("color: #D63A2F;"));
  bottone_ = new QPushButton(this);
  bottone_->setObjectName(QStringLiteral("libro:quaderno.coach_chiedi"));
  bottone_->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(colorOf(colore).name()));
  connect(bottone_, &QPushButton::clicked, this, [this] {
    if (chiedi_) chiedi_();
  });
  colonna->addWidget(testo_);
  colonna->addWidget(errore_);
  colonna->addWidget(bottone_, 0, Qt::AlignLeft);
  aggiorna(std::nullopt, false, false, false);
}

void _Coach::aggiorna(const std::optional<QString>& testo, bool fallito, bool inCorso, bool haTratti) {
  testo_->setVisible(testo.has_value());
  if (testo) testo_->setText(*testo);
  errore_->setVisible(fallito);
  const QString chiave = inCorso  ? QStringLiteral("scuola_libro.quaderno_coach_guarda")
                         : !testo ? QStringLiteral("scuola_libro.quaderno_coach_chiedi")
                                  : QStringLiteral("scuola_libro.quaderno_coach_ancora");
  bottone_->setText(inCorso ? QStringLiteral("\u25CC ") + t(chiave) : t(chiave));
  bottone_->setEnabled(haTratti && !inCorso);
}

QuadernoScuola::QuadernoScuola(Ingressi ingressi, QWidget* parent)
    : QWidget(parent),
      ingressi_(std::move(ingressi)),
      stato_(std::make_unique<StatoQuaderno>(ingressi_.archivio, ingressi_.orologio)) {
  setObjectName(QStringLiteral("libro:quaderno"));
  const QColor accento = colorOf(ingressi_.colore);
  auto* colonna = new QVBoxLayout(this);
  colonna->setContentsMargins(18, 14, 18, 14);
  colonna->setSpacing(8);

  auto* testa = new QHBoxLayout;
  auto* libro = new QLabel(QStringLiteral("\U0001F4D6"), this);
  libro->setStyleSheet(QStringLiteral("color: %1; font-size: 20px;").arg(accento.name()));
  auto* titolo = new QLabel(t(QStringLiteral("scuola_libro.quaderno")), this);
  titolo->setObjectName(QStringLiteral("libro:quaderno.titolo"));
  QFont grande = titolo->font();
  grande.setPixelSize(18);
  grande.setBold(true);
  titolo->setFont(grande);
  tornaTesto_ =
      new QPushButton(QStringLiteral("\u2190 ") + t(QStringLiteral("scuola_libro.quaderno_torna")), this);
  tornaTesto_->setObjectName(QStringLiteral("libro:quaderno.chiudi"));
  tornaTesto_->setFlat(true);
  tornaIcona_ = bottoneIconaScuola(QStringLiteral("libro:quaderno.chiudi"), QStringLiteral("\u2190"),
                                   QStringLiteral("scuola_libro.quaderno_torna"), this);
  for (QAbstractButton* torna :
       {static_cast<QAbstractButton*>(tornaTesto_), static_cast<QAbstractButton*>(tornaIcona_)})
    connect(torna, &QAbstractButton::clicked, this, [this] {
      if (ingressi_.chiudi) ingressi_.chiudi();
    });
  testa->addWidget(libro);
  testa->addWidget(titolo);
  testa->addStretch(1);
  testa->addWidget(tornaTesto_);
  testa->addWidget(tornaIcona_);
  colonna->addLayout(testa);

  auto* cosa = new QLabel(t(QStringLiteral("scuola_libro.quaderno_cosa")), this);
  cosa->setObjectName(QStringLiteral("libro:quaderno.cosa"));
  cosa->setWordWrap(true);
  colonna->addWidget(cosa);

  StatoQuaderno* stato = stato_.get();
  foglio_ = new FoglioDaDisegnare({.inizia = [stato](QPointF p) { stato->inizia(p); },
                                   .aggiungi = [stato](QPointF p) { stato->aggiungi(p); },
                                   .finisci = [stato] { stato->finisci(); }},
                                  this);
  foglio_->setObjectName(QStringLiteral("libro:quaderno.foglio"));
  attesa_ = new QLabel(QStringLiteral("\u25CC"), this);
  attesa_->setObjectName(QStringLiteral("libro:quaderno.attesa"));
  static_cast<QLabel*>(attesa_)->setAlignment(Qt::AlignCenter);
  colonna->addWidget(foglio_, 1);
  colonna->addWidget(attesa_, 1);

  pagina_ = new QLabel(this);
  pagina_->setObjectName(QStringLiteral("libro:quaderno.pagina"));
  pagina_->setAlignment(Qt::AlignCenter);
  colonna->addWidget(pagina_);

  auto* fila = new QHBoxLayout;
  prima_ = bottoneIconaScuola(QStringLiteral("libro:quaderno.prima"), QStringLiteral("\u2039"),
                              QStringLiteral("scuola_libro.quaderno_prima"), this);
  numero_ = new QLabel(this);
  numero_->setObjectName(QStringLiteral("libro:quaderno.numero"));
  dopo_ = bottoneIconaScuola(QStringLiteral("libro:quaderno.dopo"), QStringLiteral("\u203A"),
                             QStringLiteral("scuola_libro.quaderno_dopo"), this);
  annulla_ = bottoneIconaScuola(QStringLiteral("libro:quaderno.annulla"), QStringLiteral("\u21B6"),
                                QStringLiteral("scuola_libro.quaderno_annulla"), this);
  pulisci_ = bottoneIconaScuola(QStringLiteral("libro:quaderno.pulisci"), QStringLiteral("\u2715"),
                                QStringLiteral("scuola_libro.quaderno_pulisci"), this);
  nuovo_ = new QPushButton(QStringLiteral("+ ") + t(QStringLiteral("scuola_libro.quaderno_nuovo")), this);
  nuovo_->setObjectName(QStringLiteral("libro:quaderno.nuovo"));
  nuovo_->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: white; border-radius: 8px; padding: "
                     "6px 12px; } QPushButton:disabled { background: #9AA5B4; }")
          .arg(accento.name()));
  connect(prima_, &QToolButton::clicked, this, [stato] { stato->vai(stato->indice() - 1); });
  connect(dopo_, &QToolButton::clicked, this, [stato] { stato->vai(stato->indice() + 1); });
  connect(annulla_, &QToolButton::clicked, this, [stato] { stato->annulla(); });
  connect(pulisci_, &QToolButton::clicked, this, [stato] { stato->pulisci(); });
  connect(nuovo_, &QPushButton::clicked, this, [this, stato] { stato->nuovo(ingressi_.paginaCorrente); });
  fila->addWidget(prima_);
  fila->addWidget(numero_);
  fila->addWidget(dopo_);
  fila->addStretch(1);
  fila->addWidget(annulla_);
  fila->addWidget(pulisci_);
  fila->addWidget(nuovo_);
  colonna->addLayout(fila);

  coach_ = new _Coach(
      ingressi_.colore,
      [this, stato] {
        const FoglioQuaderno* foglio = stato->foglio();
        const QString consegna =
            ingressi_.consegna ? ingressi_.consegna(foglio ? foglio->pagina : std::nullopt) : QString();
        startUnawaited(u"[scuola] ", stato->chiediCoach(ingressi_.coach, consegna));
      },
      this);
  colonna->addWidget(coach_);

  ascolto_ = ListenerSubscription(*stato_, [this] { aggiorna(); });
  stato_->carica(ingressi_.paginaCorrente);
  aggiorna();
  mostraTorna();
}

QuadernoScuola::~QuadernoScuola() {
  ascolto_.reset();
  stato_->dispose();
}

void QuadernoScuola::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  mostraTorna();
}

void QuadernoScuola::mostraTorna() {
  const bool largo = width() >= 560;
  const bool torna = static_cast<bool>(ingressi_.chiudi);
  tornaTesto_->setVisible(torna && largo);
  tornaIcona_->setVisible(torna && !largo);
}

QString QuadernoScuola::contatore(const StatoQuaderno& stato) {
  const int totale = int(stato.fogli().size());
  return t(QStringLiteral("scuola_libro.quaderno_foglio"),
           {{QStringLiteral("n"), QString::number(totale == 0 ? 0 : stato.indice() + 1)},
            {QStringLiteral("tot"), QString::number(totale)}});
}

void QuadernoScuola::aggiorna() {
  const StatoQuaderno& stato = *stato_;
  const FoglioQuaderno* foglio = stato.foglio();
  const bool pronto = stato.caricato() && foglio;
  foglio_->setVisible(pronto);
  attesa_->setVisible(!pronto);
  foglio_->mostra(FoglioPainter(stato.trattiOra(), stato.vivo()));
  if (foglio && foglio->pagina) {
    const QString chi = *foglio->pagina == ingressi_.paginaCorrente
                            ? *foglio->pagina + QStringLiteral(" · ") + ingressi_.titoloPagina
                            : *foglio->pagina;
    pagina_->setText(t(QStringLiteral("scuola_libro.quaderno_da_pagina"), {{QStringLiteral("pagina"), chi}}));
    pagina_->show();
  } else {
    pagina_->hide();
  }
  const int totale = int(stato.fogli().size());
  numero_->setText(contatore(stato));
  prima_->setEnabled(stato.indice() >= 1);
  dopo_->setEnabled(stato.indice() < totale - 1);
  const bool haTratti = foglio && !foglio->vuoto();
  annulla_->setEnabled(haTratti);
  pulisci_->setEnabled(haTratti);
  nuovo_->setEnabled(stato.caricato());
  coach_->aggiorna(foglio ? foglio->coach : std::nullopt, foglio && stato.coachFallito() == foglio->id,
                   stato.coachInCorso().has_value(), haTratti);
}

}  // namespace orv::ui

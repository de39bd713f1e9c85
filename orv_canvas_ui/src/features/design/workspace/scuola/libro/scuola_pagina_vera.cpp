#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_pagina_vera.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>
#include <map>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_pannello.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_testo_intero.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/domande/scuola_domande.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_immagini_vista.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_tavola_pagina.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/macchinetta/scuola_macchinetta.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/ricalco/scuola_ricalco.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_vista.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

namespace {

QString chiaveProva(ProvaPagina prova) {
  switch (prova) {
    case ProvaPagina::ricalco:
      return QStringLiteral("scuola_libro.prova_ricalco");
    case ProvaPagina::disegnoCoach:
      return QStringLiteral("scuola_libro.prova_disegno_coach");
    case ProvaPagina::macchinetta:
      return QStringLiteral("scuola_libro.prova_macchinetta");
    case ProvaPagina::manichino:
      return QStringLiteral("scuola_libro.prova_manichino");
    case ProvaPagina::domande:
      return QStringLiteral("scuola_libro.prova_domande");
  }
  return QStringLiteral("scuola_libro.prova_ricalco");
}

TextStyle stileDi(double grandezza, int peso, std::uint32_t colore, double spaziatura = 0,
                  double riga = 1.2) {
  TextStyle stile;
  stile.fontSize = grandezza;
  stile.fontWeight = peso;
  stile.color = colore;
  stile.letterSpacing = spaziatura;
  stile.lineHeight = riga;
  return stile;
}

QLabel* titoletto(const QString& testo, QWidget* parent) {
  auto* etichetta = new QLabel(testo.toUpper(), parent);
  etichetta->setStyleSheet(
      QStringLiteral("color: #5A6678; font-size: 11px; font-weight: 800; letter-spacing: 1px;"));
  return etichetta;
}

// Opaque: a see-through pixel here would show the editor's canvas drawn under the section.
void fondoBianco(QWidget& widget) {
  widget.setAutoFillBackground(true);
  QPalette bianco = widget.palette();
  bianco.setColor(QPalette::Window, Qt::white);
  widget.setPalette(bianco);
}

constexpr int kAltezzaSchede = 44;

QPushButton* schedaBottone(const QString& nome, const QString& chiave, std::uint32_t colore,
                           QWidget* parent) {
  auto* bottone = new QPushButton(testoScuola(chiave), parent);
  bottone->setObjectName(nome);
  bottone->setCheckable(true);
  bottone->setFlat(true);
  bottone->setStyleSheet(
      QStringLiteral("QPushButton { border: none; border-bottom: 2px solid transparent; color: #5A6678; "
                     "font-weight: 700; padding: 10px; background: transparent; } QPushButton:checked { "
                     "color: %1; border-bottom: 2px solid %1; }")
          .arg(QColor::fromRgba(colore).name()));
  return bottone;
}

// The exercise pane of a lesson, chosen from what the page holds.
QWidget* paneEsercizio(const ScuolaPaginaVera::Ingressi& ingressi, QWidget* parent) {
  const ContenutoPagina& contenuto = *ingressi.contenuto;
  if (!contenuto.ricalchi.empty()) {
    return new ScuolaRicalco({.esercizi = contenuto.ricalchi,
                              .colore = ingressi.colore,
                              .pagina = ingressi.chiave,
                              .progressi = ingressi.progressi,
                              .libero = contenuto.libero,
                              .coach = ingressi.coach,
                              .consegna = ingressi.consegna},
                             parent);
  }
  if (!contenuto.missioni.empty()) {
    return new ScuolaMacchinetta({.missioni = contenuto.missioni,
                                  .colore = ingressi.colore,
                                  .pagina = ingressi.chiave,
                                  .progressi = ingressi.progressi},
                                 parent);
  }
  return new ScuolaDomande({.domande = contenuto.domande,
                            .colore = ingressi.colore,
                            .pagina = ingressi.chiave,
                            .progressi = ingressi.progressi},
                           parent);
}

}  // namespace

std::vector<QString> immaginiPaginaScuola(const QString& chiave) {
  static const std::map<QString, std::vector<QString>> tabella = [] {
    std::map<QString, std::vector<QString>> righe;
    const auto con = [&righe](const QString& pagina, std::initializer_list<const char*> lettere,
                              bool copertina) {
      std::vector<QString> nomi;
      if (copertina) nomi.push_back(QStringLiteral("cop-") + pagina.left(pagina.indexOf(QLatin1Char('.'))));
      for (const char* lettera : lettere) nomi.push_back(pagina + QLatin1Char('-') + QLatin1String(lettera));
      righe.emplace(pagina, std::move(nomi));
    };
    con(QStringLiteral("1.1"), {"a", "b"}, true);
    for (const char* p :
         {"1.2", "1.4", "1.5", "1.6", "1.7", "1.11", "2.2", "2.3", "2.4", "2.5", "2.7", "2.8", "3.6", "5.6"})
      con(QLatin1String(p), {"a"}, false);
    for (const char* p :
         {"1.3", "1.8", "1.9", "1.10", "3.3", "3.4", "3.7", "4.2", "4.3", "4.4", "4.5", "4.6", "4.7", "4.8"})
      con(QLatin1String(p), {"a", "b"}, false);
    con(QStringLiteral("1.12"), {"a", "b", "c"}, false);
    con(QStringLiteral("2.1"), {"a", "b"}, true);
    con(QStringLiteral("3.1"), {"a", "b"}, true);
    con(QStringLiteral("3.5"), {"a", "b", "c", "d"}, false);
    con(QStringLiteral("4.1"), {"a", "b"}, true);
    con(QStringLiteral("5.1"), {"a"}, true);
    con(QStringLiteral("5.2"), {"a", "b", "c"}, false);
    con(QStringLiteral("5.3"), {"a", "b", "c"}, false);
    con(QStringLiteral("5.4"), {"a", "b", "c", "d"}, false);
    con(QStringLiteral("5.5"), {"a", "b", "c", "d"}, false);
    con(QStringLiteral("6.1"), {"a", "b"}, true);
    return righe;
  }();
  const auto trovata = tabella.find(chiave);
  return trovata == tabella.end() ? std::vector<QString>{} : trovata->second;
}

QString percorsoImmagineScuola(const QString& nome) {
  return QStringLiteral("packages/orv_canvas_ui/assets/scuola/immagini/") + nome + QStringLiteral(".webp");
}

_PaginaInPreparazione::_PaginaInPreparazione(const PaginaScuola& pagina, std::uint32_t colore,
                                             QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("libro:in_preparazione.") + pagina.chiave);
  auto* fuori = new QVBoxLayout(this);
  fuori->setContentsMargins(6, 6, 6, 6);
  auto* scorre = new QScrollArea(this);
  scorre->setFrameShape(QFrame::NoFrame);
  scorre->setWidgetResizable(true);
  fuori->addWidget(scorre);
  auto* dentro = new QWidget(scorre);
  fondoBianco(*dentro);
  scorre->viewport()->setPalette(dentro->palette());
  scorre->setWidget(dentro);
  auto* colonna = new QVBoxLayout(dentro);
  colonna->setContentsMargins(20, 20, 20, 20);
  colonna->setSpacing(8);
  colonna->addWidget(titoletto(testoScuola(QStringLiteral("scuola_libro.cosa_impari")), dentro));
  auto* cosa = new QLabel(testoScuola(pagina.cosa), dentro);
  cosa->setObjectName(QStringLiteral("libro:in_preparazione.cosa"));
  cosa->setWordWrap(true);
  cosa->setStyleSheet(QStringLiteral("font-size: 15px;"));
  colonna->addWidget(cosa);
  colonna->addSpacing(8);
  colonna->addWidget(titoletto(testoScuola(QStringLiteral("scuola_libro.prova")), dentro));
  auto* prova = new QLabel(testoScuola(chiaveProva(pagina.prova)), dentro);
  prova->setObjectName(QStringLiteral("libro:in_preparazione.prova"));
  prova->setWordWrap(true);
  prova->setStyleSheet(QStringLiteral("font-size: 15px;"));
  colonna->addWidget(prova);
  colonna->addSpacing(16);
  auto* stato = new QLabel(
      QStringLiteral("\u231B  ") + testoScuola(QStringLiteral("scuola_libro.in_preparazione")), dentro);
  stato->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(QColor::fromRgba(colore).name()));
  colonna->addWidget(stato);
  auto* spiega = new QLabel(testoScuola(QStringLiteral("scuola_libro.in_preparazione_testo")), dentro);
  spiega->setWordWrap(true);
  spiega->setStyleSheet(QStringLiteral("color: #5A6678;"));
  colonna->addWidget(spiega);
  colonna->addStretch(1);
}

void _PaginaInPreparazione::paintEvent(QPaintEvent*) {
  dipingiPannello(*this);
}

_Lettura::_Lettura(const ContenutoPagina& contenuto, std::uint32_t colore, std::vector<QString> immagini,
                   QWidget* parent)
    : QScrollArea(parent), immagini_(std::move(immagini)) {
  setObjectName(QStringLiteral("libro:lettura"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* dentro = new QWidget(this);
  fondoBianco(*dentro);
  viewport()->setPalette(dentro->palette());
  setWidget(dentro);
  auto* colonna = new QVBoxLayout(dentro);
  colonna->setContentsMargins(8, 4, 12, 12);
  colonna->setSpacing(0);
  for (const QString& chiave : contenuto.paragrafi) {
    auto* paragrafo = new QLabel(dentro);
    paragrafo->setTextFormat(Qt::RichText);
    paragrafo->setText(htmlConGrassetto(testoScuola(chiave)));
    paragrafo->setWordWrap(true);
    paragrafo->setStyleSheet(QStringLiteral("font-size: 11.625pt; color: #0D1117;"));
    colonna->addWidget(paragrafo);
    colonna->addSpacing(12);
    paragrafi_.push_back(paragrafo);
  }
  if (!immagini_.empty()) {
    colonna->addWidget(new TavoleIllustrate(immagini_, colore, dentro));
    colonna->addSpacing(12);
  }
  colonna->addSpacing(6);
  tavola_ = new TavolaScuolaVista(contenuto.tavola, colore, dentro);
  colonna->addWidget(tavola_);
  colonna->addSpacing(6);
  didascalia_ = new QLabel(testoScuola(contenuto.didascalia), dentro);
  didascalia_->setObjectName(QStringLiteral("libro:lettura.didascalia"));
  didascalia_->setTextFormat(Qt::PlainText);
  didascalia_->setWordWrap(true);
  didascalia_->setStyleSheet(QStringLiteral("font-size: 9.375pt; font-style: italic; color: #5A6678;"));
  colonna->addWidget(didascalia_);
  colonna->addStretch(1);
}

ScuolaPaginaVera::ScuolaPaginaVera(Ingressi ingressi, QWidget* parent)
    : QWidget(parent), ingressi_(std::move(ingressi)) {
  setObjectName(QStringLiteral("libro:pagina_vera.") + ingressi_.chiave);
  lettura_ =
      new _Lettura(*ingressi_.contenuto, ingressi_.colore, immaginiPaginaScuola(ingressi_.chiave), this);
  esercizio_ = paneEsercizio(ingressi_, this);
  leggi_ = schedaBottone(QStringLiteral("libro:scheda_leggi"), QStringLiteral("scuola_libro.scheda_leggi"),
                         ingressi_.colore, this);
  prova_ = schedaBottone(QStringLiteral("libro:scheda_prova"), QStringLiteral("scuola_libro.scheda_prova"),
                         ingressi_.colore, this);
  // Clicking the shown tab keeps it shown.
  connect(leggi_, &QPushButton::clicked, this, [this] { scegliScheda(0); });
  connect(prova_, &QPushButton::clicked, this, [this] { scegliScheda(1); });
  scegliScheda(0);
}

void ScuolaPaginaVera::scegliScheda(int scheda) {
  scheda_ = scheda == 1 ? 1 : 0;
  leggi_->setChecked(scheda_ == 0);
  prova_->setChecked(scheda_ == 1);
  dispone();
}

void ScuolaPaginaVera::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  dispone();
}

void ScuolaPaginaVera::dispone() {
  const int w = width();
  const int h = height();
  leggi_->setVisible(aSchede());
  prova_->setVisible(aSchede());
  if (!aSchede()) {
    const int letta = int(std::lround((w - kPaginaVeraSpazio) * 5.0 / 9.0));
    lettura_->setGeometry(0, 0, letta, h);
    esercizio_->setGeometry(letta + kPaginaVeraSpazio, 0, w - letta - kPaginaVeraSpazio, h);
    lettura_->show();
    esercizio_->show();
    return;
  }
  leggi_->setGeometry(0, 0, w / 2, kAltezzaSchede);
  prova_->setGeometry(w / 2, 0, w - w / 2, kAltezzaSchede);
  const QRect sotto(0, kAltezzaSchede, w, std::max(0, h - kAltezzaSchede));
  lettura_->setGeometry(sotto);
  esercizio_->setGeometry(sotto);
  lettura_->setVisible(scheda_ == 0);
  esercizio_->setVisible(scheda_ == 1);
}

_PaginaLibro::_PaginaLibro(Ingressi ingressi, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("libro:pagina"));
  const NavigazioneLibro& nav = *ingressi.nav;
  const PosizioneLibro posizione = ingressi.posizione;
  const TappaScuola& tappa = nav.tappa(posizione);
  const PaginaScuola& pagina = nav.pagina(posizione);
  auto* colonna = new QVBoxLayout(this);
  colonna->setContentsMargins(64, 16, 20, 12);
  colonna->setSpacing(8);

  auto* alto = new QHBoxLayout();
  auto* tappaRiga = new TestoSenzaParoleSpezzate(
      (testoScuola(QStringLiteral("scuola_libro.tappa"),
                   {{QStringLiteral("n"), QString::number(posizione.tappa + 1)}}) +
       QStringLiteral(" \u00B7 ") + testoScuola(tappa.titolo))
          .toUpper(),
      stileDi(11, 800, ingressi.colore, 1.4), QStringLiteral("libro:tappa_pagina"), {}, this);
  alto->addWidget(tappaRiga, 1);
  if (ingressi.apriPercorso) {
    auto* apri = new QPushButton(
        QStringLiteral("\u2630 ") + testoScuola(QStringLiteral("scuola_libro.apri_percorso")), this);
    apri->setObjectName(QStringLiteral("libro:apri_percorso"));
    apri->setFlat(true);
    apri->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-weight: 700; }")
                            .arg(QColor::fromRgba(ingressi.colore).name()));
    connect(apri, &QPushButton::clicked, this, [azione = ingressi.apriPercorso] { azione(); });
    alto->addWidget(apri);
  }
  colonna->addLayout(alto);

  auto* titolo = new TestoSenzaParoleSpezzate(
      pagina.chiave + QStringLiteral("  ") + testoScuola(pagina.titolo),
      stileDi(24, 800, 0xFF0D1117, 0, 1.15), QStringLiteral("libro:titolo_pagina"), {}, this);
  colonna->addWidget(titolo);

  const ContenutoDi contenutoDi = ingressi.contenuto ? ingressi.contenuto : ContenutoDi(contenutoPagina);
  if (const ContenutoPagina* contenuto = contenutoDi(pagina.chiave)) {
    std::optional<QString> consegna;
    if (contenuto->libero && ingressi.consegnaLibero)
      consegna = ingressi.consegnaLibero(pagina, testoScuola(*contenuto->libero));
    corpo_ = new ScuolaPaginaVera({.contenuto = contenuto,
                                   .colore = ingressi.colore,
                                   .chiave = pagina.chiave,
                                   .progressi = ingressi.progressi,
                                   .coach = ingressi.coach,
                                   .consegna = std::move(consegna)},
                                  this);
  } else {
    corpo_ = new _PaginaInPreparazione(pagina, ingressi.colore, this);
  }
  colonna->addWidget(corpo_, 1);

  auto* basso = new QHBoxLayout();
  indietro_ = new QPushButton(
      QStringLiteral("\u2039  ") + testoScuola(QStringLiteral("scuola_libro.indietro")), this);
  indietro_->setObjectName(QStringLiteral("libro:indietro"));
  indietro_->setEnabled(nav.indietro(posizione) != posizione);
  indietro_->setStyleSheet(
      QStringLiteral("QPushButton { padding: 8px 14px; border-radius: 8px; border: 1px solid "
                     "#D6E4F0; background: white; } QPushButton:disabled { color: #9AA5B4; }"));
  const auto vai = ingressi.vai;
  connect(indietro_, &QPushButton::clicked, this, [vai, &nav, posizione] {
    if (vai) vai(nav.indietro(posizione));
  });
  numero_ = new _MisuraTesto(
      {.testo = testoScuola(QStringLiteral("scuola_libro.pagina"),
                            {{QStringLiteral("n"), QString::number(nav.numeroPagina(posizione))},
                             {QStringLiteral("tot"), QString::number(nav.totalePagine())}}),
       .stile = stileDi(12, 400, 0xFF5A6678),
       .righeMassime = 1},
      this);
  numero_->setObjectName(QStringLiteral("libro:numero_pagina"));
  avanti_ =
      new QPushButton(testoScuola(QStringLiteral("scuola_libro.avanti")) + QStringLiteral("  \u203A"), this);
  avanti_->setObjectName(QStringLiteral("libro:avanti"));
  avanti_->setEnabled(nav.avanti(posizione) != posizione);
  avanti_->setStyleSheet(
      QStringLiteral("QPushButton { padding: 8px 14px; border-radius: 8px; background: %1; color: "
                     "white; font-weight: 700; } QPushButton:disabled { background: #9AA5B4; }")
          .arg(QColor::fromRgba(ingressi.colore).name()));
  connect(avanti_, &QPushButton::clicked, this, [vai, &nav, posizione] {
    if (vai) vai(nav.avanti(posizione));
  });
  basso->addWidget(indietro_);
  basso->addStretch(1);
  basso->addWidget(numero_);
  basso->addStretch(1);
  basso->addWidget(avanti_);
  colonna->addLayout(basso);
}

QString _PaginaLibro::numeroTesto() const {
  return numero_->misura().testo;
}

}  // namespace orv::ui

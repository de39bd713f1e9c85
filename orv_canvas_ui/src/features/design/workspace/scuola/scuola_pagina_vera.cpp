#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_pagina_vera.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <map>

#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_testo_intero.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

namespace {

QString testoPagina(const QString& chiave, const StringParams& valori = {}) {
  return S::current()->t(chiave, valori);
}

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

std::vector<PezzoGrassetto> testoConGrassetto(const QString& testo) {
  std::vector<PezzoGrassetto> pezzi;
  const QStringList parti = testo.split(QStringLiteral("**"), Qt::KeepEmptyParts);
  for (qsizetype i = 0; i < parti.size(); ++i) pezzi.push_back({parti[i], i % 2 == 1});
  return pezzi;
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
  // Opaque: a see-through pixel here would show the editor's canvas drawn under the section.
  dentro->setAutoFillBackground(true);
  QPalette bianco = dentro->palette();
  bianco.setColor(QPalette::Window, Qt::white);
  dentro->setPalette(bianco);
  scorre->viewport()->setPalette(bianco);
  scorre->setWidget(dentro);
  auto* colonna = new QVBoxLayout(dentro);
  colonna->setContentsMargins(20, 20, 20, 20);
  colonna->setSpacing(8);
  colonna->addWidget(titoletto(testoPagina(QStringLiteral("scuola_libro.cosa_impari")), dentro));
  auto* cosa = new QLabel(testoPagina(pagina.cosa), dentro);
  cosa->setObjectName(QStringLiteral("libro:in_preparazione.cosa"));
  cosa->setWordWrap(true);
  cosa->setStyleSheet(QStringLiteral("font-size: 15px;"));
  colonna->addWidget(cosa);
  colonna->addSpacing(8);
  colonna->addWidget(titoletto(testoPagina(QStringLiteral("scuola_libro.prova")), dentro));
  auto* prova = new QLabel(testoPagina(chiaveProva(pagina.prova)), dentro);
  prova->setObjectName(QStringLiteral("libro:in_preparazione.prova"));
  prova->setWordWrap(true);
  prova->setStyleSheet(QStringLiteral("font-size: 15px;"));
  colonna->addWidget(prova);
  colonna->addSpacing(16);
  auto* stato = new QLabel(
      QStringLiteral("\u231B  ") + testoPagina(QStringLiteral("scuola_libro.in_preparazione")), dentro);
  stato->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(QColor::fromRgba(colore).name()));
  colonna->addWidget(stato);
  auto* spiega = new QLabel(testoPagina(QStringLiteral("scuola_libro.in_preparazione_testo")), dentro);
  spiega->setWordWrap(true);
  spiega->setStyleSheet(QStringLiteral("color: #5A6678;"));
  colonna->addWidget(spiega);
  colonna->addStretch(1);
}

void _PaginaInPreparazione::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0xD6, 0xE4, 0xF0), 1));
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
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
  auto* tappaRiga =
      new _MisuraTesto({.testo = (testoPagina(QStringLiteral("scuola_libro.tappa"),
                                              {{QStringLiteral("n"), QString::number(posizione.tappa + 1)}}) +
                                  QStringLiteral(" \u00B7 ") + testoPagina(tappa.titolo))
                                     .toUpper(),
                        .stile = stileDi(11, 800, ingressi.colore, 1.4)},
                       this);
  tappaRiga->setObjectName(QStringLiteral("libro:tappa_pagina"));
  alto->addWidget(tappaRiga, 1);
  if (ingressi.apriPercorso) {
    auto* apri = new QPushButton(
        QStringLiteral("\u2630 ") + testoPagina(QStringLiteral("scuola_libro.apri_percorso")), this);
    apri->setObjectName(QStringLiteral("libro:apri_percorso"));
    apri->setFlat(true);
    apri->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-weight: 700; }")
                            .arg(QColor::fromRgba(ingressi.colore).name()));
    connect(apri, &QPushButton::clicked, this, [azione = ingressi.apriPercorso] { azione(); });
    alto->addWidget(apri);
  }
  colonna->addLayout(alto);

  auto* titolo = new _MisuraTesto({.testo = pagina.chiave + QStringLiteral("  ") + testoPagina(pagina.titolo),
                                   .stile = stileDi(24, 800, 0xFF0D1117, 0, 1.15)},
                                  this);
  titolo->setObjectName(QStringLiteral("libro:titolo_pagina"));
  colonna->addWidget(titolo);

  // No lesson of the course is written yet: every page shows what it will teach.
  corpo_ = new _PaginaInPreparazione(pagina, ingressi.colore, this);
  colonna->addWidget(corpo_, 1);

  auto* basso = new QHBoxLayout();
  indietro_ = new QPushButton(
      QStringLiteral("\u2039  ") + testoPagina(QStringLiteral("scuola_libro.indietro")), this);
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
      {.testo = testoPagina(QStringLiteral("scuola_libro.pagina"),
                            {{QStringLiteral("n"), QString::number(nav.numeroPagina(posizione))},
                             {QStringLiteral("tot"), QString::number(nav.totalePagine())}}),
       .stile = stileDi(12, 400, 0xFF5A6678),
       .righeMassime = 1},
      this);
  numero_->setObjectName(QStringLiteral("libro:numero_pagina"));
  avanti_ =
      new QPushButton(testoPagina(QStringLiteral("scuola_libro.avanti")) + QStringLiteral("  \u203A"), this);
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

#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_percorso.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_pannello.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_contenuto.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

namespace {

int mediaInSu(double somma, int quanti) {
  return static_cast<int>(std::floor(somma / quanti + 0.5));
}

QColor colorePercorso(std::uint32_t argb, double opacita = 1) {
  QColor colore = QColor::fromRgba(argb);
  colore.setAlphaF(float(colore.alphaF() * opacita));
  return colore;
}

// A row of the card: an icon, a text on at most two lines, and a chevron when it acts.
QPushButton* rigaScheda(const QString& nome, const QString& icona, std::uint32_t colore, const QString& testo,
                        std::function<void()> azione, QWidget* parent) {
  auto* riga = new QPushButton(parent);
  riga->setObjectName(nome);
  riga->setFlat(true);
  riga->setCursor(azione ? Qt::PointingHandCursor : Qt::ArrowCursor);
  riga->setEnabled(true);
  auto* fila = new QHBoxLayout(riga);
  fila->setContentsMargins(4, 4, 4, 4);
  auto* segno = new QLabel(icona, riga);
  segno->setStyleSheet(QStringLiteral("color: %1;").arg(colorePercorso(colore).name()));
  auto* parole = new QLabel(testo, riga);
  parole->setWordWrap(true);
  parole->setMaximumHeight(parole->fontMetrics().lineSpacing() * 2 + 2);
  if (azione) parole->setStyleSheet(QStringLiteral("font-weight: 700;"));
  fila->addWidget(segno);
  fila->addWidget(parole, 1);
  if (azione) {
    auto* freccia = new QLabel(QStringLiteral("\u203A"), riga);
    fila->addWidget(freccia);
    QObject::connect(riga, &QPushButton::clicked, riga, [azione = std::move(azione)] { azione(); });
  }
  riga->setAccessibleName(testo);
  riga->setMinimumHeight(fila->sizeHint().height());
  return riga;
}

// Adds every vote of the page, its exercises' and its coach's, to a pool.
void versaVoti(const ProgressoPagina& progresso, double& somma, int& quanti) {
  for (const auto& [indice, voto] : progresso.voti) {
    somma += voto;
    ++quanti;
  }
  if (progresso.votoCoach) {
    somma += *progresso.votoCoach;
    ++quanti;
  }
}

}  // namespace

std::optional<int> votoPagina(const ProgressoPagina& progresso) {
  double somma = 0;
  int quanti = 0;
  versaVoti(progresso, somma, quanti);
  if (quanti == 0) return std::nullopt;
  return mediaInSu(somma, quanti);
}

PercorsoScuola calcolaPercorso(const std::vector<TappaScuola>& tappe,
                               const std::function<bool(const PaginaScuola&)>& fatta,
                               const std::function<const ProgressoPagina&(const QString&)>& progresso,
                               const ContenutoDi& contenuto) {
  const ContenutoDi contenutoDi = contenuto ? contenuto : ContenutoDi(contenutoPagina);
  PercorsoScuola percorso;
  for (std::size_t t = 0; t < tappe.size(); ++t) {
    const TappaScuola& tappa = tappe[t];
    double somma = 0;
    int voti = 0;
    int votate = 0;
    for (const PaginaScuola& pagina : tappa.pagine) {
      if (contenutoDi(pagina.chiave)) {
        ++percorso.disponibili;
        if (fatta(pagina)) {
          ++percorso.fatte;
        } else if (!percorso.adesso) {
          percorso.adesso = pagina;
        }
      }
      const ProgressoPagina& suo = progresso(pagina.chiave);
      const std::optional<int> v = votoPagina(suo);
      if (!v) continue;
      versaVoti(suo, somma, voti);
      ++votate;
      if (*v < 85 && (!percorso.rifai || *v < percorso.rifai->voto)) percorso.rifai = VotoPagina{pagina, *v};
    }
    if (votate < 2) continue;
    const int votoTappa = mediaInSu(somma, voti);
    if (votoTappa >= 85 && (!percorso.forte || votoTappa > percorso.forte->voto))
      percorso.forte = VotoTappa{tappa, static_cast<int>(t) + 1, votoTappa};
  }
  return percorso;
}

SchedaPercorso::SchedaPercorso(const PercorsoScuola& percorso, std::uint32_t colore,
                               std::function<void(const PaginaScuola&)> vaiAPagina,
                               std::function<void()> apriQuaderno, QWidget* parent)
    : QWidget(parent), colore_(colore) {
  setObjectName(QStringLiteral("libro:percorso"));
  auto* colonna = new QVBoxLayout(this);
  colonna->setContentsMargins(12, 12, 12, 12);
  colonna->setSpacing(6);
  auto* titolo = new QLabel(
      QStringLiteral("\u2197 ") + testoScuola(QStringLiteral("scuola_libro.percorso_scheda")), this);
  titolo->setStyleSheet(QStringLiteral("font-weight: 800; color: %1;").arg(colorePercorso(colore).name()));
  colonna->addWidget(titolo);
  const StringParams numeri{{QStringLiteral("fatte"), QString::number(percorso.fatte)},
                            {QStringLiteral("disponibili"), QString::number(percorso.disponibili)}};
  auto* fatte = new QLabel(testoScuola(percorso.fatte == 1 ? QStringLiteral("scuola_libro.percorso_fatta")
                                                           : QStringLiteral("scuola_libro.percorso_fatte"),
                                       numeri),
                           this);
  fatte->setObjectName(QStringLiteral("libro:percorso.fatte"));
  fatte->setWordWrap(true);
  colonna->addWidget(fatte);
  auto* barra = new QWidget(this);
  barra->setObjectName(QStringLiteral("libro:percorso.barra"));
  barra->setFixedHeight(6);
  colonna->addWidget(barra);
  quota_ = percorso.disponibili > 0 ? double(percorso.fatte) / percorso.disponibili : 0;
  const std::shared_ptr<const S> testi = S::current();
  if (!percorso.adesso && percorso.disponibili == 0) {
    // No lesson is written yet: nothing to do now, and nothing finished either.
  } else if (!percorso.adesso) {
    colonna->addWidget(rigaScheda(QStringLiteral("libro:percorso.tutto"), QStringLiteral("\U0001F4D6"),
                                  colore, testoScuola(QStringLiteral("scuola_libro.percorso_tutto")),
                                  apriQuaderno, this));
  } else {
    const PaginaScuola pagina = *percorso.adesso;
    colonna->addWidget(rigaScheda(
        QStringLiteral("libro:percorso.adesso"), QStringLiteral("\u25B6"), colore,
        testoScuola(
            QStringLiteral("scuola_libro.percorso_adesso"),
            {{QStringLiteral("pagina"), pagina.chiave}, {QStringLiteral("titolo"), testi->t(pagina.titolo)}}),
        [vaiAPagina, pagina] { vaiAPagina(pagina); }, this));
  }
  if (percorso.rifai) {
    const VotoPagina rifai = *percorso.rifai;
    colonna->addWidget(rigaScheda(
        QStringLiteral("libro:percorso.rifai"), QStringLiteral("\u21BB"), colore,
        testoScuola(QStringLiteral("scuola_libro.percorso_rifai"),
                    {{QStringLiteral("pagina"), rifai.pagina.chiave},
                     {QStringLiteral("titolo"), testi->t(rifai.pagina.titolo)},
                     {QStringLiteral("voto"), QString::number(rifai.voto)}}),
        [vaiAPagina, pagina = rifai.pagina] { vaiAPagina(pagina); }, this));
  }
  if (percorso.forte) {
    colonna->addWidget(rigaScheda(
        QStringLiteral("libro:percorso.forte"), QStringLiteral("\u2605"), colore,
        testoScuola(QStringLiteral("scuola_libro.percorso_forte"),
                    {{QStringLiteral("tappa"), QString::number(percorso.forte->numero) + QLatin1Char(' ') +
                                                   testi->t(percorso.forte->tappa.titolo)},
                     {QStringLiteral("voto"), QString::number(percorso.forte->voto)}}),
        {}, this));
  }
}

void SchedaPercorso::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0xD6, 0xE4, 0xF0), 1));
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  if (const QWidget* barra = findChild<QWidget*>(QStringLiteral("libro:percorso.barra"))) {
    const QRectF fondo = barra->geometry();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colorePercorso(colore_, 0.12));
    painter.drawRoundedRect(fondo, 3, 3);
    if (quota_ > 0) {
      painter.setBrush(colorePercorso(colore_));
      painter.drawRoundedRect(QRectF(fondo.topLeft(), QSizeF(fondo.width() * quota_, fondo.height())), 3, 3);
    }
  }
}

ScalaPercorso::ScalaPercorso(Ingressi ingressi, QWidget* parent)
    : QWidget(parent), sopra_(bool(ingressi.chiudi)) {
  setObjectName(QStringLiteral("libro:scala"));
  if (sopra_) {
    // Lifted over the page.
    auto* ombra = new QGraphicsDropShadowEffect(this);
    ombra->setBlurRadius(16);
    ombra->setOffset(0, 0);
    ombra->setColor(QColor(0, 0, 0, 60));
    setGraphicsEffect(ombra);
  }
  const std::shared_ptr<const S> testi = S::current();
  const std::vector<TappaScuola>& tappe = *ingressi.tappe;
  const QColor accento = colorePercorso(ingressi.colore);
  auto* fuori = new QVBoxLayout(this);
  fuori->setContentsMargins(1, 0, 0, 0);
  auto* scorre = new QScrollArea(this);
  scorre->setFrameShape(QFrame::NoFrame);
  scorre->setWidgetResizable(true);
  scorre->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fuori->addWidget(scorre);
  auto* dentro = new QWidget(scorre);
  dentro->setObjectName(QStringLiteral("libro:scala.lista"));
  dentro->setStyleSheet(QStringLiteral("QWidget#libro\\:scala\\.lista { background: white; }"));
  scorre->setWidget(dentro);
  auto* lista = new QVBoxLayout(dentro);
  lista->setContentsMargins(12, 12, 12, 12);
  lista->setSpacing(4);

  auto* testa = new QHBoxLayout();
  auto* titolo = new QLabel(testi->t(QStringLiteral("scuola_libro.percorso")), dentro);
  titolo->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 800;"));
  testa->addWidget(titolo, 1);
  if (ingressi.chiudi) {
    auto* chiudi = new QToolButton(dentro);
    chiudi->setObjectName(QStringLiteral("libro:scala.chiudi"));
    chiudi->setText(QStringLiteral("\u2715"));
    chiudi->setAutoRaise(true);
    chiudi->setToolTip(testi->t(QStringLiteral("scuola_libro.chiudi_percorso")));
    chiudi->setAccessibleName(chiudi->toolTip());
    connect(chiudi, &QToolButton::clicked, this, [azione = ingressi.chiudi] { azione(); });
    testa->addWidget(chiudi);
  }
  lista->addLayout(testa);

  const NavigazioneLibro nav(tappe);
  const auto vai = ingressi.vai;
  lista->addWidget(new SchedaPercorso(
      ingressi.percorso, ingressi.colore,
      [nav, vai](const PaginaScuola& pagina) {
        if (const std::optional<PosizioneLibro> dove = nav.trova(pagina.chiave); dove && vai) vai(*dove);
      },
      ingressi.apriQuaderno, dentro));

  auto* quaderno = new QPushButton(
      QStringLiteral("\U0001F4D3  ") + testi->t(QStringLiteral("scuola_libro.quaderno")), dentro);
  quaderno->setObjectName(QStringLiteral("libro:scala.quaderno"));
  quaderno->setFlat(true);
  quaderno->setStyleSheet(
      ingressi.quadernoAperto
          ? QStringLiteral(
                "QPushButton { text-align: left; padding: 8px; font-weight: 700; color: %1; background: %2; "
                "border-radius: 8px; }")
                .arg(accento.name(), colorePercorso(ingressi.colore, 0.12).name(QColor::HexArgb))
          : QStringLiteral("QPushButton { text-align: left; padding: 8px; }"));
  connect(quaderno, &QPushButton::clicked, this, [azione = ingressi.apriQuaderno] {
    if (azione) azione();
  });
  lista->addWidget(quaderno);

  const ContenutoDi contenutoDi = ingressi.contenuto ? ingressi.contenuto : ContenutoDi(contenutoPagina);
  for (std::size_t t = 0; t < tappe.size(); ++t) {
    const TappaScuola& tappa = tappe[t];
    const int indice = static_cast<int>(t);
    const bool corrente = ingressi.posizione.tappa == indice;
    const bool aperta = ingressi.aperte.contains(indice);
    auto* riga = new QPushButton(dentro);
    riga->setObjectName(QStringLiteral("libro:scala.tappa.") + tappa.id);
    riga->setFlat(true);
    riga->setAccessibleName(testi->t(tappa.titolo));
    auto* fila = new QHBoxLayout(riga);
    fila->setContentsMargins(4, 6, 4, 6);
    auto* numero = new QLabel(QString::number(indice + 1), riga);
    numero->setFixedSize(28, 28);
    numero->setAlignment(Qt::AlignCenter);
    numero->setStyleSheet(
        corrente ? QStringLiteral("background: %1; color: white; border-radius: 14px; font-weight: 800;")
                       .arg(accento.name())
                 : QStringLiteral("background: %1; color: %2; border-radius: 14px; font-weight: 800;")
                       .arg(colorePercorso(ingressi.colore, 0.12).name(QColor::HexArgb), accento.name()));
    auto* parole = new QVBoxLayout();
    parole->setSpacing(0);
    auto* nome = new QLabel(testi->t(tappa.titolo), riga);
    nome->setStyleSheet(QStringLiteral("font-weight: 700;"));
    auto* cosa = new QLabel(riga);
    cosa->setStyleSheet(QStringLiteral("color: #5A6678; font-size: 11px;"));
    cosa->setText(cosa->fontMetrics().elidedText(testi->t(tappa.cosa), Qt::ElideRight, 190));
    parole->addWidget(nome);
    parole->addWidget(cosa);
    fila->addWidget(numero);
    fila->addLayout(parole, 1);
    fila->addWidget(new QLabel(aperta ? QStringLiteral("\u25B4") : QStringLiteral("\u25BE"), riga));
    riga->setMinimumHeight(fila->sizeHint().height());
    connect(riga, &QPushButton::clicked, this, [azione = ingressi.apriChiudiTappa, indice] {
      if (azione) azione(indice);
    });
    lista->addWidget(riga);
    if (!aperta) continue;
    for (std::size_t p = 0; p < tappa.pagine.size(); ++p) {
      const PaginaScuola& pagina = tappa.pagine[p];
      const PosizioneLibro dove{indice, static_cast<int>(p)};
      const bool attuale = !ingressi.quadernoAperto && ingressi.posizione == dove;
      auto* voce = new QPushButton(dentro);
      voce->setObjectName(QStringLiteral("libro:scala.") + pagina.chiave);
      voce->setFlat(true);
      voce->setAccessibleName(pagina.chiave + QStringLiteral("  ") + testi->t(pagina.titolo));
      voce->setStyleSheet(
          attuale ? QStringLiteral("QPushButton { background: %1; border: none; border-left: 2px solid %2; }")
                        .arg(colorePercorso(ingressi.colore, 0.12).name(QColor::HexArgb), accento.name())
                  : QStringLiteral("QPushButton { border: none; border-left: 2px solid #E5E9EF; }"));
      auto* linea = new QHBoxLayout(voce);
      linea->setContentsMargins(10, 4, 4, 4);
      auto* chiave = new QLabel(pagina.chiave, voce);
      chiave->setFixedWidth(34);
      chiave->setStyleSheet(
          QStringLiteral("color: %1;").arg(attuale ? accento.name() : QStringLiteral("#5A6678")));
      auto* titoloPagina = new QLabel(testi->t(pagina.titolo), voce);
      titoloPagina->setWordWrap(true);
      if (attuale) titoloPagina->setStyleSheet(QStringLiteral("font-weight: 700;"));
      linea->addWidget(chiave);
      linea->addWidget(titoloPagina, 1);
      if (ingressi.fatte.contains(pagina.chiave)) {
        auto* segno = new QLabel(QStringLiteral("\u2713"), voce);
        segno->setObjectName(QStringLiteral("libro:scala.fatta.") + pagina.chiave);
        segno->setStyleSheet(QStringLiteral("color: %1; font-weight: 800;").arg(accento.name()));
        linea->addWidget(segno);
      } else if (!contenutoDi(pagina.chiave)) {
        auto* attesa = new QLabel(QStringLiteral("\u231B"), voce);
        attesa->setObjectName(QStringLiteral("libro:scala.in_preparazione.") + pagina.chiave);
        attesa->setStyleSheet(QStringLiteral("color: #9AA5B4;"));
        linea->addWidget(attesa);
      }
      voce->setMinimumHeight(linea->sizeHint().height());
      connect(voce, &QPushButton::clicked, this, [azione = ingressi.vai, dove] {
        if (azione) azione(dove);
      });
      lista->addWidget(voce);
    }
  }
  lista->addStretch(1);
}

void ScalaPercorso::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.fillRect(QRect(0, 0, 1, height()), QColor(0xD6, 0xE4, 0xF0));
}

}  // namespace orv::ui

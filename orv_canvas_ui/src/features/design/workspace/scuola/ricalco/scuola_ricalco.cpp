#include "orv_canvas_ui/src/features/design/workspace/scuola/ricalco/scuola_ricalco.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_pannello.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_testo_intero.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_progressi.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_coach.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_quaderno.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/async.h"

namespace orv::ui {

namespace {

// Two lines of a wrapped label at most.
void dueRigheRicalco(QLabel& label) {
  label.setMaximumHeight(2 * label.fontMetrics().lineSpacing() + 2);
}

}  // namespace

_FoglioRicalco::_FoglioRicalco(Azioni azioni, std::function<void()> ridimensiona, QWidget* parent)
    : FoglioUnPuntatore(std::move(azioni), parent), ridimensiona_(std::move(ridimensiona)) {
  setObjectName(QStringLiteral("libro:ricalco.foglio"));
  setMinimumSize(120, 120);
}

void _FoglioRicalco::mostra(_RicalcoPainter painter) {
  const bool ridipingi = !painter_ || painter.shouldRepaint(*painter_);
  painter_ = std::move(painter);
  if (ridipingi) update();
}

void _FoglioRicalco::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (ridimensiona_) ridimensiona_();
}

void _FoglioRicalco::paintEvent(QPaintEvent*) {
  ++ridisegni_;
  if (!painter_ || width() < 1 || height() < 1) return;
  const QImage immagine =
      dipintoPer(*this, [this](Canvas& canvas) { painter_->paint(canvas, QSizeF(size())); });
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath bordo;
  bordo.addRoundedRect(QRectF(rect()), 10, 10);
  painter.setClipPath(bordo);
  painter.drawImage(QPointF(0, 0), immagine);
}

RispostaLibero::RispostaLibero(const StatoDisegnoLibero& stato, std::uint32_t colore, QWidget* parent)
    : QWidget(parent), stato_(stato) {
  setObjectName(QStringLiteral("libro:libero.risposta_riga"));
  auto* riga = new QHBoxLayout(this);
  riga->setContentsMargins(0, 0, 0, 0);
  riga->setSpacing(10);
  const QString accento = nomeColoreScuola(colore);
  attesa_ = etichettaScuola(QStringLiteral("libro:libero.attesa"), QStringLiteral("color: #5A6678;"), this);
  attesa_->setText(QStringLiteral("\u25CC  ") +
                   testoScuola(QStringLiteral("scuola_libro.quaderno_coach_guarda")));
  errore_ =
      etichettaScuola(QStringLiteral("libro:libero.errore"), QStringLiteral("color: %1;").arg(accento), this);
  errore_->setText(testoScuola(QStringLiteral("scuola_libro.quaderno_coach_errore")));
  aiuto_ = etichettaScuola(QStringLiteral("libro:libero.aiuto"), QStringLiteral("color: #5A6678;"), this);
  aiuto_->setText(testoScuola(QStringLiteral("scuola_libro.libero_aiuto")));
  dueRigheRicalco(*aiuto_);
  voto_ = etichettaScuola(QStringLiteral("libro:libero.voto"),
                          QStringLiteral("color: %1; font-size: 28px; font-weight: 800;").arg(accento), this);
  voto_->setWordWrap(false);
  risposta_ =
      etichettaScuola(QStringLiteral("libro:libero.risposta"), QStringLiteral("color: #0D1117;"), this);
  risposta_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* scorre = new QScrollArea(this);
  scorre->setObjectName(QStringLiteral("libro:libero.risposta_scorre"));
  scorre->setFrameShape(QFrame::NoFrame);
  scorre->setWidgetResizable(true);
  scorre->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scorre->setMaximumHeight(96);
  scorre->viewport()->setStyleSheet(QStringLiteral("background: white;"));
  scorre->setWidget(risposta_);
  riga->addWidget(attesa_, 1);
  riga->addWidget(errore_, 1);
  riga->addWidget(aiuto_, 1);
  riga->addWidget(voto_, 0, Qt::AlignTop);
  riga->addWidget(scorre, 1);
  aggiorna();
}

void RispostaLibero::aggiorna() {
  const bool attesa = stato_.chiedendo();
  const bool errore = !attesa && stato_.errore();
  const bool risposta = !attesa && !errore && stato_.risposta().has_value();
  attesa_->setVisible(attesa);
  errore_->setVisible(errore);
  aiuto_->setVisible(!attesa && !errore && !risposta);
  voto_->setVisible(risposta);
  risposta_->parentWidget()->parentWidget()->setVisible(risposta);
  if (risposta) {
    voto_->setText(QString::number(stato_.risposta()->voto));
    risposta_->setText(stato_.risposta()->testo);
  }
}

ScuolaRicalco::ScuolaRicalco(Ingressi ingressi, QWidget* parent)
    : QWidget(parent), ingressi_(std::move(ingressi)) {
  setObjectName(QStringLiteral("libro:ricalco"));
  if (ingressi_.progressi) progressiVivi_ = ingressi_.progressi->vivo();
  std::optional<RispostaCoach> salvata;
  if (const ProgressoPagina* progresso = _progresso(); progresso && progresso->coach)
    salvata = RispostaCoach{*progresso->coach, progresso->votoCoach.value_or(0)};
  libero_ = std::make_unique<StatoDisegnoLibero>(std::move(salvata));

  const QString accento = nomeColoreScuola(ingressi_.colore);
  auto* colonna = new QVBoxLayout(this);
  colonna->setContentsMargins(16, 14, 16, 12);
  colonna->setSpacing(8);
  titolo_ = etichettaScuola(
      QStringLiteral("libro:ricalco.titolo"),
      QStringLiteral("color: %1; font-size: 11px; font-weight: 800; letter-spacing: 1px;").arg(accento),
      this);
  consegna_ = etichettaScuola(QStringLiteral("libro:ricalco.consegna"),
                              QStringLiteral("color: #0D1117; font-size: 15px; font-weight: 600;"), this);
  colonna->addWidget(titolo_);
  colonna->addWidget(consegna_);

  foglio_ = new _FoglioRicalco(
      {.giu = [this](const PointerEvent& e) { giu(e.position); },
       .muovi = [this](const PointerEvent& e) { muovi(e.position); },
       .su = [this](const PointerEvent&) { su(); }},
      [this] { aggiorna(); }, this);
  colonna->addWidget(foglio_, 1);
  foglioLibero_ = new FoglioLibero(*libero_, this);
  colonna->addWidget(foglioLibero_, 1);
  risposta_ = new RispostaLibero(*libero_, ingressi_.colore, this);
  colonna->addWidget(risposta_);

  esito_ = new QWidget(this);
  esito_->setObjectName(QStringLiteral("libro:ricalco.esito"));
  esito_->setFixedHeight(44);
  auto* rigaEsito = new QHBoxLayout(esito_);
  rigaEsito->setContentsMargins(0, 0, 0, 0);
  rigaEsito->setSpacing(10);
  aiuto_ = etichettaScuola(QStringLiteral("libro:ricalco.aiuto"), QStringLiteral("color: #5A6678;"), esito_);
  dueRigheRicalco(*aiuto_);
  voto_ =
      etichettaScuola(QStringLiteral("libro:ricalco.voto"),
                      QStringLiteral("color: %1; font-size: 28px; font-weight: 800;").arg(accento), esito_);
  voto_->setWordWrap(false);
  giudizio_ =
      etichettaScuola(QStringLiteral("libro:ricalco.giudizio"), QStringLiteral("color: #0D1117;"), esito_);
  dueRigheRicalco(*giudizio_);
  rigaEsito->addWidget(aiuto_, 1);
  rigaEsito->addWidget(voto_);
  rigaEsito->addWidget(giudizio_, 1);
  colonna->addWidget(esito_);

  auto* fila = new QHBoxLayout;
  prima_ = bottoneIconaScuola(QStringLiteral("libro:ricalco.prima"), QStringLiteral("\u2039"),
                              QStringLiteral("scuola_libro.ricalco_prima"), this);
  dopo_ = bottoneIconaScuola(QStringLiteral("libro:ricalco.dopo"), QStringLiteral("\u203A"),
                             QStringLiteral("scuola_libro.ricalco_dopo"), this);
  ricomincia_ = new QPushButton(
      QStringLiteral("\u21BB  ") + testoScuola(QStringLiteral("scuola_libro.ricalco_ricomincia")), this);
  ricomincia_->setObjectName(QStringLiteral("libro:ricalco.ricomincia"));
  ricomincia_->setFlat(true);
  liberoRicomincia_ = bottoneIconaScuola(QStringLiteral("libro:libero.ricomincia"), QStringLiteral("\u21BB"),
                                         QStringLiteral("scuola_libro.ricalco_ricomincia"), this);
  coach_ = new QPushButton(this);
  coach_->setObjectName(QStringLiteral("libro:libero.coach"));
  coach_->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: white; font-weight: 700; border-radius: 8px; "
                     "padding: 8px 14px; } QPushButton:disabled { background: #9AA5B4; }")
          .arg(accento));
  connect(prima_, &QToolButton::clicked, this, [this] { ricalco_.vai(ricalco_.indice() - 1); });
  connect(dopo_, &QToolButton::clicked, this, [this] { ricalco_.vai(ricalco_.indice() + 1); });
  connect(ricomincia_, &QPushButton::clicked, this, [this] { ricalco_.ricomincia(); });
  connect(liberoRicomincia_, &QToolButton::clicked, this, [this] { libero_->ricomincia(); });
  connect(coach_, &QPushButton::clicked, this, [this] { _chiediCoach(); });
  fila->addWidget(prima_);
  fila->addStretch(1);
  fila->addWidget(ricomincia_);
  fila->addWidget(liberoRicomincia_);
  fila->addWidget(coach_);
  fila->addStretch(1);
  fila->addWidget(dopo_);
  colonna->addLayout(fila);

  ascoltoRicalco_ = ListenerSubscription(ricalco_, [this] { aggiorna(); });
  ascoltoLibero_ = ListenerSubscription(*libero_, [this] { aggiorna(); });
  if (ingressi_.progressi) {
    ascoltoProgressi_ = ingressi_.progressi->addListener([this] { aggiorna(); });
  }
  aggiorna();
}

ScuolaRicalco::~ScuolaRicalco() {
  ascoltoRicalco_.reset();
  ascoltoLibero_.reset();
  if (progressiVivi_.isAlive()) ingressi_.progressi->removeListener(ascoltoProgressi_);
  ricalco_.dispose();
  libero_->dispose();
}

const ProgressoPagina* ScuolaRicalco::_progresso() const {
  return ingressi_.progressi && progressiVivi_.isAlive() ? &ingressi_.progressi->progresso(ingressi_.pagina)
                                                         : nullptr;
}

void ScuolaRicalco::_segnaVoto(int indice, int voto) {
  if (ingressi_.progressi && progressiVivi_.isAlive())
    ingressi_.progressi->segnaVoto(ingressi_.pagina, indice, voto);
}

void ScuolaRicalco::_chiediCoach() {
  StatoProgressi* progressi = ingressi_.progressi;
  // The answer may come after this pane is gone: it still lands while the book's progress
  // store lives, and is dropped once the book has let it go.
  const AliveToken vivo = progressiVivi_;
  startUnawaited(u"[scuola] ",
                 libero_->chiedi(ingressi_.coach, ingressi_.consegna.value_or(QString()),
                                 [progressi, vivo, pagina = ingressi_.pagina](const RispostaCoach& risposta) {
                                   if (vivo.isAlive())
                                     progressi->segnaCoach(pagina, risposta.testo, risposta.voto);
                                 }));
}

const std::shared_ptr<const std::vector<TrattoPx>>& ScuolaRicalco::guideInPixel() {
  const int i = ricalco_.indice();
  if (!guide_ || guideIndice_ != i || guideTaglia_ != foglio_->size()) {
    guideIndice_ = i;
    guideTaglia_ = foglio_->size();
    guide_ = std::make_shared<const std::vector<TrattoPx>>(
        i >= 0 && i < numeroEsercizi() ? inPixel(ingressi_.esercizi[size_t(i)].guide, QSizeF(guideTaglia_))
                                       : std::vector<TrattoPx>{});
  }
  return guide_;
}

void ScuolaRicalco::giu(QPointF punto) {
  ricalco_.inizia(punto);
}

void ScuolaRicalco::muovi(QPointF punto) {
  ricalco_.aggiungi(punto);
}

void ScuolaRicalco::su() {
  ricalco_.valuta(*guideInPixel(), std::min(foglio_->width(), foglio_->height()));
  if (const std::optional<EsitoRicalco>& esito = ricalco_.esito())
    _segnaVoto(ricalco_.indice(), esito->voto());
}

void ScuolaRicalco::aggiorna() {
  const int n = numeroEsercizi();
  const int i = ricalco_.indice();
  const bool libero = suLibero();
  if (libero) {
    titolo_->setText(testoScuola(QStringLiteral("scuola_libro.libero_titolo")).toUpper());
    consegna_->setText(testoScuola(*ingressi_.libero));
  } else {
    QString titolo = testoScuola(
        QStringLiteral("scuola_libro.ricalco_titolo"),
        {{QStringLiteral("n"), QString::number(i + 1)}, {QStringLiteral("tot"), QString::number(n)}});
    if (const ProgressoPagina* progresso = _progresso()) {
      if (const std::optional<int> meglio = progresso->votoDi(i))
        titolo += QStringLiteral(" \u00B7 ") + testoScuola(QStringLiteral("scuola_libro.ricalco_meglio"),
                                                           {{QStringLiteral("v"), QString::number(*meglio)}});
    }
    titolo_->setText(titolo.toUpper());
    consegna_->setText(i < n ? testoScuola(ingressi_.esercizi[size_t(i)].testo) : QString());
  }
  foglio_->setVisible(!libero);
  esito_->setVisible(!libero);
  ricomincia_->setVisible(!libero);
  foglioLibero_->setVisible(libero);
  risposta_->setVisible(libero);
  liberoRicomincia_->setVisible(libero);
  coach_->setVisible(libero);

  if (!libero) {
    auto tratti = std::make_shared<const std::vector<TrattoPx>>(ricalco_.tratti());
    foglio_->mostra(_RicalcoPainter(guideInPixel(), std::move(tratti), ingressi_.colore));
    const std::optional<EsitoRicalco>& esito = ricalco_.esito();
    aiuto_->setVisible(!esito);
    voto_->setVisible(esito.has_value());
    giudizio_->setVisible(esito.has_value());
    if (esito) {
      voto_->setText(QString::number(esito->voto()));
      giudizio_->setText(testoScuola(chiaveGiudizio(*esito)));
    } else {
      aiuto_->setText(testoScuola(QStringLiteral("scuola_libro.ricalco_aiuto")));
    }
    ricomincia_->setEnabled(!ricalco_.tratti().empty());
  } else {
    foglioLibero_->aggiorna();
    risposta_->aggiorna();
    const bool chiedendo = libero_->chiedendo();
    liberoRicomincia_->setEnabled(!libero_->vuoto() && !chiedendo);
    coach_->setText(QStringLiteral("\u2726  ") +
                    testoScuola(libero_->risposta() ? QStringLiteral("scuola_libro.quaderno_coach_ancora")
                                                    : QStringLiteral("scuola_libro.quaderno_coach_chiedi")));
    coach_->setEnabled(!libero_->vuoto() && !chiedendo);
  }
  prima_->setEnabled(i >= 1);
  dopo_->setEnabled(i < (_conLibero() ? n : n - 1));
}

void ScuolaRicalco::paintEvent(QPaintEvent*) {
  dipingiPannello(*this);
}

}  // namespace orv::ui

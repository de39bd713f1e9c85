#include "orv_canvas_ui/src/features/design/workspace/scuola/domande/scuola_domande.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_pannello.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_testo_intero.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_vista.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/macchine/scuola_macchine_vista.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_progressi.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_quaderno.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

int votoDomanda(int errori) {
  return std::clamp(100 - 30 * errori, 10, 100);
}

int StatoDomande::erroriDi(int domanda) const {
  const auto it = errori_.find(domanda);
  return it == errori_.end() ? 0 : it->second;
}

std::optional<int> StatoDomande::sceltaDi(int domanda) const {
  const auto it = scelte_.find(domanda);
  return it == scelte_.end() ? std::nullopt : std::optional<int>(it->second);
}

void StatoDomande::vai(int indice) {
  indice_ = indice;
  notifyListeners();
}

std::optional<int> StatoDomande::scegli(int risposta, int giusta) {
  if (risolta(indice_)) return std::nullopt;
  scelte_[indice_] = risposta;
  if (risposta == giusta) {
    risolte_.insert(indice_);
    const int voto = votoDomanda(erroriDi(indice_));
    notifyListeners();
    return voto;
  }
  ++errori_[indice_];
  notifyListeners();
  return std::nullopt;
}

namespace {

QString nomeColore(std::uint32_t argb, double opacita = 1) {
  QColor c = QColor::fromRgba(argb);
  c.setAlphaF(float(c.alphaF() * opacita));
  return QStringLiteral("rgba(%1, %2, %3, %4)")
      .arg(c.red())
      .arg(c.green())
      .arg(c.blue())
      .arg(QString::number(c.alphaF(), 'f', 3));
}

bool formaTrova(const Domanda& d) {
  return d.macchina.has_value();
}
bool formaPosa(const Domanda& d) {
  return !d.macchina && d.posa.has_value();
}

QWidget* testoIntero(const QString& testo, double grandezza, int peso, std::uint32_t colore,
                     const QString& chiave) {
  TextStyle stile;
  stile.fontSize = grandezza;
  stile.fontWeight = peso;
  stile.color = colore;
  return new TestoSenzaParoleSpezzate(testo, stile, chiave);
}

// The explanation once a question is solved: a box tinted by the accent with a check.
class _Spiegazione : public QFrame {
 public:
  _Spiegazione(const QString& perche, std::uint32_t colore) {
    setObjectName(QStringLiteral("libro:domanda.spiegazione"));
    setStyleSheet(
        QStringLiteral("QFrame#libro\\:domanda\\.spiegazione { background: %1; border: 1px solid %2; "
                       "border-radius: 10px; }")
            .arg(nomeColore(colore, 0.10), nomeColore(colore, 0.45)));
    auto* riga = new QHBoxLayout(this);
    riga->setContentsMargins(12, 10, 12, 10);
    riga->setSpacing(10);
    auto* spunta = new QLabel(QStringLiteral("\u2714"), this);
    spunta->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; border: none; background: transparent;")
                              .arg(nomeColore(colore)));
    riga->addWidget(spunta, 0, Qt::AlignTop);
    riga->addWidget(testoIntero(testoScuola(QStringLiteral("scuola_libro.domanda_giusta")) +
                                    QLatin1Char(' ') + testoScuola(perche),
                                13, 400, 0xFF0D1117, QStringLiteral("libro:domanda.spiegazione.testo")),
                    1);
  }
};

// A short hint: strong when it reports a wrong try, muted otherwise.
QLabel* aiuto(const QString& testo, bool forte) {
  auto* l = etichettaScuola(
      forte ? QStringLiteral("libro:domanda.sbagliata") : QStringLiteral("libro:domanda.aiuto"),
      forte ? QStringLiteral("font-size: 12px; font-weight: 600; color: #0D1117;")
            : QStringLiteral("font-size: 12px; color: rgba(13, 17, 23, 0.55);"),
      nullptr);
  l->setText(testo);
  return l;
}

// One answer to tap: its mark and frame say whether it is the right one, the last wrong one
// tried, or faded once the question is solved.
class _Risposta : public QFrame {
 public:
  struct Stato {
    bool corretta = false;
    bool errata = false;
    bool spenta = false;
  };
  _Risposta(const QString& testo, std::uint32_t colore, Stato stato, std::function<void()> tocco,
            const QString& chiave)
      : tocco_(std::move(tocco)) {
    setObjectName(chiave);
    const QString nome = QStringLiteral("QFrame#") + QString(chiave)
                                                         .replace(QLatin1Char(':'), QStringLiteral("\\:"))
                                                         .replace(QLatin1Char('.'), QStringLiteral("\\."));
    QString bordo = QStringLiteral("1px solid #D6E4F0");
    QString fondo = QStringLiteral("#F3F4F6");
    QString segno = QStringLiteral("\u25CB");
    QString coloreSegno = QStringLiteral("#5A6678");
    if (stato.corretta) {
      bordo = QStringLiteral("1.6px solid ") + nomeColore(colore);
      fondo = nomeColore(colore, 0.14);
      segno = QStringLiteral("\u2714");
      coloreSegno = nomeColore(colore);
    } else if (stato.errata) {
      bordo = QStringLiteral("1px solid #5A6678");
      segno = QStringLiteral("\u2716");
      coloreSegno = QStringLiteral("#0D1117");
    }
    setStyleSheet(nome +
                  QStringLiteral(" { background: %1; border: %2; border-radius: 10px; }").arg(fondo, bordo));
    if (tocco_) setCursor(Qt::PointingHandCursor);
    auto* riga = new QHBoxLayout(this);
    riga->setContentsMargins(12, 10, 12, 10);
    riga->setSpacing(10);
    auto* icona = new QLabel(segno, this);
    icona->setStyleSheet(QStringLiteral("color: %1; font-size: 15px; border: none; background: transparent;")
                             .arg(coloreSegno));
    riga->addWidget(icona, 0, Qt::AlignTop);
    const std::uint32_t coloreTesto = stato.spenta ? 0x730D1117 : 0xFF0D1117;
    riga->addWidget(
        testoIntero(testo, 14, stato.corretta ? 700 : 400, coloreTesto, chiave + QStringLiteral(".testo")),
        1);
  }
  bool toccabile() const { return bool(tocco_); }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && tocco_ && rect().contains(e->position().toPoint())) tocco_();
  }

 private:
  std::function<void()> tocco_;
};

// Its column takes at least the whole height given and grows to its natural height inside
// a vertical scroll view.
QScrollArea* scorreSeServe(QWidget* colonna) {
  auto* scorri = new QScrollArea;
  scorri->setObjectName(QStringLiteral("libro:domanda.scorre"));
  scorri->setFrameShape(QFrame::NoFrame);
  scorri->setWidgetResizable(true);
  scorri->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scorri->setWidget(colonna);
  scorri->viewport()->setAutoFillBackground(false);
  colonna->setAutoFillBackground(false);
  return scorri;
}

}  // namespace

ScuolaDomande::ScuolaDomande(Ingressi ingressi, QWidget* parent) : QWidget(parent), in_(std::move(ingressi)) {
  setObjectName(QStringLiteral("libro:domande"));
  if (in_.progressi) {
    progressiVivi_ = in_.progressi->vivo();
    ascoltoProgressi_ = in_.progressi->addListener([this] { aggiorna(); });
  }
  colonna_ = new QVBoxLayout(this);
  colonna_->setContentsMargins(16, 14, 16, 12);
  ascoltoStato_ = ListenerSubscription(stato_, [this] { aggiorna(); });
  aggiorna();
}

ScuolaDomande::~ScuolaDomande() {
  ascoltoStato_.reset();
  if (progressiVivi_.isAlive()) in_.progressi->removeListener(ascoltoProgressi_);
  stato_.dispose();
}

void ScuolaDomande::_scegli(int risposta) {
  const int i = stato_.indice();
  if (i < 0 || i >= int(in_.domande.size())) return;
  const std::optional<int> voto = stato_.scegli(risposta, in_.domande[std::size_t(i)].giusta);
  if (voto && in_.progressi && progressiVivi_.isAlive()) in_.progressi->segnaVoto(in_.pagina, i, *voto);
}

std::optional<int> ScuolaDomande::_meglio(int indice) const {
  if (!in_.progressi || !progressiVivi_.isAlive()) return std::nullopt;
  return in_.progressi->progresso(in_.pagina).votoDi(indice);
}

std::vector<QWidget*> ScuolaDomande::_spiegazioni(bool (*filtro)(const Domanda&)) const {
  std::vector<QWidget*> scatole;
  for (const Domanda& d : in_.domande) {
    if (filtro(d)) scatole.push_back(new _Spiegazione(d.perche, in_.colore));
  }
  return scatole;
}

QWidget* ScuolaDomande::areaDiScelta(const Domanda& domanda, int i) {
  auto* lista = new QWidget;
  auto* colonna = new QVBoxLayout(lista);
  colonna->setContentsMargins(0, 0, 0, 0);
  colonna->setSpacing(8);
  const bool risolta = stato_.risolta(i);
  const std::optional<int> scelta = stato_.sceltaDi(i);
  for (int b = 0; b < int(domanda.risposte.size()); ++b) {
    _Risposta::Stato stato{.corretta = risolta && b == domanda.giusta,
                           .errata = !risolta && scelta == b,
                           .spenta = risolta && b != domanda.giusta};
    std::function<void()> tocco;
    if (!risolta) tocco = [this, b] { _scegli(b); };
    colonna->addWidget(new _Risposta(testoScuola(domanda.risposte[std::size_t(b)]), in_.colore, stato,
                                     std::move(tocco),
                                     QStringLiteral("libro:domanda.risposta.") + QString::number(b)));
  }
  if (risolta) {
    colonna->addWidget(new _Spiegazione(domanda.perche, in_.colore));
  } else if (scelta) {
    colonna->addWidget(aiuto(testoScuola(QStringLiteral("scuola_libro.domanda_sbagliata")), true));
  } else {
    colonna->addWidget(aiuto(testoScuola(QStringLiteral("scuola_libro.domanda_aiuto")), false));
  }
  colonna->addStretch(1);
  auto* scorri = new QScrollArea;
  scorri->setFrameShape(QFrame::NoFrame);
  scorri->setWidgetResizable(true);
  scorri->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scorri->setWidget(lista);
  return scorri;
}

QWidget* ScuolaDomande::areaTrova(const Domanda& domanda, int i) {
  const MacchinaScuola macchina = *domanda.macchina;
  const bool risolta = stato_.risolta(i);
  const std::optional<int> scelta = stato_.sceltaDi(i);
  const std::optional<int> sbagliato =
      !risolta && scelta && *scelta != domanda.giusta ? scelta : std::nullopt;
  auto* area = new QWidget;
  area->setObjectName(QStringLiteral("libro:trova.") + QString::number(i));
  auto* colonna = new QVBoxLayout(area);
  colonna->setContentsMargins(0, 0, 0, 0);
  colonna->setSpacing(8);
  std::function<void(int)> tocco;
  if (!risolta) tocco = [this](int pezzo) { _scegli(pezzo); };
  colonna->addWidget(new FiguraDaDito(new TrovaPezzoArea(
                         {.macchina = macchina,
                          .colore = in_.colore,
                          .onScelta = std::move(tocco),
                          .trovato = risolta ? std::optional<int>(domanda.giusta) : std::nullopt,
                          .sbagliato = sbagliato})),
                     1);
  const auto sbagliatoTesto = [macchina](int pezzo) {
    return testoScuola(QStringLiteral("scuola_libro.trova_sbagliato"),
                       {{QStringLiteral("pezzo"), testoScuola(nomePezzoKey(macchina, pezzo))}});
  };
  std::vector<QWidget*> riserva = _spiegazioni(&formaTrova);
  riserva.push_back(aiuto(testoScuola(QStringLiteral("scuola_libro.trova_aiuto")), false));
  for (const int pezzo : pezziDi(macchina)) riserva.push_back(aiuto(sbagliatoTesto(pezzo), true));
  QWidget* mostrato = nullptr;
  if (risolta) {
    mostrato = new _Spiegazione(domanda.perche, in_.colore);
  } else if (sbagliato) {
    mostrato = aiuto(sbagliatoTesto(*sbagliato), true);
  } else {
    mostrato = aiuto(testoScuola(QStringLiteral("scuola_libro.trova_aiuto")), false);
  }
  colonna->addWidget(new SottoFigura(mostrato, riserva));
  return area;
}

QWidget* ScuolaDomande::areaPosa(const Domanda& domanda, int i) {
  const bool risolta = stato_.risolta(i);
  const int giusta = domanda.giusta;
  std::shared_ptr<PosaCorpoStato>& stato = pose_[i];
  if (!stato) stato = std::make_shared<PosaCorpoStato>();
  return new PosaCorpoArea({.bersaglio = *domanda.posa,
                            .colore = in_.colore,
                            .onEsito = [this, giusta](bool giusto) { _scegli(giusto ? giusta : giusta + 1); },
                            .risolta = risolta,
                            .spiegazione = new _Spiegazione(domanda.perche, in_.colore),
                            .testiRiserva = _spiegazioni(&formaPosa),
                            .chiave = QStringLiteral("libro:posa.") + QString::number(i),
                            .stato = stato});
}

void ScuolaDomande::aggiorna() {
  const int n = int(in_.domande.size());
  const int i = stato_.indice();
  if (i < 0 || i >= n) return;
  const Domanda& domanda = in_.domande[std::size_t(i)];
  const std::pair<int, bool> ora{i, stato_.risolta(i)};
  // A body area keeps the placement it shows while its question stays the same.
  const bool tieni = formaPosa(domanda) && mostrata_ == ora && contenuto_;
  const auto titolo = [&](std::optional<int> voto) {
    QString t = testoScuola(QStringLiteral("scuola_libro.domanda_titolo"),
                            {{QStringLiteral("n"), QString::number(i + 1)},
                             {QStringLiteral("tot"), QString::number(n)}})
                    .toUpper();
    if (voto)
      t += QStringLiteral(" \u00B7 ") + testoScuola(QStringLiteral("scuola_libro.ricalco_meglio"),
                                                    {{QStringLiteral("v"), QString::number(*voto)}})
                                            .toUpper();
    return t;
  };
  if (tieni) {
    if (auto* l = contenuto_->findChild<QLabel*>(QStringLiteral("libro:domanda.titolo")))
      l->setText(titolo(_meglio(i)));
    return;
  }
  mostrata_ = ora;
  if (contenuto_) {
    contenuto_->hide();
    contenuto_->deleteLater();
  }
  contenuto_ = new QWidget(this);
  auto* colonna = new QVBoxLayout(contenuto_);
  colonna->setContentsMargins(0, 0, 0, 0);
  colonna->setSpacing(10);

  // The title keeps the room of one with a best vote, so it does not move when one shows.
  auto* cimaTitolo = new QWidget;
  auto* pila = new QStackedLayout(cimaTitolo);
  pila->setStackingMode(QStackedLayout::StackAll);
  const QString stileTitolo =
      QStringLiteral("color: %1; font-size: 11px; font-weight: 800; letter-spacing: 1px;")
          .arg(nomeColore(in_.colore));
  auto* riserva = new QLabel(titolo(100));
  riserva->setWordWrap(true);
  riserva->setStyleSheet(stileTitolo + QStringLiteral(" color: transparent;"));
  auto* visibile = new QLabel(titolo(_meglio(i)));
  visibile->setObjectName(QStringLiteral("libro:domanda.titolo"));
  visibile->setTextFormat(Qt::PlainText);
  visibile->setWordWrap(true);
  visibile->setStyleSheet(stileTitolo);
  pila->addWidget(riserva);
  pila->addWidget(visibile);
  visibile->raise();
  colonna->addWidget(cimaTitolo);

  QString testo = testoScuola(domanda.testo);
  if (domanda.nome) testo.replace(QStringLiteral("{pezzo}"), testoScuola(*domanda.nome));
  colonna->addWidget(testoIntero(testo, 16, 600, 0xFF0D1117, QStringLiteral("libro:domanda.testo")));

  QWidget* area = formaTrova(domanda)  ? areaTrova(domanda, i)
                  : formaPosa(domanda) ? areaPosa(domanda, i)
                                       : areaDiScelta(domanda, i);
  colonna->addWidget(area, 1);

  auto* fila = new QHBoxLayout;
  QToolButton* prima = bottoneIconaScuola(QStringLiteral("libro:domanda.prima"), QStringLiteral("\u2039"),
                                          QStringLiteral("scuola_libro.domanda_prima"), contenuto_);
  QToolButton* dopo = bottoneIconaScuola(QStringLiteral("libro:domanda.dopo"), QStringLiteral("\u203A"),
                                         QStringLiteral("scuola_libro.domanda_dopo"), contenuto_);
  prima->setEnabled(i >= 1);
  dopo->setEnabled(i < n - 1);
  connect(prima, &QToolButton::clicked, this, [this] { stato_.vai(stato_.indice() - 1); });
  connect(dopo, &QToolButton::clicked, this, [this] { stato_.vai(stato_.indice() + 1); });
  auto* fatte = new QLabel(testoScuola(QStringLiteral("scuola_libro.domanda_fatte"),
                                       {{QStringLiteral("n"), QString::number(stato_.risolte().size())},
                                        {QStringLiteral("tot"), QString::number(n)}}));
  fatte->setObjectName(QStringLiteral("libro:domanda.fatte"));
  fatte->setAlignment(Qt::AlignCenter);
  fatte->setStyleSheet(QStringLiteral("font-size: 12px; color: rgba(13, 17, 23, 0.55);"));
  fila->addWidget(prima);
  fila->addWidget(fatte, 1);
  fila->addWidget(dopo);
  colonna->addLayout(fila);

  if (formaTrova(domanda) || formaPosa(domanda)) {
    // The drawing and its texts scroll together when the pane is short.
    auto* esterno = new QWidget(this);
    auto* l = new QVBoxLayout(esterno);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(scorreSeServe(contenuto_));
    contenuto_ = esterno;
  }
  colonna_->addWidget(contenuto_);
  contenuto_->show();
}

void ScuolaDomande::paintEvent(QPaintEvent*) {
  dipingiPannello(*this);
}

}  // namespace orv::ui

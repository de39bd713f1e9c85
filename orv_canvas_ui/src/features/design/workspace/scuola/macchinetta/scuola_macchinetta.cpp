#include "orv_canvas_ui/src/features/design/workspace/scuola/macchinetta/scuola_macchinetta.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_grassetto.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_pannello.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_progressi.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_quaderno.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/brushes/design_brush_factory.h"
#include "orv_design_core/src/pen_input/stylus_input_profile.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {

namespace {

// The slider runs over whole steps of 0.5 V from 5 V.
constexpr int kPassiVolt = 10;
int passoDelVolt(double volt) {
  return int(std::lround((volt - StatoMacchinetta::kVoltMin) * 2));
}
double voltDelPasso(int passo) {
  return StatoMacchinetta::kVoltMin + passo * 0.5;
}

QString chiaveAgo(AgoScuola ago) {
  switch (ago) {
    case AgoScuola::rl7:
      return QStringLiteral("rl7");
    case AgoScuola::rs9:
      return QStringLiteral("rs9");
    case AgoScuola::rm9:
      return QStringLiteral("rm9");
    case AgoScuola::mg7:
      return QStringLiteral("mg7");
  }
  return QStringLiteral("rl7");
}

// What a stroke lacked, said against the mission it was pulled for.
QString _testoManca(MancanzaMissione manca, const MissioneMacchinetta& missione) {
  switch (manca) {
    case MancanzaMissione::ago:
      return testoScuola(QStringLiteral("scuola_libro.macchinetta_serve_ago"),
                         {{QStringLiteral("ago"), etichettaAgo(missione.ago.value_or(AgoScuola::rl7))}});
    case MancanzaMissione::volt:
      return testoScuola(QStringLiteral("scuola_libro.macchinetta_serve_volt"),
                         {{QStringLiteral("da"), numeroScuola(missione.voltMin)},
                          {QStringLiteral("a"), numeroScuola(missione.voltMax)}});
    case MancanzaMissione::corto:
      return testoScuola(QStringLiteral("scuola_libro.macchinetta_corto"));
    case MancanzaMissione::lenta:
      return testoScuola(QStringLiteral("scuola_libro.macchinetta_lenta"));
    case MancanzaMissione::veloce:
      return testoScuola(QStringLiteral("scuola_libro.macchinetta_veloce"));
  }
  return {};
}

}  // namespace

double _pressione(double pressione) {
  const double p = !std::isfinite(pressione) || pressione <= 0 || pressione > 1.2 ? 0.5 : pressione;
  return std::clamp(p, 0.08, 1.0);
}

PennelliMacchinetta PennelliMacchinetta::diFabbrica() {
  return {.predefiniti = [] { return DesignBrushFactory::ensureDefaultsLoaded(); },
          .macchina =
              [](TattooNeedlePreset preset) { return DesignBrushFactory::ensureMachineTipBrush(preset); }};
}

// --- _Scelta ---

namespace lezione {

_Scelta::_Scelta(const QString& etichetta, std::uint32_t colore, QWidget* parent)
    : QAbstractButton(parent), colore_(colore) {
  setText(etichetta);
  setCursor(Qt::PointingHandCursor);
  QFont f = font();
  f.setPixelSize(12);
  f.setWeight(QFont::Bold);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  setFont(f);
  animazione_ = new QVariantAnimation(this);
  animazione_->setDuration(200);
  connect(animazione_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    fondo_ = v.toDouble();
    update();
  });
}

void _Scelta::setScelta(bool scelta) {
  if (scelta == scelta_) return;
  scelta_ = scelta;
  animazione_->stop();
  animazione_->setStartValue(fondo_);
  animazione_->setEndValue(scelta ? 1.0 : 0.0);
  animazione_->start();
  update();
}

QSize _Scelta::sizeHint() const {
  const QFontMetrics m(font());
  return {m.horizontalAdvance(text()) + 28, m.height() + 16};
}

void _Scelta::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor accento = QColor::fromRgba(colore_);
  QColor tinta = accento;
  tinta.setAlphaF(0.16f);
  // The accent tint laid over the light grey as far as the animation has come.
  const QColor grigio(0xF3, 0xF4, 0xF6);
  const auto mescola = [](int a, int b, double t) { return int(std::lround(a + (b - a) * t)); };
  const double a = tinta.alphaF() * fondo_;
  const QColor fondo(mescola(grigio.red(), accento.red(), a), mescola(grigio.green(), accento.green(), a),
                     mescola(grigio.blue(), accento.blue(), a));
  const double spessore = scelta_ ? 1.5 : 1.0;
  p.setPen(QPen(scelta_ ? accento : QColor(0xD6, 0xE4, 0xF0), spessore));
  p.setBrush(fondo);
  const double m = spessore / 2;
  p.drawRoundedRect(QRectF(rect()).adjusted(m, m, -m, -m), 8, 8);
  p.setPen(scelta_ ? accento : QColor(0x0D, 0x11, 0x17));
  p.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace lezione

// --- _PelleMacchinetta ---

_PelleMacchinetta::_PelleMacchinetta(std::shared_ptr<StatoMacchinetta> stato, std::uint32_t colore,
                                     Azioni azioni, QWidget* parent)
    : FoglioUnPuntatore(std::move(azioni), parent), stato_(stato), painter_(std::move(stato), colore) {
  setObjectName(QStringLiteral("libro:macchinetta.foglio"));
  setMinimumSize(160, 140);
  ascolto_ = ListenerSubscription(stato_->disegno, [this] { update(); });
}

_PelleMacchinetta::~_PelleMacchinetta() = default;

void _PelleMacchinetta::paintEvent(QPaintEvent*) {
  if (width() < 1 || height() < 1) return;
  const qreal dpr = devicePixelRatioF();
  const QSize pixel(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
  // The skin and the finished strokes are painted again only when the layer changed.
  if (fondo_.size() != pixel || versioneFondo_ != stato_->versioneLivello()) {
    fondo_ = QImage(pixel, QImage::Format_ARGB32_Premultiplied);
    fondo_.fill(Qt::transparent);
    {
      QPainterCanvas canvas(fondo_);
      canvas.scale(dpr, dpr);
      painter_.paintFondo(canvas, QSizeF(size()));
    }
    versioneFondo_ = stato_->versioneLivello();
    ++fondiDipinti_;
  }
  QImage quadro = fondo_;
  if (stato_->vivo) {
    QPainterCanvas canvas(quadro);
    canvas.scale(dpr, dpr);
    painter_.paintVivo(canvas, QSizeF(size()));
  }
  quadro.setDevicePixelRatio(dpr);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath bordo;
  bordo.addRoundedRect(QRectF(rect()), 10, 10);
  painter.setClipPath(bordo);
  painter.drawImage(QPointF(0, 0), quadro);
}

// --- ScuolaMacchinetta ---

ScuolaMacchinetta::ScuolaMacchinetta(Ingressi ingressi, QWidget* parent)
    : QWidget(parent), in_(std::move(ingressi)) {
  setObjectName(QStringLiteral("libro:macchinetta"));
  std::set<int> fatte;
  if (in_.progressi) {
    progressiVivi_ = in_.progressi->vivo();
    const ProgressoPagina& progresso = in_.progressi->progresso(in_.pagina);
    for (int i = 0; i < int(in_.missioni.size()); ++i) {
      if (progresso.votoDi(i).value_or(0) >= 65) fatte.insert(i);
    }
  }
  stato_ = std::make_shared<StatoMacchinetta>(in_.missioni, std::move(fatte));

  const QString accento = nomeColoreScuola(in_.colore);
  auto* colonna = new QVBoxLayout(this);
  colonna->setContentsMargins(16, 14, 16, 12);
  colonna->setSpacing(8);

  auto* cima = new QHBoxLayout;
  titolo_ = etichettaScuola(
      QStringLiteral("libro:macchinetta.titolo"),
      QStringLiteral("color: %1; font-size: 11px; font-weight: 800; letter-spacing: 1px;").arg(accento),
      this);
  QToolButton* pulisci =
      bottoneIconaScuola(QStringLiteral("libro:macchinetta.pulisci"), QStringLiteral("\u232B"),
                         QStringLiteral("scuola_libro.macchinetta_pulisci"), this);
  connect(pulisci, &QToolButton::clicked, this, [this] { stato_->pulisci(); });
  cima->addWidget(titolo_, 1);
  cima->addWidget(pulisci);
  colonna->addLayout(cima);

  consegna_ = new QLabel(this);
  consegna_->setObjectName(QStringLiteral("libro:macchinetta.consegna"));
  consegna_->setTextFormat(Qt::RichText);
  consegna_->setWordWrap(true);
  consegna_->setStyleSheet(QStringLiteral("color: #0D1117; font-size: 15px;"));
  colonna->addWidget(consegna_);

  auto* fila = new QHBoxLayout;
  fila->setSpacing(8);
  for (const AgoScuola ago : tuttiGliAghi()) {
    auto* chip = new lezione::_Scelta(etichettaAgo(ago), in_.colore, this);
    chip->setObjectName(QStringLiteral("libro:macchinetta.ago.") + chiaveAgo(ago));
    connect(chip, &QAbstractButton::clicked, this, [this, ago] { stato_->setAgo(ago); });
    aghi_.push_back(chip);
    fila->addWidget(chip);
  }
  fila->addStretch(1);
  colonna->addLayout(fila);

  auto* rigaVolt = new QHBoxLayout;
  auto* voltEtichetta =
      etichettaScuola(QStringLiteral("libro:macchinetta.volt_etichetta"),
                      QStringLiteral("color: #5A6678; font-size: 12px; font-weight: 600;"), this);
  voltEtichetta->setWordWrap(false);
  voltEtichetta->setText(testoScuola(QStringLiteral("scuola_libro.macchinetta_volt")));
  volt_ = new QSlider(Qt::Horizontal, this);
  volt_->setObjectName(QStringLiteral("libro:macchinetta.volt"));
  volt_->setRange(0, kPassiVolt);
  volt_->setPageStep(1);
  volt_->setValue(passoDelVolt(stato_->volt()));
  connect(volt_, &QSlider::valueChanged, this, [this](int passo) { stato_->setVolt(voltDelPasso(passo)); });
  voltTesto_ = etichettaScuola(QStringLiteral("libro:macchinetta.volt_testo"),
                               QStringLiteral("color: #0D1117; font-size: 13px; font-weight: 700;"), this);
  voltTesto_->setWordWrap(false);
  voltTesto_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  voltTesto_->setFixedWidth(56);
  rigaVolt->addWidget(voltEtichetta);
  rigaVolt->addWidget(volt_, 1);
  rigaVolt->addWidget(voltTesto_);
  colonna->addLayout(rigaVolt);

  pelle_ = new _PelleMacchinetta(stato_, in_.colore,
                                 {.giu = [this](const PointerEvent& e) { _giu(e); },
                                  .muovi = [this](const PointerEvent& e) { _muovi(e); },
                                  .su = [this](const PointerEvent& e) { _su(e); },
                                  .annulla = [this] { _annulla(); }},
                                 this);
  colonna->addWidget(pelle_, 1);

  auto* esito = new QWidget(this);
  esito->setObjectName(QStringLiteral("libro:macchinetta.esito"));
  esito->setMinimumHeight(36);
  auto* rigaEsito = new QHBoxLayout(esito);
  rigaEsito->setContentsMargins(0, 0, 0, 0);
  const QString forte = QStringLiteral("color: %1; font-size: 13px; font-weight: 700;").arg(accento);
  riuscita_ = etichettaScuola(QStringLiteral("libro:macchinetta.riuscita"), forte, esito);
  manca_ = etichettaScuola(QStringLiteral("libro:macchinetta.manca"),
                           QStringLiteral("color: #0D1117; font-size: 13px; font-weight: 600;"), esito);
  aiuto_ = etichettaScuola(QStringLiteral("libro:macchinetta.aiuto"),
                           QStringLiteral("color: #5A6678; font-size: 12px;"), esito);
  aiuto_->setMaximumHeight(2 * aiuto_->fontMetrics().lineSpacing() + 2);
  ancora_ = etichettaScuola(QStringLiteral("libro:macchinetta.ancora"), forte, esito);
  for (QLabel* l : {riuscita_, manca_, aiuto_, ancora_}) rigaEsito->addWidget(l, 1);
  colonna->addWidget(esito);

  auto* piede = new QHBoxLayout;
  prima_ = bottoneIconaScuola(QStringLiteral("libro:macchinetta.prima"), QStringLiteral("\u2039"),
                              QStringLiteral("scuola_libro.domanda_prima"), this);
  dopo_ = bottoneIconaScuola(QStringLiteral("libro:macchinetta.dopo"), QStringLiteral("\u203A"),
                             QStringLiteral("scuola_libro.domanda_dopo"), this);
  connect(prima_, &QToolButton::clicked, this, [this] { stato_->vai(stato_->indice() - 1); });
  connect(dopo_, &QToolButton::clicked, this, [this] { stato_->vai(stato_->indice() + 1); });
  fatte_ = etichettaScuola(QStringLiteral("libro:macchinetta.fatte"),
                           QStringLiteral("font-size: 12px; color: rgba(13, 17, 23, 0.55);"), this);
  fatte_->setAlignment(Qt::AlignCenter);
  piede->addWidget(prima_);
  piede->addWidget(fatte_, 1);
  piede->addWidget(dopo_);
  colonna->addLayout(piede);

  ascoltoStato_ = ListenerSubscription(*stato_, [this] { aggiorna(); });
  if (in_.progressi) ascoltoProgressi_ = in_.progressi->addListener([this] { aggiorna(); });
  aggiorna();
  startUnawaited(u"[scuola] ", _caricaPennelli());
}

ScuolaMacchinetta::~ScuolaMacchinetta() {
  vivo_.kill();
  ascoltoStato_.reset();
  if (progressiVivi_.isAlive()) in_.progressi->removeListener(ascoltoProgressi_);
  stato_->dispose();
  pronti_.dispose();
}

QCoro::Task<void> ScuolaMacchinetta::_caricaPennelli() {
  const AliveToken vivo = vivo_.token();
  const PennelliMacchinetta pennelli = in_.pennelli.value_or(PennelliMacchinetta::diFabbrica());
  // A brush that does not load leaves the plain line: nothing of it goes further.
  try {
    if (pennelli.predefiniti) co_await pennelli.predefiniti();
    if (!vivo.isAlive()) co_return;
    for (const AgoScuola ago : tuttiGliAghi()) {
      if (pennelli.macchina) co_await pennelli.macchina(presetDellAgo(ago));
      if (!vivo.isAlive()) co_return;
    }
  } catch (...) {
    logCaught(u"[scuola] ", QStringLiteral("pennelli della macchinetta non caricati"));
    co_return;
  }
  if (vivo.isAlive()) pronti_.setValue(true);
}

std::int64_t ScuolaMacchinetta::_adesso() const {
  return in_.orologio ? in_.orologio->nowMicros() : SystemClock().nowMicros();
}

void ScuolaMacchinetta::_giu(const PointerEvent& e) {
  posizione_ = ultima_ = e.position;
  lunghezza_ = 0;
  inizio_ = e.timeStampUs;
  const double pressione = _pressione(e.pressure);
  const TattooMachineSettings macchina = stato_->macchina();
  auto tratto = std::make_shared<DrawStroke>();
  tratto->color = macchina.color;
  tratto->penSpeedOpacity = true;
  if (pronti_.value()) {
    const std::int64_t adesso = _adesso();
    campionatore_.reset(e.position, adesso);
    campionatore_.dipInk();
    tratto->points.emplace_back(e.position, pressione, 0, stylusAzimuthFromPointer(e));
    tratto->width = macchina.stampBrushWidth();
    tratto->brushId = std::optional<QString>(machineBrushId(macchina.needle));
    tratto->smoothness = 0.04;
    tratto->opacityScale = macchina.voltageOpacityScale();
    tratto->seed = adesso / 1000;
  } else {
    tratto->width = 2.2;
    tratto->points.emplace_back(e.position, pressione, 0, 0);
  }
  stato_->iniziaTratto(std::move(tratto));
}

void ScuolaMacchinetta::_muovi(const PointerEvent& e) {
  if (!stato_->vivo) return;
  lunghezza_ += std::hypot(e.position.x() - ultima_.x(), e.position.y() - ultima_.y());
  ultima_ = e.position;
  posizione_ += (e.position - posizione_) * 0.35;
  const double pressione = _pressione(e.pressure);
  DrawStroke& vivo = *stato_->vivo;
  if (pronti_.value()) {
    campionatore_.sampleBundlesToDrawStroke(vivo, posizione_, _adesso(), colpi_, stato_->macchina(),
                                            pressione, false, std::nullopt, stylusAzimuthFromPointer(e), 0);
  } else if (vivo.points.empty() || QLineF(vivo.points.back().position(), posizione_).length() > 1) {
    vivo.points.emplace_back(posizione_, pressione, 0, 0);
  }
  stato_->aggiorna();
}

void ScuolaMacchinetta::_su(const PointerEvent& e) {
  std::vector<MachineDot> colpi;
  const DrawStrokePtr& vivo = stato_->vivo;
  if (vivo && !vivo->points.empty() && pronti_.value()) {
    const TattooMachineSettings macchina = stato_->macchina();
    const StrokePoint& ultimo = vivo->points.back();
    campionatore_.appendReleaseBlowout(ultimo.position(), _adesso(), colpi, macchina,
                                       isRoundLiner(macchina.needle), _pressione(e.pressure),
                                       ultimo.azimuth(), ultimo.tilt());
  }
  const std::optional<int> completata = stato_->finisciTratto(colpi, e.timeStampUs - inizio_, lunghezza_);
  if (completata && in_.progressi && progressiVivi_.isAlive())
    in_.progressi->segnaVoto(in_.pagina, *completata, 100);
}

void ScuolaMacchinetta::_annulla() {
  stato_->annullaTratto();
}

void ScuolaMacchinetta::aggiorna() {
  const StatoMacchinetta& s = *stato_;
  const int n = int(s.missioni().size());
  const int i = s.indice();
  QString titolo = testoScuola(QStringLiteral("scuola_libro.macchinetta_titolo"),
                               {{QStringLiteral("n"), QString::number(i + 1)},
                                {QStringLiteral("tot"), QString::number(n)}})
                       .toUpper();
  if (in_.progressi && progressiVivi_.isAlive()) {
    if (const std::optional<int> meglio = in_.progressi->progresso(in_.pagina).votoDi(i))
      titolo += QStringLiteral(" \u00B7 ") + testoScuola(QStringLiteral("scuola_libro.ricalco_meglio"),
                                                         {{QStringLiteral("v"), QString::number(*meglio)}})
                                                 .toUpper();
  }
  titolo_->setText(titolo);
  const MissioneMacchinetta* missione = i >= 0 && i < n ? &s.missioni()[std::size_t(i)] : nullptr;
  consegna_->setText(missione ? htmlConGrassetto(testoScuola(missione->testo), 140) : QString());

  const auto& tutti = tuttiGliAghi();
  for (std::size_t a = 0; a < aghi_.size(); ++a) aghi_[a]->setScelta(tutti[a] == s.ago());
  if (volt_->value() != passoDelVolt(s.volt())) {
    const QSignalBlocker blocca(volt_);
    volt_->setValue(passoDelVolt(s.volt()));
  }
  voltTesto_->setText(testoScuola(QStringLiteral("scuola_libro.tratto_volt"),
                                  {{QStringLiteral("v"), numeroScuola(s.volt())}}));

  const bool riuscita = s.riuscita();
  const bool manca = !riuscita && s.manca().has_value() && missione;
  const bool calmo = !riuscita && !manca && (s.riuscitiDi(i) == 0 || s.ancora() == 0);
  const bool ancora = !riuscita && !manca && !calmo;
  riuscita_->setVisible(riuscita);
  manca_->setVisible(manca);
  aiuto_->setVisible(calmo);
  ancora_->setVisible(ancora);
  if (riuscita)
    riuscita_->setText(QStringLiteral("\u2714  ") +
                       testoScuola(QStringLiteral("scuola_libro.macchinetta_riuscita")));
  if (manca) manca_->setText(_testoManca(*s.manca(), *missione));
  if (calmo) {
    const bool giaFatta = s.fatte().contains(i);
    aiuto_->setText(testoScuola(giaFatta ? QStringLiteral("scuola_libro.macchinetta_gia_riuscita")
                                         : QStringLiteral("scuola_libro.macchinetta_aiuto")));
    aiuto_->setStyleSheet(giaFatta ? QStringLiteral("color: %1; font-size: 13px; font-weight: 700;")
                                         .arg(nomeColoreScuola(in_.colore))
                                   : QStringLiteral("color: #5A6678; font-size: 12px;"));
  }
  if (ancora)
    ancora_->setText(testoScuola(QStringLiteral("scuola_libro.macchinetta_ancora"),
                                 {{QStringLiteral("n"), QString::number(s.ancora())}}));
  fatte_->setText(testoScuola(QStringLiteral("scuola_libro.macchinetta_fatte"),
                              {{QStringLiteral("n"), QString::number(s.fatte().size())},
                               {QStringLiteral("tot"), QString::number(n)}}));
  prima_->setEnabled(i >= 1);
  dopo_->setEnabled(i < n - 1);
}

void ScuolaMacchinetta::paintEvent(QPaintEvent*) {
  dipingiPannello(*this);
}

}  // namespace orv::ui

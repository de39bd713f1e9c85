#include "orv_canvas_ui/src/features/mannequin/metro3d_vista.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>
#include <QTextLayout>
#include <QVBoxLayout>
#include <cmath>

#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/theme/orv_colors.h"

namespace orv::ui {
namespace {

const QColor kBlu(0x25, 0x63, 0xEB);
constexpr double kManiglia = 44;

QPointF proietta(const MagliaGlb& maglia, QSizeF vista, const CameraMaglia& camera, const Vettore3& p) {
  return proiettaPunto(camera, vista, maglia, p[0], p[1], p[2]).value_or(QPointF(0, 0));
}

double vicinanza(const CameraMaglia& c, const std::vector<float>& anello, std::size_t i) {
  const double x = anello[i * 3], y = anello[i * 3 + 1], z = anello[i * 3 + 2];
  return y * std::sin(c.pitch) + (-x * std::sin(c.yaw) + z * std::cos(c.yaw)) * std::cos(c.pitch);
}

QString t(const char* chiave, const StringParams& params = {}) {
  return S::current()->t(QString::fromUtf8(chiave), params);
}

QString conCm(double valore, double scala) {
  return scala > 0 ? cmTesto(valore * scala) + QStringLiteral(" cm") : QStringLiteral("\u2014 cm");
}

QFont carattere(double px, QFont::Weight peso) {
  QFont f;
  f.setPointSizeF(px * 72 / 96);
  f.setWeight(peso);
  return f;
}

void disegnaEtichetta(QPainter& p, const EtichettaMetro& e) {
  const QFont primo = carattere(12.5, QFont::Bold);
  const QFont secondo = carattere(10.5, QFont::Medium);
  const QFontMetricsF m1(primo), m2(secondo);
  const double larghezza = std::min(
      220.0, std::max(m1.horizontalAdvance(e.testo), e.seconda ? m2.horizontalAdvance(*e.seconda) : 0.0));
  const double altezza = m1.height() + (e.seconda ? m2.height() : 0.0);
  const double w = larghezza + 14, h = altezza + 8;
  const double top = e.posizione.y() - altezza / 2 - 4;
  const double left = e.aDestra ? e.posizione.x() : e.posizione.x() - w;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x11, 0x18, 0x27, 0xEB));
  p.drawRoundedRect(QRectF(left, top, w, h), 8, 8);
  p.setPen(QColor(0xF8, 0xFA, 0xFC));
  p.setFont(primo);
  p.drawText(QRectF(left + 7, top + 4, larghezza, m1.height()), Qt::AlignLeft | Qt::TextSingleLine,
             m1.elidedText(e.testo, Qt::ElideRight, larghezza));
  if (e.seconda) {
    p.setFont(secondo);
    p.drawText(QRectF(left + 7, top + 4 + m1.height(), larghezza, m2.height()),
               Qt::AlignLeft | Qt::TextSingleLine, m2.elidedText(*e.seconda, Qt::ElideRight, larghezza));
  }
}

}  // namespace

PassiLungoAsse PassiLungoAsse::tra(QPointF da, QPointF a, std::int64_t passi, int segno) {
  PassiLungoAsse out;
  const QPointF v = a - da;
  const double l = std::hypot(v.x(), v.y());
  out.direzione = l < 1e-6 ? QPointF(0, -1) : v / l;
  out.pxPerPasso = passi == 0 ? 0 : l / double(std::abs(passi));
  out.segno = segno;
  return out;
}

std::int64_t PassiLungoAsse::passiPer(QPointF offset) const {
  if (!(pxPerPasso >= 1e-6)) return 0;
  const double lungo = QPointF::dotProduct(offset, direzione) / pxPerPasso;
  if (!std::isfinite(lungo)) return 0;
  return std::int64_t(std::trunc(lungo)) * segno;
}

QString cmTesto(double valore) {
  QString s = QString::number(valore, 'f', 1);
  if (S::current()->lang() != QStringLiteral("en")) s.replace(QLatin1Char('.'), QLatin1Char(','));
  return s;
}

std::vector<QPointF> anelloSullaVista(const SezioneMetro& sezione, const MagliaGlb& maglia, QSizeF vista,
                                      const CameraMaglia& camera) {
  std::vector<QPointF> out;
  out.reserve(sezione.anello.size() / 3);
  for (std::size_t i = 0; i + 2 < sezione.anello.size(); i += 3)
    out.push_back(
        proietta(maglia, vista, camera, {sezione.anello[i], sezione.anello[i + 1], sezione.anello[i + 2]}));
  return out;
}

QPointF piuADestra(const std::vector<QPointF>& punti) {
  if (punti.empty()) return {};
  QPointF best = punti.front();
  for (const QPointF& q : punti)
    if (q.x() > best.x()) best = q;
  return best;
}

DisegnoMetro DisegnoMetro::di(const MagliaGlb& maglia, QSizeF vista, const CameraMaglia& camera,
                              const GeometriaMetro& g, const Metro3dStato& stato) {
  const auto n = std::int64_t(g.sezioni.size());
  const std::int64_t bi = std::clamp<std::int64_t>(g.base, 0, n - 1);
  const std::int64_t mi = std::clamp<std::int64_t>(stato.sezioneManiglia(), 0, n - 1);
  const SezioneMetro& base = g.sezioni[std::size_t(bi)];
  const SezioneMetro& man = g.sezioni[std::size_t(mi)];
  DisegnoMetro d;
  d.anelloBase = anelloSullaVista(base, maglia, vista, camera);
  d.anelloManiglia = anelloSullaVista(man, maglia, vista, camera);
  const std::size_t punti = std::min(d.anelloBase.size(), d.anelloManiglia.size());
  std::size_t fronte = 0;
  double meglio = -INFINITY;
  for (std::size_t i = 0; i < punti; ++i) {
    const double s = vicinanza(camera, base.anello, i) + vicinanza(camera, man.anello, i);
    if (s > meglio) {
      meglio = s;
      fronte = i;
    }
  }
  if (punti > 0) {
    d.fronteBase = d.anelloBase[fronte];
    d.fronteManiglia = d.anelloManiglia[fronte];
  }
  d.maniglia = d.fronteManiglia;
  d.passi = PassiLungoAsse::tra(proietta(maglia, vista, camera, g.puntoDellAsse(base.altezza)),
                                proietta(maglia, vista, camera, g.puntoDellAsse(man.altezza)), mi - bi,
                                mi < bi ? -1 : 1);
  const double sc = stato.scala().cmPerUnita;
  const double k = sc > 0 ? sc : stato.cmPerUnitaDiPrima();
  const auto etichetta = [&](const std::vector<QPointF>& anello, const SezioneMetro& s, const char* chiave) {
    EtichettaMetro e{piuADestra(anello) + QPointF(12, 0),
                     t(chiave) + QStringLiteral(" \u00B7 ") + conCm(s.giro, k), std::nullopt, true};
    if (k > 0) e.seconda = t("design.metro_larghezza", {{QStringLiteral("n"), cmTesto(s.larghezza * k)}});
    return e;
  };
  d.etichette.push_back(etichetta(d.anelloBase, base, "design.metro_giro_base"));
  d.etichette.push_back(etichetta(d.anelloManiglia, man, "design.metro_giro_largo"));
  d.etichette.push_back(
      EtichettaMetro{(d.fronteBase + d.fronteManiglia) / 2 - QPointF(12, 0),
                     t("design.metro_lunghezza") + QStringLiteral(" \u00B7 ") + conCm(g.lunghezzaFino(mi), k),
                     std::nullopt, false});
  return d;
}

void disegnaMetro(QPainter& p, const DisegnoMetro& d) {
  p.setRenderHint(QPainter::Antialiasing);
  QPen penna(kBlu, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  for (const auto* anello : {&d.anelloBase, &d.anelloManiglia}) {
    if (anello->size() < 2) continue;
    // Dashes of 7 every 12 along the closed outline.
    QPainterPath contorno;
    contorno.addPolygon(QPolygonF(QList<QPointF>(anello->begin(), anello->end())));
    contorno.closeSubpath();
    const double lunghezza = contorno.length();
    QPainterPath trattini;
    for (double s = 0; s < lunghezza; s += 12) {
      const double fine = std::min(s + 7, lunghezza);
      trattini.moveTo(contorno.pointAtPercent(contorno.percentAtLength(s)));
      for (double u = s + 1; u < fine; u += 1)
        trattini.lineTo(contorno.pointAtPercent(contorno.percentAtLength(u)));
      trattini.lineTo(contorno.pointAtPercent(contorno.percentAtLength(fine)));
    }
    p.strokePath(trattini, penna);
  }
  p.setPen(penna);
  p.drawLine(d.fronteBase, d.fronteManiglia);
  for (const EtichettaMetro& e : d.etichette) disegnaEtichetta(p, e);
}

ManigliaLungoAsse::ManigliaLungoAsse(const QString& chiave, std::function<std::int64_t(QPointF)> passi,
                                     std::function<void(std::int64_t)> azione, QWidget* parent)
    : QWidget(parent), passi_(std::move(passi)), azione_(std::move(azione)) {
  setObjectName(chiave);
  resize(int(kManiglia), int(kManiglia));
  setCursor(Qt::SizeAllCursor);
}

void ManigliaLungoAsse::centraSu(QPointF punto) {
  move(int(std::lround(punto.x() - kManiglia / 2)), int(std::lround(punto.y() - kManiglia / 2)));
}

void ManigliaLungoAsse::trascina(QPointF movimento) {
  somma_ += movimento;
  const std::int64_t passi = passi_ ? passi_(somma_) : 0;
  if (passi == 0) return;
  somma_ = {};
  if (azione_) azione_(passi);
}

void ManigliaLungoAsse::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kBlu, 3));
  p.setBrush(QColor(0xF8, 0xFA, 0xFC));
  p.drawEllipse(QRectF(width() / 2.0 - 9, height() / 2.0 - 9, 18, 18));
}

void ManigliaLungoAsse::mousePressEvent(QMouseEvent* event) {
  inizia();
  ultimo_ = event->globalPosition();
  event->accept();
}

void ManigliaLungoAsse::mouseMoveEvent(QMouseEvent* event) {
  const QPointF qui = event->globalPosition();
  const QPointF movimento = qui - ultimo_;
  ultimo_ = qui;
  trascina(movimento);
  event->accept();
}

Metro3dCampi::Metro3dCampi(Metro3dStato& stato, QWidget* parent) : QWidget(parent), stato_(stato) {
  setObjectName(QStringLiteral("metro3d-campi"));
  auto* colonna = new QVBoxLayout(this);
  colonna->setContentsMargins(0, 0, 0, 0);
  avviso_ = new QLabel(this);
  avviso_->setObjectName(QStringLiteral("metro3d-avviso"));
  avviso_->setWordWrap(true);
  colonna->addWidget(avviso_);
  campi_ = new QWidget(this);
  auto* riga = new QHBoxLayout(campi_);
  riga->setContentsMargins(0, 0, 0, 0);
  const auto campo = [&](const char* chiave, const char* etichetta, CampoMetro quale) {
    auto* colonnaCampo = new QVBoxLayout;
    auto* nome = new QLabel(t(etichetta), campi_);
    colonnaCampo->addWidget(nome);
    auto* e = new QLineEdit(campi_);
    e->setObjectName(QString::fromUtf8(chiave));
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), e));
    e->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    e->setPlaceholderText(QStringLiteral("cm"));
    e->setText(stato_.testo(quale));
    QObject::connect(e, &QLineEdit::textChanged, this, [this, quale](const QString& s) {
      if (!stato_.isDisposed()) stato_.impostaTesto(quale, s);
    });
    colonnaCampo->addWidget(e);
    riga->addLayout(colonnaCampo, 1);
    return e;
  };
  giroBase_ = campo("metro3d-giro-base", "design.metro_giro_base", CampoMetro::giroBase);
  giroLargo_ = campo("metro3d-giro-largo", "design.metro_giro_largo", CampoMetro::giroLargo);
  lunghezza_ = campo("metro3d-lunghezza", "design.metro_lunghezza", CampoMetro::lunghezza);
  colonna->addWidget(campi_);
  riga_ = new QLabel(this);
  riga_->setObjectName(QStringLiteral("metro3d-riga"));
  riga_->setWordWrap(true);
  colonna->addWidget(riga_);
  ascolto_ = stato_.addListener([this] { aggiorna(); });
  aggiorna();
}

Metro3dCampi::~Metro3dCampi() {
  if (!stato_.isDisposed()) stato_.removeListener(ascolto_);
}

void Metro3dCampi::aggiorna() {
  const bool misurabile = stato_.pronto() && stato_.sezioni() >= 2;
  avviso_->setVisible(!misurabile);
  avviso_->setText(stato_.pronto() ? t("design.metro_niente") : t("design.metro_calcolo"));
  campi_->setVisible(misurabile);
  if (!misurabile) {
    riga_->hide();
    return;
  }
  const ScalaMetro s = stato_.scala();
  QPalette colore = riga_->palette();
  colore.setColor(QPalette::WindowText, OrvColors::orvTextSecondary(this));
  if (s.misure == 0) {
    riga_->setText(t("design.metro_aiuto"));
  } else if (s.misure >= 2 && s.scarto >= 0.5) {
    riga_->setText(t("design.metro_non_tornano", {{QStringLiteral("n"), cmTesto(s.scarto)}}));
    colore.setColor(QPalette::WindowText, QColor(0xDC, 0x26, 0x26));
  } else if (s.misure >= 2) {
    riga_->setText(t("design.metro_tornano"));
  }
  riga_->setPalette(colore);
  riga_->setVisible(s.misure != 1);
}

SopraLaVista::SopraLaVista(MagliaInterna& modello, ChangeNotifier& stato, QWidget* parent)
    : QWidget(parent), modello_(modello), stato_(stato) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SopraLaVista::ascolta() {
  ascoltoModello_ = modello_.addListener([this] { aggiorna(); });
  ascoltoStato_ = stato_.addListener([this] { aggiorna(); });
}

SopraLaVista::~SopraLaVista() {
  if (!modello_.isDisposed()) modello_.removeListener(ascoltoModello_);
  if (!stato_.isDisposed()) stato_.removeListener(ascoltoStato_);
}

void SopraLaVista::resizeEvent(QResizeEvent*) {
  aggiorna();
}

Metro3dSopra::Metro3dSopra(MagliaInterna& modello, Metro3dStato& stato, QWidget* parent)
    : SopraLaVista(modello, stato, parent), stato_(stato) {
  setObjectName(QStringLiteral("metro3d-disegno"));
  maniglia_ = new ManigliaLungoAsse(
      QStringLiteral("metro3d-maniglia"), [this](QPointF d) { return disegno_ ? disegno_->passiPer(d) : 0; },
      [this](std::int64_t passi) { stato_.spostaLargo(stato_.sezioneManiglia() + passi); }, parent);
  maniglia_->hide();
  ascolta();
  aggiorna();
}

Metro3dSopra::~Metro3dSopra() {
  delete maniglia_.data();
}

void Metro3dSopra::aggiorna() {
  if (!maniglia_) return;
  const MagliaGlbPtr maglia = modello_.magliaMostrata();
  if (!maglia || !stato_.geometria() || stato_.sezioni() < 2 || width() < 1 || height() < 1) {
    disegno_.reset();
  } else {
    disegno_ = DisegnoMetro::di(*maglia, QSizeF(size()), modello_.camera(), *stato_.geometria(), stato_);
  }
  maniglia_->setVisible(disegno_.has_value());
  if (disegno_) {
    maniglia_->centraSu(disegno_->maniglia + mapTo(parentWidget(), QPoint(0, 0)));
    maniglia_->raise();
  }
  update();
}

void Metro3dSopra::paintEvent(QPaintEvent*) {
  if (!disegno_) return;
  QPainter p(this);
  disegnaMetro(p, *disegno_);
}

Corpo3dZonaSopra::Corpo3dZonaSopra(MagliaInterna& modello, Corpo3dZonaStato& stato, QWidget* parent)
    : SopraLaVista(modello, stato, parent), stato_(stato) {
  setObjectName(QStringLiteral("zona3d-disegno"));
  const auto passi = [this](QPointF d) { return passi_.passiPer(d); };
  da_ = new ManigliaLungoAsse(
      QStringLiteral("zona3d-da"), passi, [this](std::int64_t k) { stato_.spostaDa(stato_.da() + k); },
      parent);
  a_ = new ManigliaLungoAsse(
      QStringLiteral("zona3d-a"), passi, [this](std::int64_t k) { stato_.spostaA(stato_.a() + k); }, parent);
  da_->hide();
  a_->hide();
  ascolta();
  aggiorna();
}

Corpo3dZonaSopra::~Corpo3dZonaSopra() {
  delete da_.data();
  delete a_.data();
}

void Corpo3dZonaSopra::aggiorna() {
  if (!da_ || !a_) return;
  const MagliaGlbPtr maglia = modello_.magliaMostrata();
  const bool mostra = maglia && stato_.geometria() && stato_.sezioni() >= 2 && width() > 0 && height() > 0;
  anelloDa_.clear();
  anelloA_.clear();
  passi_ = {};
  if (mostra) {
    const GeometriaMetro& g = *stato_.geometria();
    const QSizeF vista(size());
    const CameraMaglia& c = modello_.camera();
    passi_ = PassiLungoAsse::tra(proietta(*maglia, vista, c, g.puntoDellAsse(g.sezioni.front().altezza)),
                                 proietta(*maglia, vista, c, g.puntoDellAsse(g.sezioni.back().altezza)),
                                 stato_.sezioni() - 1);
    anelloDa_ = anelloSullaVista(g.sezioni[std::size_t(stato_.da())], *maglia, vista, c);
    anelloA_ = anelloSullaVista(g.sezioni[std::size_t(stato_.a())], *maglia, vista, c);
    const QPoint o = mapTo(parentWidget(), QPoint(0, 0));
    da_->centraSu(piuADestra(anelloDa_) + o);
    a_->centraSu(piuADestra(anelloA_) + o);
    da_->raise();
    a_->raise();
  }
  da_->setVisible(mostra);
  a_->setVisible(mostra);
  update();
}

void Corpo3dZonaSopra::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kBlu, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  for (const auto* anello : {&anelloDa_, &anelloA_})
    if (anello->size() >= 3) p.drawPolygon(QPolygonF(QList<QPointF>(anello->begin(), anello->end())));
}

}  // namespace orv::ui

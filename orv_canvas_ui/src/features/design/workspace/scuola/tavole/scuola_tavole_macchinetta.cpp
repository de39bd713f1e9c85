#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_macchinetta.h"

#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_testo_intero.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_aghi.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_kit.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_tocco.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv::ui {

namespace {

// The skin's bands from the top, as shares of the height.
constexpr double kPelleInizio = 0.22;
constexpr double kDermaInizio = 0.32;
constexpr double kIpodermaInizio = 0.68;
constexpr double kPelleFine = 0.92;

}  // namespace

QString esitoPelleKey(ZonaPelle zona) {
  switch (zona) {
    case ZonaPelle::fuori:
      return QStringLiteral("scuola_libro.pelle_fuori");
    case ZonaPelle::epidermide:
      return QStringLiteral("scuola_libro.pelle_poco");
    case ZonaPelle::derma:
      return QStringLiteral("scuola_libro.pelle_giusto");
    case ZonaPelle::ipoderma:
      return QStringLiteral("scuola_libro.pelle_blowout");
  }
  return {};
}

double altezzaPunta(double profondita) {
  return 0.14 + 0.76 * std::clamp(profondita, 0.0, 1.0);
}

ZonaPelle zonaDellaPunta(double punta) {
  if (punta < kPelleInizio) return ZonaPelle::fuori;
  if (punta < kDermaInizio) return ZonaPelle::epidermide;
  if (punta >= kIpodermaInizio) return ZonaPelle::ipoderma;
  return ZonaPelle::derma;
}

ZonaPelle zonaPelle(double profondita) {
  return zonaDellaPunta(altezzaPunta(profondita));
}

std::optional<double> profonditaDaTocco(double y, double altezza) {
  // A drawing of no height would give no depth at all (NaN), which no clamp mends.
  if (!(altezza > 0) || std::isnan(y)) return std::nullopt;
  return std::clamp((y / altezza - 0.14) / 0.76, 0.0, 1.0);
}

PellePainter::PellePainter(std::shared_ptr<ValueNotifier<double>> profondita, std::uint32_t colore,
                           std::array<QString, 3> strati, std::array<QString, 4> esiti)
    : profondita_(std::move(profondita)),
      colore_(colore),
      strati_(std::move(strati)),
      esiti_(std::move(esiti)) {}

bool PellePainter::shouldRepaint(const PellePainter& vecchio) const {
  return !(vecchio.colore_ == colore_ && vecchio.profondita_ == profondita_);
}

void PellePainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  if (!(w > 0) || !(h > 0)) return;
  const double s = std::min(w, h);
  const double sinistra = 0.06 * w;
  const double destra = 0.94 * w;
  const double ago = 0.6 * w;
  const auto strato = [&](double alto, double basso, double tono) {
    canvas.drawRect(QRectF(QPointF(sinistra, alto * h), QPointF(destra, basso * h)),
                    CanvasPaint::fill(valore(tono)));
  };
  strato(kPelleInizio, kDermaInizio, 0.1);
  strato(kDermaInizio, kIpodermaInizio, 0.2);
  strato(kIpodermaInizio, kPelleFine, 0.32);

  const CanvasPaint grasso = CanvasPaint::fill(valore(0.26));
  for (int k = 0; k < 9; ++k) {
    const QPointF centro(sinistra + (0.06 + 0.11 * k) * (destra - sinistra), (0.74 + 0.05 * (k % 3)) * h);
    canvas.drawOval(QRectF(centro.x() - 0.035 * w, centro.y() - 0.035 * h, 0.07 * w, 0.07 * h), grasso);
  }
  const CanvasPaint confine = CanvasPaint::stroke(kRiga, 1.2, Qt::FlatCap);
  for (const double y : {kPelleInizio, kDermaInizio, kIpodermaInizio, kPelleFine})
    canvas.drawLine(QPointF(sinistra, y * h), QPointF(destra, y * h), confine);

  // The three names at one size: the smallest any of them needs in its band.
  const std::array<std::pair<double, double>, 3> fasce{
      {{kPelleInizio, kDermaInizio}, {kDermaInizio, kIpodermaInizio}, {kIpodermaInizio, kPelleFine}}};
  const auto riquadroNome = [&](std::size_t i) {
    return QRectF(QPointF(0.08 * w, fasce[i].first * h + 0.012 * h),
                  QPointF(0.54 * w, fasce[i].second * h - 0.012 * h));
  };
  double grandezza = 0.055 * s;
  for (std::size_t i = 0; i < fasce.size(); ++i)
    grandezza =
        std::min(grandezza, grandezzaNelRiquadro(strati_[i], riquadroNome(i), 0.055 * s, 800, 1, 1.2));
  // The kit scales the letter spacing with the size against the largest one: written with the
  // common size as the largest, the spacing is scaled down here as it was when measured.
  const OpzioniRiquadro nome{TextAlign::left, 800, 1, 1.2 * grandezza / (0.055 * s), 0};
  for (std::size_t i = 0; i < fasce.size(); ++i)
    scriviNelRiquadro(canvas, strati_[i], riquadroNome(i), kGrigio, grandezza, nome);

  const double profondita = profondita_ ? profondita_->value() : 0;
  const ZonaPelle zona = zonaPelle(profondita);
  const double punta = altezzaPunta(profondita) * h;
  canvas.drawLine(QPointF(ago, 0), QPointF(ago, punta), CanvasPaint::stroke(kScuro, 0.014 * s, Qt::RoundCap));
  const double centroPorta = std::max(0.05 * h, punta - 0.28 * h);
  canvas.drawPath(
      rettangoloTondo(QRectF(ago - 0.03 * w, centroPorta - 0.08 * h, 0.06 * w, 0.16 * h), 0.02 * s),
      CanvasPaint::fill(kGrigio));

  const auto goccia = [&] {
    canvas.drawCircle(QPointF(ago, punta + 0.012 * s), 0.02 * s, CanvasPaint::fill(colore_));
  };
  switch (zona) {
    case ZonaPelle::fuori:
      break;
    case ZonaPelle::epidermide: {
      const CanvasPaint poco = CanvasPaint::fill(argbWithAlpha(colore_, 0.35));
      for (int k = -2; k <= 2; ++k)
        canvas.drawCircle(QPointF(ago + k * 0.03 * s, punta + 0.01 * s), 0.008 * s, poco);
      break;
    }
    case ZonaPelle::derma:
      goccia();
      break;
    case ZonaPelle::ipoderma:
      canvas.drawCircle(QPointF(ago, punta + 0.02 * s), 0.09 * s,
                        sfumato(CanvasPaint::fill(argbWithAlpha(colore_, 0.55)), 0.04 * s));
      goccia();
      break;
  }
  scriviNelRiquadro(canvas, esiti_[static_cast<std::size_t>(zona)],
                    QRectF(QPointF(0.06 * w, 0.02 * h), QPointF(0.54 * w, 0.208 * h)),
                    zona == ZonaPelle::derma ? colore_ : kScuro, 0.065 * s,
                    {TextAlign::left, 800, 2, 1.2, 0});
}

TavolaPelle::TavolaPelle(std::uint32_t colore, QWidget* parent)
    : QWidget(parent), profondita_(std::make_shared<ValueNotifier<double>>(0.47)) {
  setObjectName(QStringLiteral("libro:tavola.sezionePelle"));
  altezzaDallaLarghezza(*this);
  const std::shared_ptr<const S> testi = S::current();
  std::array<QString, 3> strati;
  const std::array<const char*, 3> chiaviStrati{"scuola_libro.pelle_epidermide", "scuola_libro.pelle_derma",
                                                "scuola_libro.pelle_ipoderma"};
  for (std::size_t i = 0; i < strati.size(); ++i) strati[i] = testi->t(QLatin1String(chiaviStrati[i]));
  std::array<QString, 4> esiti;
  for (const ZonaPelle zona :
       {ZonaPelle::fuori, ZonaPelle::epidermide, ZonaPelle::derma, ZonaPelle::ipoderma})
    esiti[static_cast<std::size_t>(zona)] = testi->t(esitoPelleKey(zona));
  auto pittore =
      std::make_shared<const PellePainter>(profondita_, colore, std::move(strati), std::move(esiti));
  auto* colonna = new QVBoxLayout(this);
  colonna->setContentsMargins(1, 1, 1, 1);
  disegno_ = new DisegnoTavola(
      QStringLiteral("libro:tavola.sezionePelle.tocco"),
      [pittore](Canvas& canvas, QSizeF taglia) { pittore->paint(canvas, taglia); },
      [this](QPointF posizione, QSizeF taglia) {
        if (const std::optional<double> p = profonditaDaTocco(posizione.y(), taglia.height()))
          profondita_->setValue(*p);
      },
      this);
  colonna->addWidget(disegno_);
  ascolto_ = ListenerSubscription(*profondita_, [this] { disegno_->update(); });
}

TavolaPelle::~TavolaPelle() {
  ascolto_.reset();
}

int TavolaPelle::heightForWidth(int width) const {
  return DisegnoTavola::altezzaPer(width);
}

QSize TavolaPelle::sizeHint() const {
  return {640, heightForWidth(640)};
}

void TavolaPelle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  _cornice(painter, QRectF(rect()));
}

QString esitoTrattoKey(EsitoTratto esito) {
  switch (esito) {
    case EsitoTratto::lento:
      return QStringLiteral("scuola_libro.tratto_lento");
    case EsitoTratto::giusto:
      return QStringLiteral("scuola_libro.tratto_giusto");
    case EsitoTratto::veloce:
      return QStringLiteral("scuola_libro.tratto_veloce");
  }
  return {};
}

double manoDaTocco(double x) {
  return 5 + 95 * std::clamp(x, 0.0, 1.0);
}

double voltDaTocco(double y) {
  return 10 - 6 * std::clamp(y, 0.0, 1.0);
}

double colpiAlSecondo(double volt) {
  return 50 + (std::clamp(volt, 4.0, 10.0) - 4) * 13.333333333333334;
}

double spaziaturaTratto(QPointF punto) {
  return manoDaTocco(punto.x()) / colpiAlSecondo(voltDaTocco(punto.y()));
}

EsitoTratto esitoTratto(double spaziatura) {
  if (spaziatura < 0.2) return EsitoTratto::lento;
  if (spaziatura > 0.6) return EsitoTratto::veloce;
  return EsitoTratto::giusto;
}

TrattoPainter::TrattoPainter(std::shared_ptr<ValueNotifier<QPointF>> punto, std::uint32_t colore, Testi testi)
    : punto_(std::move(punto)), colore_(colore), testi_(std::move(testi)) {}

TrattoPainter::Testi TrattoPainter::testi() {
  const std::shared_ptr<const S> tabella = S::current();
  auto esiti = std::make_shared<std::array<QString, 3>>();
  for (const EsitoTratto esito : {EsitoTratto::lento, EsitoTratto::giusto, EsitoTratto::veloce})
    (*esiti)[static_cast<std::size_t>(esito)] = tabella->t(esitoTrattoKey(esito));
  const QString volt = QStringLiteral("scuola_libro.tratto_volt");
  return {std::move(esiti), tabella->t(volt, {{QStringLiteral("v"), QStringLiteral("10")}}),
          tabella->t(volt, {{QStringLiteral("v"), QStringLiteral("4")}}),
          tabella->t(QStringLiteral("scuola_libro.tratto_mano_lenta")),
          tabella->t(QStringLiteral("scuola_libro.tratto_mano_veloce"))};
}

bool TrattoPainter::shouldRepaint(const TrattoPainter& vecchio) const {
  return !(vecchio.colore_ == colore_ && vecchio.punto_ == punto_ && vecchio.testi_.esiti == testi_.esiti);
}

void TrattoPainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  if (!(w > 0) || !(h > 0)) return;
  const double s = std::min(w, h);
  const double t = 0.11 * s;
  const QPointF punto = punto_ ? punto_->value() : QPointF(0.37, 0.42);
  const double spaziatura = spaziaturaTratto(punto);
  const EsitoTratto esito = esitoTratto(spaziatura);

  const std::uint32_t assi = argbWithAlpha(kGrigio, 0.9);
  scriviTavola(canvas, testi_.voltAlto, QPointF(0.08 * w, 0.08 * h), assi, 0.05 * s);
  scriviTavola(canvas, testi_.voltBasso, QPointF(0.08 * w, 0.92 * h), assi, 0.05 * s);
  scriviTavola(canvas, testi_.manoLenta, QPointF(0.24 * w, 0.92 * h), assi, 0.05 * s);
  scriviTavola(canvas, testi_.manoVeloce, QPointF(0.96 * w, 0.92 * h), assi, 0.05 * s, true);
  const CanvasPaint asse = CanvasPaint::stroke(kRiga, 1, Qt::FlatCap);
  canvas.drawLine(QPointF(0.16 * w, 0.14 * h), QPointF(0.16 * w, 0.86 * h), asse);
  canvas.drawLine(QPointF(0.16 * w, 0.86 * h), QPointF(0.96 * w, 0.86 * h), asse);

  // Never under one unit, so the row of hits always ends.
  const double passo = std::max(spaziatura * t, 1.0);
  const QPointF da(0.2 * w, 0.5 * h);
  const double fine = 0.94 * w;
  const bool lento = esito == EsitoTratto::lento;
  if (lento)
    canvas.drawLine(
        da, QPointF(fine, da.y()),
        sfumato(CanvasPaint::stroke(argbWithAlpha(colore_, 0.35), 1.25 * t, Qt::RoundCap), 0.375 * t));
  const CanvasPaint colpo = CanvasPaint::fill(argbWithAlpha(kScuro, lento ? 0.35 : 0.95));
  for (int k = 0;; ++k) {
    const double x = da.x() + k * passo;
    if (x > fine) break;
    canvas.drawCircle(QPointF(x, da.y()), 0.25 * t, colpo);
  }

  const QPointF mano(punto.x() * w, punto.y() * h);
  canvas.drawCircle(mano, 0.04 * s, CanvasPaint::stroke(colore_, 2));
  canvas.drawCircle(mano, 0.012 * s, CanvasPaint::fill(colore_));
  const QString verdetto =
      testi_.esiti ? (*testi_.esiti)[static_cast<std::size_t>(esito)] : esitoTrattoKey(esito);
  // Ends at (0.96 w, 0.1 h) on one line; a verdict too long for the room right of the
  // volt axis shrinks instead of running off the drawing over the "10" label.
  scriviNelRiquadro(canvas, verdetto, QRectF(QPointF(0.18 * w, 0.02 * h), QPointF(0.96 * w, 0.18 * h)),
                    esito == EsitoTratto::giusto ? colore_ : kScuro, 0.065 * s,
                    {TextAlign::right, 800, 1, 1.2, 0});
}

TavolaTratto::TavolaTratto(std::uint32_t colore, QWidget* parent)
    : _TavolaConRiga(QStringLiteral("libro:tavola.trattoMacchinetta"), colore, parent),
      punto_(std::make_shared<ValueNotifier<QPointF>>(QPointF(0.37, 0.42))) {
  auto pittore = std::make_shared<const TrattoPainter>(punto_, colore, TrattoPainter::testi());
  monta(new DisegnoTavola(
      QStringLiteral("libro:tavola.trattoMacchinetta.tocco"),
      [pittore](Canvas& canvas, QSizeF taglia) { pittore->paint(canvas, taglia); },
      [this](QPointF posizione, QSizeF taglia) { _sposta(posizione, taglia); }, this));
  ascolto_ = ListenerSubscription(*punto_, [this] {
    disegno()->update();
    scrivi();
  });
  scrivi();
}

TavolaTratto::~TavolaTratto() {
  ascolto_.reset();
}

void TavolaTratto::_sposta(QPointF posizione, QSizeF taglia) {
  if (!(taglia.width() > 0) || !(taglia.height() > 0) || std::isnan(posizione.x()) ||
      std::isnan(posizione.y()))
    return;
  punto_->setValue(QPointF(std::clamp(posizione.x() / taglia.width(), 0.0, 1.0),
                           std::clamp(posizione.y() / taglia.height(), 0.0, 1.0)));
}

void TavolaTratto::scrivi() {
  const std::shared_ptr<const S> testi = S::current();
  const QPointF punto = punto_->value();
  const QString valori =
      testi->t(QStringLiteral("scuola_libro.tratto_valori"),
               {{QStringLiteral("v"), numeroScuola(voltDaTocco(punto.y()))},
                {QStringLiteral("m"), QString::number(std::lround(manoDaTocco(punto.x())))}});
  scriviRiga(valori, testi->t(esitoTrattoKey(esitoTratto(spaziaturaTratto(punto)))));
}

}  // namespace orv::ui

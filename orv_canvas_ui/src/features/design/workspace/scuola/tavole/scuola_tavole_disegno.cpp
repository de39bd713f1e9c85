#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_disegno.h"

#include <QMouseEvent>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_testo_intero.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_prospettiva.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_forme.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_kit.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_mestiere.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv::ui {

namespace {

constexpr double kPiDisegno = std::numbers::pi;

// An arc as a polyline, angles turning clockwise on the y-down canvas.
QPainterPath arcoTavola(QPointF centro, double raggio, double da, double ampiezza) {
  std::vector<QPointF> punti;
  constexpr int kPassi = 24;
  for (int i = 0; i <= kPassi; ++i) {
    const double a = da + ampiezza * i / kPassi;
    punti.emplace_back(centro.x() + raggio * std::cos(a), centro.y() + raggio * std::sin(a));
  }
  return spezzataTavola(punti);
}

}  // namespace

void _LineaSicuraPainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  const double m = std::min(w, h);
  if (m <= 0) return;
  const CanvasPaint sicuro = _linea(colore_, 0.018 * m);
  const CanvasPaint incerto = _linea(argbWithAlpha(kScuro, 0.7), 0.012 * m);
  canvas.drawLine({w / 2, 0.12 * h}, {w / 2, 0.88 * h}, _linea(0xFFD6E4F0, 1.5));
  scriviTavola(canvas, testoSi_, {0.25 * w, 0.12 * h}, colore_, 0.07 * m);
  scriviTavola(canvas, testoNo_, {0.75 * w, 0.12 * h}, kGrigio, 0.07 * m);

  canvas.drawLine({0.07 * w, 0.32 * h}, {0.43 * w, 0.32 * h}, sicuro);
  QPainterPath esse;
  esse.moveTo(0.07 * w, 0.58 * h);
  esse.cubicTo(0.178 * w, 0.38 * h, 0.322 * w, 0.78 * h, 0.43 * w, 0.55 * h);
  canvas.drawPath(esse, sicuro);
  canvas.drawCircle({0.25 * w, 0.78 * h}, 0.09 * m, sicuro);

  const double x0 = 0.57 * w;
  const double t = 0.36 * w;
  for (int i = 0; i < 7; ++i) {
    const double s = (i % 2 == 0 ? 0.012 : -0.012) * m;
    const double da = x0 + i * t / 7;
    canvas.drawLine({da, 0.32 * h + s}, {da + 1.25 * t / 7, 0.32 * h - s}, incerto);
  }
  std::vector<QPointF> tremante{{x0, 0.58 * h}};
  for (int i = 1; i <= 40; ++i) {
    tremante.emplace_back(x0 + t * i / 40, 0.58 * h - std::sin(1.4 * kPiDisegno * i / 40) * 0.1 * h +
                                               std::sin(2.7 * i) * 0.012 * m);
  }
  canvas.drawPath(spezzataTavola(tremante), incerto);
  for (int i = 0; i < 6; ++i) {
    canvas.drawPath(arcoTavola({0.75 * w, 0.78 * h}, (0.085 + 0.012 * std::sin(1.9 * i)) * m,
                               i * kPiDisegno / 3 - 0.15, kPiDisegno / 3 + 0.35),
                    incerto);
  }
}

bool _LineaSicuraPainter::ridipingi(const PittoreTavola& vecchio) const {
  const auto* prima = dynamic_cast<const _LineaSicuraPainter*>(&vecchio);
  return !prima || prima->colore_ != colore_ || prima->testoSi_ != testoSi_ || prima->testoNo_ != testoNo_;
}

void _FormeBasePainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  const double r = std::min(w / 8, 0.3 * h);
  if (r <= 0) return;
  const double mezzo = 0.52 * h;
  const CanvasPaint contorno = _linea(argbWithAlpha(kScuro, 0.85), std::max(0.05 * r, 1.5));
  const CanvasPaint guida = _linea(argbWithAlpha(kGrigio, 0.5), 1);
  const auto punti = [&](const std::vector<QPointF>& lista) {
    for (size_t k = 0; k < lista.size(); ++k) {
      const QPointF p = lista[k];
      canvas.drawCircle(p, 0.09 * r, CanvasPaint::fill(colore_));
      const double d = p.y() > mezzo ? 0.25 * r : -0.25 * r;
      scriviTavola(canvas, QString::number(k + 1), p + QPointF(0.12 * r, d), colore_, 0.2 * r);
    }
  };
  const QPointF c(0.18 * w, mezzo);
  canvas.drawLine(c - QPointF(1.15 * r, 0), c + QPointF(1.15 * r, 0), guida);
  canvas.drawLine(c - QPointF(0, 1.15 * r), c + QPointF(0, 1.15 * r), guida);
  canvas.drawCircle(c, r, contorno);
  punti({c - QPointF(0, r), c + QPointF(r, 0), c + QPointF(0, r), c - QPointF(r, 0)});

  const double lato = 1.8 * r;
  const QRectF quadrato(0.5 * w - lato / 2, mezzo - lato / 2, lato, lato);
  canvas.drawRect(quadrato, contorno);
  punti({quadrato.topLeft(), quadrato.topRight(), quadrato.bottomRight(), quadrato.bottomLeft()});

  const double x0 = 0.82 * w;
  const std::vector<QPointF> triangolo{
      {x0, mezzo - r}, {x0 + r, mezzo + 0.85 * r}, {x0 - r, mezzo + 0.85 * r}};
  canvas.drawPath(_poligono(triangolo), contorno);
  punti(triangolo);
}

ProspettivaPainter::ProspettivaPainter(std::shared_ptr<const FugaProspettiva> fuga, std::uint32_t colore,
                                       QString testoOrizzonte, QString testoFuga)
    : fuga_(std::move(fuga)),
      colore_(colore),
      testoOrizzonte_(std::move(testoOrizzonte)),
      testoFuga_(std::move(testoFuga)) {}

void ProspettivaPainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  const double m = std::min(w, h);
  if (m <= 0 || !fuga_) return;
  const QPointF v(fuga_->value().x() * w, fuga_->value().y() * h);
  const double lw = std::max(0.008 * m, 1.5);
  canvas.drawLine({0, v.y()}, {w, v.y()}, _linea(colore_, lw));
  scriviTavola(canvas, testoOrizzonte_.toUpper(), {0.97 * w, v.y() - 0.045 * m}, colore_, 0.04 * m, true);
  const CanvasPaint costruzione = _linea(argbWithAlpha(kGrigio, 0.35), 1);
  const CanvasPaint spigolo = _linea(kScuro, lw);
  for (const QRectF& frazioni :
       {QRectF(QPointF(0.08, 0.62), QPointF(0.26, 0.86)), QRectF(QPointF(0.40, 0.10), QPointF(0.56, 0.26)),
        QRectF(QPointF(0.72, 0.50), QPointF(0.92, 0.72)), QRectF(QPointF(0.12, 0.14), QPointF(0.24, 0.30))}) {
    const QRectF fronte(QPointF(frazioni.left() * w, frazioni.top() * h),
                        QPointF(frazioni.right() * w, frazioni.bottom() * h));
    for (const QPointF angolo :
         {fronte.topLeft(), fronte.topRight(), fronte.bottomLeft(), fronte.bottomRight()})
      canvas.drawLine(angolo, v, costruzione);
    canvas.drawRect(fronte, CanvasPaint::fill(valore(0.12)));
    for (const Polilinea& linea : scatolaUnPunto(fronte, v, 0.35))
      canvas.drawPath(spezzataTavola(linea), spigolo);
  }
  canvas.drawCircle(v, 0.018 * m, CanvasPaint::fill(colore_));
  scriviTavola(canvas, testoFuga_.toUpper(), v + QPointF(0, 0.06 * m), colore_, 0.035 * m);
}

bool ProspettivaPainter::ridipingi(const PittoreTavola& vecchio) const {
  const auto* prima = dynamic_cast<const ProspettivaPainter*>(&vecchio);
  return !prima || prima->fuga_ != fuga_ || prima->colore_ != colore_ ||
         prima->testoOrizzonte_ != testoOrizzonte_ || prima->testoFuga_ != testoFuga_;
}

void DuePuntiPainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  const double m = std::min(w, h);
  if (m <= 0) return;
  const QPointF s(0.02 * w, 0.42 * h);
  const QPointF d(0.98 * w, 0.42 * h);
  canvas.drawLine({0, 0.42 * h}, {w, 0.42 * h}, _linea(colore_, 1.5));
  canvas.drawCircle(s, 0.016 * m, CanvasPaint::fill(colore_));
  canvas.drawCircle(d, 0.016 * m, CanvasPaint::fill(colore_));
  const CanvasPaint costruzione = _linea(argbWithAlpha(kGrigio, 0.3), 1);
  const CanvasPaint spigolo = _linea(kScuro, std::max(0.008 * m, 1.5));
  const double scatole[3][3] = {{0.22, 0.60, 0.90}, {0.50, 0.20, 0.66}, {0.78, 0.06, 0.30}};
  for (const auto& scatola : scatole) {
    const QPointF alto(scatola[0] * w, scatola[1] * h);
    const QPointF basso(scatola[0] * w, scatola[2] * h);
    for (const QPointF da : {alto, basso}) {
      canvas.drawLine(da, s, costruzione);
      canvas.drawLine(da, d, costruzione);
    }
    for (const Polilinea& linea : scatolaDuePunti(alto, basso, d, s, 0.22, 0.22))
      canvas.drawPath(spezzataTavola(linea), spigolo);
  }
}

TavolaProspettiva::TavolaProspettiva(std::uint32_t colore, QWidget* parent)
    : QWidget(parent), fuga_(std::make_shared<FugaProspettiva>(QPointF(0.5, 0.42))) {
  setObjectName(QStringLiteral("libro:tavola_prospettiva"));
  altezzaDallaLarghezza(*this);
  auto* colonna = new QVBoxLayout(this);
  colonna->setContentsMargins(0, 0, 0, 0);
  const std::shared_ptr<const S> testi = S::current();
  cornice_ =
      new CorniceTavola(QStringLiteral("libro:tavola.prospettiva"),
                        std::make_unique<ProspettivaPainter>(
                            fuga_, colore, testi->t(QStringLiteral("scuola_libro.prospettiva_orizzonte")),
                            testi->t(QStringLiteral("scuola_libro.prospettiva_fuga"))),
                        this);
  cornice_->installEventFilter(this);
  colonna->addWidget(cornice_);
  ascolto_ = ListenerSubscription(*fuga_, [this] { cornice_->update(); });
}

TavolaProspettiva::~TavolaProspettiva() {
  ascolto_.reset();
}

int TavolaProspettiva::heightForWidth(int width) const {
  return cornice_->heightForWidth(width);
}

bool TavolaProspettiva::eventFilter(QObject* oggetto, QEvent* evento) {
  if (oggetto == cornice_ &&
      (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseMove)) {
    auto* mouse = static_cast<QMouseEvent*>(evento);
    if (evento->type() == QEvent::MouseButtonPress || (mouse->buttons() & Qt::LeftButton)) {
      if (const std::optional<QPointF> punto = puntoDiFuga(mouse->position(), QSizeF(cornice_->size())))
        fuga_->setValue(*punto);
      return true;
    }
  }
  return QWidget::eventFilter(oggetto, evento);
}

namespace {

// The labels from `da` up to (not with) `a`.
std::vector<QString> sottolista(const std::vector<QString>& etichette, std::size_t da, std::size_t a) {
  std::vector<QString> fuori;
  for (std::size_t i = da; i < std::min(a, etichette.size()); ++i) fuori.push_back(etichette[i]);
  return fuori;
}

}  // namespace

std::unique_ptr<PittoreTavola> pittoreTavola(TavolaScuola tavola, std::uint32_t colore,
                                             std::vector<QString> etichette) {
  switch (tavola) {
    case TavolaScuola::tecPelle:
    case TavolaScuola::tecLinea:
    case TavolaScuola::tecRiempimento:
    case TavolaScuola::tecFrusta:
    case TavolaScuola::tecStrisciata:
    case TavolaScuola::tecRs:
    case TavolaScuola::tecMorbido:
    case TavolaScuola::tecColore:
      return std::make_unique<TecnicaPainter>(tavola, colore, etichettaDi(etichette, 0),
                                              etichettaDi(etichette, 1));
    case TavolaScuola::flussoStencil:
      return std::make_unique<StencilPainter>(colore, std::move(etichette));
    case TavolaScuola::flussoCura:
      return std::make_unique<GuarigionePainter>(colore, std::move(etichette));
    case TavolaScuola::flussoConsenso:
      return std::make_unique<ConsensoPainter>(colore, etichettaDi(etichette, 0), etichettaDi(etichette, 1),
                                               sottolista(etichette, 2, 7), sottolista(etichette, 7, 12));
    case TavolaScuola::mestierePortfolio:
      return std::make_unique<PortfolioPainter>(colore, std::move(etichette));
    case TavolaScuola::mestiereSocial:
      return std::make_unique<SocialPainter>(colore, std::move(etichette));
    case TavolaScuola::mestierePrezzi:
      return std::make_unique<PrezziPainter>(colore, sottolista(etichette, 0, 6), etichettaDi(etichette, 6),
                                             etichettaDi(etichette, 7));
    case TavolaScuola::mestiereAgenda:
      return std::make_unique<AgendaPainter>(colore, etichettaDi(etichette, 0), sottolista(etichette, 1, 5));
    case TavolaScuola::lineaSicura:
      if (etichette.size() == 2)
        return std::make_unique<_LineaSicuraPainter>(colore, etichette[0], etichette[1]);
      break;
    case TavolaScuola::formeBase:
      return std::make_unique<_FormeBasePainter>(colore);
    case TavolaScuola::duePunti:
      return std::make_unique<DuePuntiPainter>(colore);
    case TavolaScuola::oggettiInForme:
      return std::make_unique<OggettiInFormePainter>(colore);
    case TavolaScuola::solidi:
      return std::make_unique<SolidiPainter>(colore, std::move(etichette));
    case TavolaScuola::valori:
      return std::make_unique<ValoriPainter>(colore);
    case TavolaScuola::volto:
      return std::make_unique<VoltoPainter>(colore);
    case TavolaScuola::maniPiedi:
      return std::make_unique<ManiPiediPainter>(colore);
    case TavolaScuola::movimento:
      return std::make_unique<MovimentoPainter>(colore);
    case TavolaScuola::daReference:
      return std::make_unique<DaReferencePainter>(colore, std::move(etichette));
    default:
      break;
  }
  return std::make_unique<TavolaInAttesaPainter>(tavola, colore, std::move(etichette));
}

}  // namespace orv::ui

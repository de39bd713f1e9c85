#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_forme.h"

#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_aghi.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_kit.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_tocco.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv::ui {

namespace {

constexpr double kPiForme = std::numbers::pi;

}  // namespace

// ---- values ----

const std::array<double, 5>& ValoriPainter::toni() {
  static const std::array<double, 5> toni{0.04, 0.25, 0.47, 0.68, 0.9};
  return toni;
}

void ValoriPainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  const double m = std::min(0.1 * w, 0.22 * h);
  if (!(m > 0)) return;
  const CanvasPaint sottile = _linea(argbWithAlpha(kScuro, 0.4), 1);
  const CanvasPaint tratteggio = _linea(kScuro, std::max(0.035 * m, 1.0));
  const double y0 = h / 2 - 1.175 * m;
  for (int i = 0; i < 5; ++i) {
    const double tono = toni()[static_cast<std::size_t>(i)];
    const QRectF quadrato(0.05 * w + i * m, y0, m, m);
    canvas.drawRect(quadrato, CanvasPaint::fill(valore(tono)));
    canvas.drawRect(quadrato, sottile);
    scriviTavola(canvas, QString::number(i + 1), quadrato.center(), tono > 0.5 ? kCarta : kScuro, 0.3 * m);

    const QRectF scatola(quadrato.left(), y0 + 1.35 * m, m, m);
    canvas.drawRect(scatola, sottile);
    canvas.save();
    canvas.clipRect(scatola);
    const double passo = m / (2.2 * i + 1.5);
    for (double x = scatola.left() - m; x < scatola.right(); x += passo)
      canvas.drawLine({x, scatola.bottom()}, {x + m, scatola.top()}, tratteggio);
    if (i >= 3) {
      for (double x = scatola.left(); x < scatola.right() + m; x += 1.3 * passo)
        canvas.drawLine({x, scatola.bottom()}, {x - m, scatola.top()}, tratteggio);
    }
    canvas.restore();
  }

  const double r = std::min(0.14 * w, 0.3 * h);
  const QPointF c(0.76 * w, 0.44 * h);
  const QPointF l(-0.6, -0.8);
  canvas.drawOval(ovaleIn(c + QPointF(0.55 * r, 0.98 * r), 1.9 * r, 0.3 * r), CanvasPaint::fill(valore(0.6)));
  canvas.save();
  QPainterPath disco;
  disco.addEllipse(c, r, r);
  canvas.clipPath(disco);
  for (int i = 4; i >= 0; --i) {
    canvas.drawCircle(c + (l * (0.55 * r * (1 - i / 4.0))), (0.28 + 0.9 * i / 4) * r,
                      CanvasPaint::fill(valore(toni()[static_cast<std::size_t>(i)])));
  }
  canvas.restore();
  canvas.drawCircle(c, r, sottile);
  scriviTavola(canvas, QStringLiteral("1"), c + (l * (0.5 * r)), kScuro, 0.16 * r);
  scriviTavola(canvas, QStringLiteral("5"), c - (l * (0.62 * r)), kCarta, 0.16 * r);
  canvas.drawLine({0.6 * w, 0.12 * h}, {0.6 * w, 0.88 * h}, _linea(kRiga, 1.5));
}

// ---- light ----

QPointF direzioneLuceIniziale() {
  return {-0.7071067811865476, -0.7071067811865476};
}

QPointF direzioneLuce(QPointF p, QPointF c) {
  const QPointF d = p - c;
  const double lunghezza = std::hypot(d.x(), d.y());
  if (!(lunghezza >= 1e-6)) return direzioneLuceIniziale();
  const QPointF n = d / lunghezza;
  const double y = std::min(n.y(), -0.2);
  const double x = std::sqrt(1 - y * y);
  return {n.x() > 1e-6 ? x : -x, y};
}

LucePainter::LucePainter(std::shared_ptr<const DirezioneLuce> direzione, std::uint32_t colore,
                         std::vector<QString> etichette)
    : direzione_(std::move(direzione)), colore_(colore), etichette_(std::move(etichette)) {}

double LucePainter::raggio(QSizeF size) {
  return 0.27 * std::min(size.width(), size.height());
}

QPointF LucePainter::centro(QSizeF size) {
  return {0.3 * size.width(), 0.44 * size.height()};
}

double LucePainter::lunghezzaOmbra(QSizeF size, QPointF luce) {
  return (1.4 * (1 + luce.y()) + 0.9) * raggio(size);
}

QPointF LucePainter::centroOmbra(QSizeF size, QPointF luce) {
  return {centro(size).x() - 0.9 * lunghezzaOmbra(size, luce) * luce.x(), centro(size).y() + raggio(size)};
}

std::array<QPointF, 5> LucePainter::ancore(QSizeF size, QPointF luce) {
  const double r = raggio(size);
  const QPointF c = centro(size);
  const QPointF traverso(-luce.y(), luce.x());
  return {c + (luce * (0.45 * r)), c + (luce * (0.05 * r)) + (traverso * (0.45 * r)), c - (luce * (0.5 * r)),
          c - (luce * (0.9 * r)), centroOmbra(size, luce) - QPointF(0.5 * r * luce.x(), 0)};
}

std::array<int, 5> LucePainter::ordineRighe(const std::array<QPointF, 5>& ancore) {
  std::array<int, 5> ordine{0, 1, 2, 3, 4};
  std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
    return ancore[static_cast<std::size_t>(a)].y() < ancore[static_cast<std::size_t>(b)].y();
  });
  return ordine;
}

void LucePainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  const double r = raggio(size);
  if (!(r > 0) || !direzione_) return;
  const QPointF c = centro(size);
  const QPointF l = direzione_->value();
  const double suolo = c.y() + r;
  canvas.drawLine({0.04 * w, suolo}, {0.66 * w, suolo}, _linea(kRiga, 1.5));

  const double s = lunghezzaOmbra(size, l);
  const QPointF ombra = centroOmbra(size, l);
  canvas.drawOval(ovaleIn(ombra, 1.6 * r + 0.6 * s, 0.34 * r),
                  conGradiente(CanvasGradient::Kind::radial, ombra, ombra, 1.2 * r + 0.3 * s,
                               {{0.0, valore(0.7)}, {0.2, valore(0.7)}, {1.0, valore(0.18)}}));
  canvas.drawOval(ovaleIn({c.x(), suolo}, 0.9 * r, 0.12 * r), CanvasPaint::fill(valore(0.85)));

  const QPointF luce = c + (l * (0.45 * r));
  canvas.drawCircle(c, r,
                    conGradiente(CanvasGradient::Kind::radial, luce, luce, 1.5 * r,
                                 {{0.0, valore(0)},
                                  {0.3, valore(0.28)},
                                  {0.62, valore(0.78)},
                                  {0.8, valore(0.82)},
                                  {1.0, valore(0.55)}}));
  canvas.drawCircle(c, r, _linea(argbWithAlpha(kScuro, 0.5), 1));

  const QPointF lampada = c + (l * (1.75 * r));
  canvas.drawCircle(lampada, 0.13 * r, CanvasPaint::fill(colore_));
  const CanvasPaint raggi = _linea(colore_, std::max(0.03 * r, 1.5));
  for (int k = 0; k < 8; ++k) {
    const QPointF verso(std::cos(k * kPiForme / 4), std::sin(k * kPiForme / 4));
    canvas.drawLine(lampada + (verso * (0.19 * r)), lampada + (verso * (0.28 * r)), raggi);
  }

  const std::array<QPointF, 5> punti = ancore(size, l);
  const std::array<int, 5> ordine = ordineRighe(punti);
  const CanvasPaint filo = _linea(argbWithAlpha(colore_, 0.8), 1);
  for (int k = 0; k < 5; ++k) {
    const auto indice = static_cast<std::size_t>(ordine[static_cast<std::size_t>(k)]);
    if (indice >= etichette_.size()) continue;
    const double y = (0.12 + 0.19 * k) * h;
    canvas.drawLine(punti[indice], {0.7 * w, y}, filo);
    canvas.drawCircle(punti[indice], 3, CanvasPaint::fill(colore_));
    scriviTavola(canvas, etichette_[indice].toUpper(), {0.97 * w, y}, kScuro, std::max(0.1 * r, 9.0), true);
  }
}

bool LucePainter::ridipingi(const PittoreTavola& vecchio) const {
  const auto* prima = dynamic_cast<const LucePainter*>(&vecchio);
  return !prima || prima->direzione_ != direzione_ || prima->colore_ != colore_ ||
         prima->etichette_ != etichette_;
}

TavolaLuce::TavolaLuce(std::uint32_t colore, QWidget* parent)
    : QWidget(parent), direzione_(std::make_shared<DirezioneLuce>(direzioneLuceIniziale())) {
  setObjectName(QStringLiteral("libro:tavola.luce"));
  altezzaDallaLarghezza(*this);
  const std::shared_ptr<const S> testi = S::current();
  std::vector<QString> etichette;
  for (const char* chiave :
       {"scuola_libro.luce_luce", "scuola_libro.luce_mezzatinta", "scuola_libro.luce_ombra_propria",
        "scuola_libro.luce_riflesso", "scuola_libro.luce_ombra_portata"})
    etichette.push_back(testi->t(QLatin1String(chiave)));
  auto pittore = std::make_shared<const LucePainter>(direzione_, colore, std::move(etichette));
  auto* colonna = new QVBoxLayout(this);
  colonna->setContentsMargins(1, 1, 1, 1);
  disegno_ = new DisegnoTavola(
      QStringLiteral("libro:tavola.luce.tocco"),
      [pittore](Canvas& canvas, QSizeF taglia) { pittore->paint(canvas, taglia); },
      [this](QPointF posizione, QSizeF taglia) { _sposta(posizione, taglia); }, this);
  colonna->addWidget(disegno_);
  ascolto_ = ListenerSubscription(*direzione_, [this] { disegno_->update(); });
}

TavolaLuce::~TavolaLuce() {
  ascolto_.reset();
}

void TavolaLuce::_sposta(QPointF posizione, QSizeF taglia) {
  if (std::isnan(posizione.x()) || std::isnan(posizione.y())) return;
  direzione_->setValue(direzioneLuce(posizione, LucePainter::centro(taglia)));
}

int TavolaLuce::heightForWidth(int width) const {
  return DisegnoTavola::altezzaPer(width);
}

QSize TavolaLuce::sizeHint() const {
  return {640, heightForWidth(640)};
}

void TavolaLuce::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  _cornice(painter, QRectF(rect()));
}

// ---- solids ----

void SolidiPainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  const double a = std::min(w / 4, 0.8 * h);
  if (!(a > 0)) return;
  const double g = 0.36 * a;
  const double y = 0.46 * h;
  const CanvasPaint contorno = _linea(kScuro, std::max(0.016 * a, 1.5));
  const CanvasPaint nascosto = _linea(argbWithAlpha(kGrigio, 0.6), 1);

  const QPointF o(w / 8, y);
  const QPointF alto = o + QPointF(0, -g);
  const QPointF altoDestra = o + QPointF(0.87 * g, -0.5 * g);
  const QPointF bassoDestra = o + QPointF(0.87 * g, 0.5 * g);
  const QPointF basso = o + QPointF(0, g);
  const QPointF bassoSinistra = o + QPointF(-0.87 * g, 0.5 * g);
  const QPointF altoSinistra = o + QPointF(-0.87 * g, -0.5 * g);
  canvas.drawPath(_poligono({alto, altoDestra, o, altoSinistra}), CanvasPaint::fill(valore(0.06)));
  canvas.drawPath(_poligono({altoSinistra, o, basso, bassoSinistra}), CanvasPaint::fill(valore(0.3)));
  canvas.drawPath(_poligono({o, altoDestra, bassoDestra, basso}), CanvasPaint::fill(valore(0.55)));
  canvas.drawPath(_poligono({alto, altoDestra, bassoDestra, basso, bassoSinistra, altoSinistra}), contorno);
  for (const QPointF fine : {altoSinistra, altoDestra, basso}) canvas.drawLine(o, fine, contorno);

  const double xc = 1.5 * w / 4;
  const QRectF corpo(xc - 0.7 * g, y - 0.85 * g, 1.4 * g, 1.7 * g);
  const QRectF sopra = ovaleIn({xc, corpo.top()}, 1.4 * g, 0.36 * g);
  const QRectF sotto = ovaleIn({xc, corpo.bottom()}, 1.4 * g, 0.36 * g);
  QPainterPath cilindro;
  cilindro.addRect(corpo);
  cilindro.addEllipse(sotto);
  cilindro.setFillRule(Qt::WindingFill);
  canvas.drawPath(cilindro, conGradiente(CanvasGradient::Kind::linear, {corpo.left(), y}, {corpo.right(), y},
                                         0, {{0.0, valore(0.12)}, {1.0, valore(0.62)}}));
  canvas.drawOval(sopra, CanvasPaint::fill(valore(0.04)));
  canvas.drawOval(sopra, contorno);
  canvas.drawPath(arcoOvale(sotto, 0, kPiForme), contorno);
  canvas.drawPath(arcoOvale(sotto, kPiForme, kPiForme), nascosto);
  canvas.drawLine(corpo.topLeft(), corpo.bottomLeft(), contorno);
  canvas.drawLine(corpo.topRight(), corpo.bottomRight(), contorno);

  const double xo = 2.5 * w / 4;
  const QPointF apice(xo, y - g);
  const QRectF base = ovaleIn({xo, y + 0.85 * g}, 1.4 * g, 0.36 * g);
  QPainterPath cono;
  cono.moveTo(apice);
  cono.lineTo(base.left(), base.center().y());
  cono.arcTo(base, 180, 180);
  cono.closeSubpath();
  canvas.drawPath(cono, conGradiente(CanvasGradient::Kind::linear, {base.left(), y}, {base.right(), y}, 0,
                                     {{0.0, valore(0.1)}, {1.0, valore(0.6)}}));
  canvas.drawLine(apice, {base.left(), base.center().y()}, contorno);
  canvas.drawLine(apice, {base.right(), base.center().y()}, contorno);
  canvas.drawPath(arcoOvale(base, 0, kPiForme), contorno);
  canvas.drawPath(arcoOvale(base, kPiForme, kPiForme), nascosto);

  const QPointF cs(3.5 * w / 4, y);
  const QPointF lume = cs + QPointF(-0.35 * g, -0.35 * g);
  canvas.drawCircle(
      cs, g,
      conGradiente(CanvasGradient::Kind::radial, lume, lume, 1.5 * g,
                   {{0.0, valore(0.02)}, {0.35, valore(0.3)}, {0.8, valore(0.68)}, {1.0, valore(0.5)}}));
  canvas.drawCircle(cs, g, contorno);
  const CanvasPaint costruzione = _linea(kGrigio, 1.2);
  const QRectF equatore = ovaleIn(cs, 2 * g, 0.6 * g);
  canvas.drawPath(arcoOvale(equatore, 0, kPiForme), costruzione);
  canvas.drawPath(arcoOvale(equatore, kPiForme, kPiForme), nascosto);
  canvas.drawPath(arcoOvale(ovaleIn(cs, 0.7 * g, 2 * g), -kPiForme / 2, kPiForme), costruzione);

  for (std::size_t k = 0; k < std::min<std::size_t>(4, etichette_.size()); ++k)
    scriviTavola(canvas, etichette_[k].toUpper(), {(k + 0.5) * w / 4, 0.9 * h}, colore_, 0.085 * a);
}

// ---- objects in shapes ----

void OggettiInFormePainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  const double a = std::min(w / 3, h);
  if (!(a > 0)) return;
  const double d = 0.9 * a;
  const CanvasPaint costruzione = _linea(argbWithAlpha(colore_, 0.75), std::max(0.012 * a, 1.2));
  const CanvasPaint finito = _linea(kScuro, std::max(0.022 * a, 1.8));
  for (int k = 0; k < 3; ++k) {
    const double x = (k + 0.5) * w / 3;
    const auto p = [&](double u, double v) { return QPointF(x + (u - 0.5) * d, h / 2 + (v - 0.5) * d); };
    if (k == 0) {
      canvas.drawCircle(p(0.5, 0.36), 0.24 * d, costruzione);
      canvas.drawLine(p(0.5, 0.6), p(0.5, 0.94), costruzione);
      ovaleGirato(canvas, p(0.36, 0.8), 0.2 * a, 0.08 * a, -0.5, costruzione);
      ovaleGirato(canvas, p(0.64, 0.75), 0.2 * a, 0.08 * a, 0.5, costruzione);
      std::vector<QPointF> spirale;
      for (int j = 0; j <= 90; ++j) {
        const double angolo = 5 * kPiForme * j / 90;
        const double raggio = (0.03 + 0.2 * j / 90.0) * d;
        spirale.push_back(p(0.5, 0.36) + QPointF(raggio * std::cos(angolo), raggio * std::sin(angolo)));
      }
      canvas.drawPath(spezzataTavola(spirale), finito);
      QPainterPath stelo;
      stelo.moveTo(p(0.5, 0.6));
      stelo.quadTo(p(0.47, 0.78), p(0.5, 0.94));
      canvas.drawPath(stelo, finito);
    } else if (k == 1) {
      canvas.drawCircle(p(0.5, 0.38), 0.28 * d, costruzione);
      canvas.drawRect(QRectF(p(0.36, 0.6), p(0.64, 0.84)), costruzione);
      QPainterPath teschio;
      teschio.moveTo(p(0.36, 0.84));
      teschio.lineTo(p(0.36, 0.64));
      teschio.cubicTo(p(0.12, 0.52), p(0.18, 0.06), p(0.5, 0.1));
      teschio.cubicTo(p(0.82, 0.06), p(0.88, 0.52), p(0.64, 0.64));
      teschio.lineTo(p(0.64, 0.84));
      teschio.closeSubpath();
      canvas.drawPath(teschio, finito);
      canvas.drawCircle(p(0.39, 0.45), 0.07 * d, CanvasPaint::fill(kScuro));
      canvas.drawCircle(p(0.61, 0.45), 0.07 * d, CanvasPaint::fill(kScuro));
      canvas.drawPath(_poligono({p(0.5, 0.53), p(0.54, 0.61), p(0.46, 0.61)}), CanvasPaint::fill(kScuro));
      for (const double u : {0.43, 0.5, 0.57}) canvas.drawLine(p(u, 0.7), p(u, 0.84), finito);
    } else {
      canvas.drawPath(_poligono({p(0.5, 0.08), p(0.58, 0.55), p(0.42, 0.55)}), costruzione);
      const QRectF guardia(p(0.3, 0.55), p(0.7, 0.62));
      const QRectF impugnatura(p(0.45, 0.62), p(0.55, 0.83));
      canvas.drawRect(guardia, costruzione);
      canvas.drawRect(impugnatura, costruzione);
      canvas.drawCircle(p(0.5, 0.885), 0.055 * d, costruzione);
      QPainterPath lama;
      lama.moveTo(p(0.5, 0.08));
      lama.quadTo(p(0.6, 0.3), p(0.58, 0.55));
      lama.lineTo(p(0.42, 0.55));
      lama.quadTo(p(0.4, 0.3), p(0.5, 0.08));
      canvas.drawPath(lama, finito);
      canvas.drawLine(p(0.5, 0.12), p(0.5, 0.53), _linea(kGrigio, 1));
      canvas.drawPath(rettangoloTondo(guardia, 0.02 * a), finito);
      canvas.drawPath(rettangoloTondo(impugnatura, 0.015 * a), finito);
      canvas.drawCircle(p(0.5, 0.885), 0.05 * d, finito);
    }
  }
}

// ---- face ----

void VoltoPainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  const double a = std::min(0.13 * w, 0.3 * h);
  if (!(a > 0)) return;
  const double e = 1.38 * a;
  const CanvasPaint guida = _linea(argbWithAlpha(colore_, 0.8), 1.2);
  const CanvasPaint contorno = _linea(kScuro, std::max(0.03 * a, 1.5));

  const QPointF f(0.3 * w, 0.5 * h);
  canvas.drawOval(ovaleIn(f, 2 * a, 2 * e), contorno);
  canvas.drawLine(f - QPointF(0, 1.1 * e), f + QPointF(0, 1.1 * e), guida);
  for (const auto& [k, l] : {std::pair{0.0, 1.15}, std::pair{0.4, 0.5}, std::pair{0.62, 0.6}})
    canvas.drawLine({f.x() - l * a, f.y() + k * e}, {f.x() + l * a, f.y() + k * e}, guida);
  canvas.drawOval(ovaleIn({f.x() - 0.42 * a, f.y()}, 0.5 * a, 0.2 * a), contorno);
  canvas.drawOval(ovaleIn({f.x() + 0.42 * a, f.y()}, 0.5 * a, 0.2 * a), contorno);
  canvas.drawLine(f + QPointF(-0.18 * a, 0.4 * e), f + QPointF(0.18 * a, 0.4 * e), contorno);
  canvas.drawLine(f + QPointF(-0.32 * a, 0.62 * e), f + QPointF(0.32 * a, 0.62 * e), contorno);

  const QPointF t(0.72 * w, 0.5 * h);
  canvas.drawOval(ovaleIn(t, 2 * a, 2 * e), contorno);
  canvas.drawPath(arcoOvale(ovaleIn(t + QPointF(0.25 * a, 0), 0.6 * a, 2 * e), -kPiForme / 2, kPiForme),
                  guida);
  canvas.drawPath(arcoOvale(ovaleIn(t, 2 * a, 0.36 * a), 0, kPiForme), guida);
  canvas.drawOval(ovaleIn({t.x() - 0.2 * a, t.y() + 0.17 * a}, 0.48 * a, 0.18 * a), contorno);
  canvas.drawOval(ovaleIn({t.x() + 0.62 * a, t.y() + 0.17 * a}, 0.34 * a, 0.18 * a), contorno);
}

// ---- hands and feet ----

void ManiPiediPainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  const double a = std::min(w / 2, h);
  if (!(a > 0)) return;
  const CanvasPaint pieno = CanvasPaint::fill(valore(0.12));
  const CanvasPaint contorno = _linea(kScuro, std::max(0.012 * a, 1.5));
  const auto giunto = [&](QPointF p) { canvas.drawCircle(p, 0.017 * a, CanvasPaint::fill(colore_)); };
  const auto lungo = [](QPointF da, QPointF a2, double t) { return da + (a2 - da) * t; };

  const QRectF palmo = ovaleIn({0.27 * w, 0.62 * h}, 0.36 * a, 0.38 * a);
  canvas.drawPath(rettangoloTondo(palmo, 0.04 * a), pieno);
  canvas.drawPath(rettangoloTondo(palmo, 0.04 * a), contorno);
  constexpr std::array<double, 4> kDita{0.30, 0.40, 0.37, 0.27};
  for (int i = 0; i < 4; ++i) {
    const QPointF base(palmo.left() + (0.13 + 0.25 * i) * palmo.width(), palmo.top());
    const QPointF punta = base - QPointF(0, kDita[static_cast<std::size_t>(i)] * a);
    canvas.drawLine(base, punta, _linea(valore(0.25), 0.07 * a));
    canvas.drawLine(base, punta, contorno);
    for (const double t : {0.0, 0.45, 0.75}) giunto(lungo(base, punta, t));
  }
  const QPointF pollice(palmo.left(), palmo.top() + palmo.height() / 2);
  const QPointF puntaPollice = pollice + QPointF(-0.2 * a, -0.18 * a);
  canvas.drawLine(pollice, puntaPollice, _linea(valore(0.25), 0.08 * a));
  canvas.drawLine(pollice, puntaPollice, contorno);
  giunto(pollice);
  giunto(lungo(pollice, puntaPollice, 0.5));

  const QPointF o(0.55 * w, 0.18 * h);
  const auto q = [&](double u, double v) { return o + QPointF(0.85 * a * u, 0.8 * a * v); };
  const QPainterPath piede = _poligono({q(0.05, 0.85), q(0.25, 0.35), q(0.42, 0.35), q(0.5, 0.6),
                                        q(0.92, 0.75), q(0.92, 0.88), q(0.05, 0.88)});
  canvas.drawPath(piede, pieno);
  canvas.drawPath(piede, contorno);
  canvas.drawCircle(q(0.34, 0.5), 0.06 * a, _linea(colore_, 1.5));
  giunto(q(0.6, 0.8));
}

// ---- movement ----

namespace {

struct Posa {
  std::array<QPointF, 3> azione;
  QPointF testa;
  QPointF torace;
  double inclinazioneTorace;
  QPointF bacino;
  double inclinazioneBacino;
  std::array<QPointF, 2> mani;
  std::array<QPointF, 2> piedi;
};

const std::array<Posa, 3> kPose{{
    {{{{0.5, 0.02}, {0.64, 0.45}, {0.45, 1.0}}},
     {0.52, 0.08},
     {0.56, 0.3},
     -0.2,
     {0.56, 0.56},
     0.25,
     {{{0.36, 0.55}, {0.74, 0.58}}},
     {{{0.42, 0.98}, {0.64, 0.96}}}},
    {{{{0.72, 0.04}, {0.52, 0.45}, {0.28, 0.98}}},
     {0.7, 0.1},
     {0.61, 0.3},
     0.35,
     {0.5, 0.55},
     0.1,
     {{{0.88, 0.24}, {0.32, 0.44}}},
     {{{0.22, 0.86}, {0.74, 0.98}}}},
    {{{{0.3, 0.05}, {0.76, 0.4}, {0.4, 0.98}}},
     {0.34, 0.1},
     {0.54, 0.3},
     -0.5,
     {0.58, 0.56},
     0.3,
     {{{0.16, 0.04}, {0.1, 0.2}}},
     {{{0.38, 0.98}, {0.62, 0.95}}}},
}};

}  // namespace

void MovimentoPainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  const double alto = 0.8 * h;
  const double c = std::min(0.65 * alto, 0.3 * w);
  if (!(c > 0) || !(alto > 0)) return;
  const CanvasPaint azione = _linea(colore_, std::max(0.014 * alto, 2.0));
  const CanvasPaint masse = _linea(kScuro, std::max(0.009 * alto, 1.4));
  const CanvasPaint arti = _linea(kGrigio, std::max(0.007 * alto, 1.2));
  for (int k = 0; k < 3; ++k) {
    const Posa& posa = kPose[static_cast<std::size_t>(k)];
    const auto p = [&](QPointF u) {
      return QPointF((2 * k + 1) * w / 6 + (u.x() - 0.5) * c, 0.08 * h + u.y() * alto);
    };
    QPainterPath linea;
    linea.moveTo(p(posa.azione[0]));
    linea.quadTo(p(posa.azione[1]), p(posa.azione[2]));
    canvas.drawPath(linea, azione);
    for (const QPointF mano : posa.mani) canvas.drawLine(p(posa.torace), p(mano), arti);
    for (const QPointF piede : posa.piedi) canvas.drawLine(p(posa.bacino), p(piede), arti);
    canvas.drawLine(p(posa.torace), p(posa.bacino), arti);
    canvas.drawOval(ovaleIn(p(posa.testa), 0.12 * alto, 0.15 * alto), masse);
    ovaleGirato(canvas, p(posa.torace), 0.22 * alto, 0.24 * alto, posa.inclinazioneTorace, masse);
    ovaleGirato(canvas, p(posa.bacino), 0.18 * alto, 0.13 * alto, posa.inclinazioneBacino, masse);
  }
}

// ---- from a reference ----

namespace {

QPainterPath sagoma(QPointF centro, double s) {
  static const std::array<QPointF, 21> kPunti{
      {{0.5, 0.1},   {0.55, 0.15}, {0.56, 0.24}, {0.62, 0.3}, {0.8, 0.33},  {0.97, 0.47}, {0.78, 0.43},
       {0.6, 0.45},  {0.56, 0.56}, {0.68, 0.92}, {0.5, 0.68}, {0.32, 0.92}, {0.44, 0.56}, {0.4, 0.45},
       {0.22, 0.43}, {0.03, 0.47}, {0.2, 0.33},  {0.38, 0.3}, {0.44, 0.24}, {0.45, 0.15}, {0.5, 0.1}}};
  std::vector<QPointF> punti;
  for (const QPointF p : kPunti) punti.push_back(centro + (p - QPointF(0.5, 0.56)) * s);
  return _poligono(punti);
}

}  // namespace

void DaReferencePainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  const double a = 0.78 * std::min(w / 3, h);
  if (!(a > 0)) return;
  const QPointF foto(w / 6, h / 2);
  const QPainterPath prima = sagoma(foto, a);
  canvas.drawPath(prima, _linea(argbWithAlpha(kScuro, 0.6), 0.8));
  canvas.save();
  canvas.clipPath(prima);
  const CanvasPaint trama = _linea(argbWithAlpha(kScuro, 0.45), 0.6);
  for (int i = 0; i <= 45; ++i) {
    const double x = w / 6 - a / 2 + a * i / 45;
    canvas.drawLine({x, h / 2 - a / 2}, {x + 0.08 * a * std::sin(0.7 * i), h / 2 + a / 2}, trama);
  }
  canvas.restore();

  const auto massa = [&](QPointF centro, double s) {
    canvas.drawPath(sagoma(centro, s), CanvasPaint::fill(valore(0.85)));
    canvas.drawOval(ovaleIn(centro - QPointF(0, 0.12 * s), 0.16 * s, 0.22 * s), CanvasPaint::fill(colore_));
  };
  const QPointF semplice(w / 2, h / 2);
  massa(semplice, a);
  canvas.drawPath(sagoma(semplice, a), _linea(kScuro, std::max(0.03 * a, 2.0)));
  const double g = 0.32 * a;
  massa({5 * w / 6 - 0.65 * g, h / 2}, g);
  canvas.drawPath(sagoma({5 * w / 6 + 0.65 * g, h / 2}, g), _linea(argbWithAlpha(kScuro, 0.35), 0.5));

  for (std::size_t i = 0; i < std::min<std::size_t>(3, etichette_.size()); ++i)
    scriviTavola(canvas, etichette_[i].toUpper(), {(2 * i + 1) * w / 6, 0.92 * h}, colore_,
                 std::max(0.07 * a, 9.0));
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_mestiere.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_kit.h"
#include "orv_design_core/src/deterministic_random.h"
#include "orv_design_core/src/surface/canvas.h"
#include "orv_design_core/src/text/text_paragraph.h"

namespace orv::ui {

namespace {

constexpr double kPiMestiere = std::numbers::pi;

// The stroke of pigment: dark at that alpha, round ends, softened when `sfumo` is above 0.
CanvasPaint _inchiostro(double larghezza, double alpha = 1, double sfumo = 0) {
  CanvasPaint paint = orv::ui::_linea(argbWithAlpha(kScuro, alpha), larghezza);
  if (sfumo > 0) paint.maskBlurSigma = sfumo;
  return paint;
}

// A card: light fill and a rule border.
void scheda(Canvas& canvas, const QRectF& riquadro, double raggio) {
  const QPainterPath forma = rettangoloTondo(riquadro, raggio);
  canvas.drawPath(forma, CanvasPaint::fill(kChiaro));
  canvas.drawPath(forma, orv::ui::_linea(kRiga, 1));
}

}  // namespace

// ---- technique ----

std::array<std::uint32_t, 3> TecnicaPainter::bandeColore(bool giusto) const {
  const std::uint32_t scura = lerpArgb(colore_, kScuro, 0.55);
  const std::uint32_t chiara = lerpArgb(colore_, kChiaro, 0.55);
  if (giusto) return {scura, colore_, chiara};
  return {chiara, colore_, scura};
}

CanvasPaint TecnicaPainter::_trauma(double larghezza, double m) const {
  CanvasPaint paint = CanvasPaint::stroke(argbWithAlpha(colore_, 0.35), larghezza, Qt::RoundCap);
  paint.maskBlurSigma = 0.02 * m;
  return paint;
}

void TecnicaPainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  const double m = std::min(w, h);
  if (!(m > 0)) return;
  const double b = 0.04 * m;
  const double larga = w / 2 - 1.5 * b;
  const double f = 0.075 * m;
  for (const bool giusto : {true, false}) {
    const QRectF pannello(giusto ? b : w / 2 + b / 2, b, larga, h - 2 * b);
    const QPainterPath forma = rettangoloTondo(pannello, b);
    canvas.drawPath(forma, CanvasPaint::fill(lerpArgb(kChiaro, colore_, 0.06)));
    canvas.save();
    canvas.clipPath(forma);
    // The label has a row of its own at the top of the panel, the drawing the room under
    // it, so no dab or band covers the label; a label wider than its row shrinks.
    const QRectF riga(pannello.left() + 0.05 * m, pannello.top() + 0.02 * m, larga - 0.1 * m, 0.11 * m);
    const QRectF dentro = pannello.adjusted(0.05 * m, 0.15 * m, -0.05 * m, -0.05 * m);
    if (dentro.width() > 0 && dentro.height() > 0) _disegna(canvas, dentro, giusto, m);
    canvas.restore();
    if (riga.width() > 0)
      scriviNelRiquadro(canvas, giusto ? testoSi_ : testoNo_, riga, giusto ? colore_ : kGrigio, f,
                        {TextAlign::left, 800, 1, 1.2, 0});
  }
}

void TecnicaPainter::_disegna(Canvas& canvas, QRectF r, bool giusto, double m) const {
  switch (tavola_) {
    case TavolaScuola::tecPelle:
      return _pelle(canvas, r, giusto, m);
    case TavolaScuola::tecLinea:
      return _linea(canvas, r, giusto, m);
    case TavolaScuola::tecRiempimento:
      return _riempimento(canvas, r, giusto, m);
    case TavolaScuola::tecFrusta:
      return _frusta(canvas, r, giusto, m);
    case TavolaScuola::tecStrisciata:
      return _strisciata(canvas, r, giusto, m);
    case TavolaScuola::tecRs:
      return _rs(canvas, r, giusto, m);
    case TavolaScuola::tecMorbido:
      return _morbido(canvas, r, giusto, m);
    case TavolaScuola::tecColore:
      return _colore(canvas, r, giusto, m);
    default:
      return;
  }
}

void TecnicaPainter::_pelle(Canvas& canvas, QRectF r, bool giusto, double m) const {
  const double a = 0.26 * r.height();
  const double y = r.center().y();
  if (giusto) {
    for (int i = 0; i < 3; ++i) {
      const double yi = y + (i - 1) * 0.35 * a;
      canvas.drawLine({r.left() + 0.02 * m * i, yi}, {r.right() - 0.02 * m * i, yi},
                      _inchiostro(a, 0.3, 0.01 * m));
    }
    return;
  }
  canvas.drawLine({r.left(), y}, {r.right(), y}, _trauma(2.2 * a, m));
  canvas.drawLine({r.left(), y}, {r.right(), y}, _inchiostro(1.1 * a));
  DeterministicRandom caso(3);
  for (int i = 0; i < 26; ++i) {
    const double x = r.left() + caso.nextDouble() * r.width();
    const bool sopra = caso.nextInt(2) == 1;
    const double distanza = (0.6 + 0.5 * caso.nextDouble()) * a;
    const double raggio = (0.006 + 0.01 * caso.nextDouble()) * m;
    canvas.drawCircle({x, sopra ? y - distanza : y + distanza}, raggio,
                      CanvasPaint::fill(argbWithAlpha(kScuro, 0.5)));
  }
}

void TecnicaPainter::_linea(Canvas& canvas, QRectF r, bool giusto, double m) const {
  const double t = 0.018 * m;
  DeterministicRandom caso(7);
  for (int i = 0; i < 4; ++i) {
    const double y = r.top() + (i + 0.5) * r.height() / 4;
    if (giusto) {
      canvas.drawLine({r.left(), y}, {r.right(), y}, _inchiostro(t));
      continue;
    }
    std::vector<QPointF> punti{{r.left(), y}};
    for (int j = 1; j <= 18; ++j)
      punti.emplace_back(r.left() + j * r.width() / 18, y + (caso.nextDouble() - 0.5) * 0.04 * m);
    canvas.drawPath(spezzataTavola(punti), _inchiostro((0.7 + 0.6 * caso.nextDouble()) * t));
    const QPointF macchia(r.left() + (0.25 + 0.5 * caso.nextDouble()) * r.width(), y);
    canvas.drawCircle(macchia, 1.8 * t, CanvasPaint::fill(kScuro));
    canvas.drawCircle(macchia, 3.2 * t, CanvasPaint::fill(argbWithAlpha(colore_, 0.25)));
  }
}

void TecnicaPainter::_riempimento(Canvas& canvas, QRectF r, bool giusto, double) const {
  const double a = r.height() / 6;
  if (!(a > 0)) return;
  if (giusto) {
    for (int i = 0; i < 6; ++i) {
      const double y = r.top() + (i + 0.5) * a;
      for (double s = i % 2 == 0 ? r.left() : r.left() - 0.6 * a; s < r.right(); s += 1.2 * a)
        canvas.drawLine({std::max(r.left(), s), y}, {std::min(r.right(), s + 1.1 * a), y},
                        _inchiostro(1.05 * a, 0.92));
    }
    return;
  }
  DeterministicRandom caso(11);
  for (int i = 0; i < 14; ++i) {
    const double dove = caso.nextDouble();
    const double x = r.left() + 0.6 * caso.nextDouble() * r.width();
    const double fine = std::min(r.right(), x + (0.2 + 0.4 * caso.nextDouble()) * r.width());
    const double pendenza = (caso.nextDouble() - 0.5) * a;
    const double spessore = (0.7 + 0.6 * caso.nextDouble()) * a;
    // Both ends at least half the dab's thickness inside the box, so no dab leaves it.
    const double alto = r.top() + spessore / 2;
    const double basso = std::max(alto, r.bottom() - spessore / 2);
    const double y = alto + dove * (basso - alto);
    const double yFine = std::clamp(y + pendenza, alto, basso);
    canvas.drawLine({x, y}, {fine, yFine}, _inchiostro(spessore, 0.75));
  }
}

void TecnicaPainter::_frusta(Canvas& canvas, QRectF r, bool giusto, double m) const {
  const QPointF o(r.left() + 0.15 * r.width(), r.bottom() - 0.1 * r.height());
  const double lunghezza = 0.72 * r.width();
  for (int i = 0; i < 7; ++i) {
    const double angolo = -0.08 * kPiMestiere - i * 0.07 * kPiMestiere;
    const QPointF verso(std::cos(angolo), std::sin(angolo));
    if (giusto) {
      for (int j = 0; j < 12; ++j) {
        canvas.drawLine(o + verso * (lunghezza * j / 12), o + verso * (lunghezza * (j + 1) / 12),
                        _inchiostro((1 - 0.75 * j / 12) * 0.05 * m, 0.05 + 0.9 * (1 - j / 12.0)));
      }
    } else {
      const QPointF fine = o + verso * (0.85 * lunghezza);
      canvas.drawLine(o, fine, _inchiostro(0.05 * m, 0.9));
      canvas.drawCircle(fine, 0.035 * m, CanvasPaint::fill(kScuro));
    }
  }
}

void TecnicaPainter::_strisciata(Canvas& canvas, QRectF r, bool giusto, double m) const {
  if (giusto) {
    for (int i = 0; i < 6; ++i) {
      const double d = r.top() + (0.12 + 0.15 * i) * r.height();
      canvas.drawLine({r.left(), d + 0.06 * r.height()}, {r.right(), d - 0.06 * r.height()},
                      _inchiostro(0.07 * m, 0.22, 0.015 * m));
    }
    return;
  }
  DeterministicRandom caso(5);
  for (int i = 0; i < 7; ++i) {
    const double y = r.top() + (0.1 + 0.8 * caso.nextDouble()) * r.height();
    const double x = r.left() + 0.6 * caso.nextDouble() * r.width();
    canvas.drawLine({x, y}, {x + 0.25 * r.width(), y}, _inchiostro(0.07 * m, 0.9));
    canvas.drawLine({x, y}, {x + 0.25 * r.width(), y}, _trauma(0.12 * m, m));
  }
}

void TecnicaPainter::_rs(Canvas& canvas, QRectF r, bool giusto, double m) const {
  for (int i = 0; i < 7; ++i) {
    const double alpha = 0.15 + 0.6 * i / 6;
    const double y = r.top() + (giusto ? 0.1 + 0.8 * i / 6 : 0.08 + 0.84 * i / 6) * r.height();
    canvas.drawLine(
        {r.left(), y}, {r.right(), y},
        giusto ? _inchiostro(0.2 * r.height(), alpha, 0.012 * m) : _inchiostro(0.1 * r.height(), alpha));
  }
}

void TecnicaPainter::_morbido(Canvas& canvas, QRectF r, bool giusto, double m) const {
  const QPointF c = r.center() + QPointF(0, 0.05 * r.height());
  const double s = 0.42 * std::min(r.width(), r.height());
  if (giusto) {
    for (int n = 10; n >= 1; --n) {
      CanvasPaint paint = CanvasPaint::fill(argbWithAlpha(kScuro, 0.07));
      paint.maskBlurSigma = 0.02 * m;
      canvas.drawCircle(c + QPointF(0.05 * s * n, 0.04 * s * n), (0.35 + 0.065 * n) * s, paint);
    }
    return;
  }
  canvas.drawCircle(c, 0.75 * s, CanvasPaint::fill(argbWithAlpha(kScuro, 0.85)));
  canvas.drawCircle(c, 0.75 * s, orv::ui::_linea(argbWithAlpha(colore_, 0.5), 0.02 * m));
}

void TecnicaPainter::_colore(Canvas& canvas, QRectF r, bool giusto, double m) const {
  const double b = r.height() / 3;
  const std::array<std::uint32_t, 3> bande = bandeColore(giusto);
  for (int i = 0; i < 3; ++i) {
    const double y = r.top() + (i + 0.5) * b;
    canvas.drawLine({r.left(), y}, {r.right(), y},
                    CanvasPaint::stroke(bande[static_cast<std::size_t>(i)], 0.8 * b, Qt::RoundCap));
  }
  if (giusto) return;
  for (int i = 1; i <= 2; ++i) {
    DeterministicRandom caso(static_cast<std::uint32_t>(i));
    const double centro = r.top() + (i + 0.5) * b;
    for (int k = 0; k < 8; ++k) {
      const double x = r.left() + caso.nextDouble() * r.width();
      const double y = centro - (0.45 + 0.3 * caso.nextDouble()) * b;
      canvas.drawCircle({x, y}, 0.014 * m,
                        CanvasPaint::fill(argbWithAlpha(bande[static_cast<std::size_t>(i)], 0.7)));
    }
  }
}

bool TecnicaPainter::ridipingi(const PittoreTavola& vecchio) const {
  const auto* prima = dynamic_cast<const TecnicaPainter*>(&vecchio);
  return !prima || prima->tavola_ != tavola_ || prima->colore_ != colore_ || prima->testoSi_ != testoSi_ ||
         prima->testoNo_ != testoNo_;
}

// ---- workflow ----

namespace {

QPainterPath _foglia(const QRectF& r) {
  const double l = r.left();
  const double t = r.top();
  const double w = r.width();
  const double h = r.height();
  QPainterPath path;
  path.moveTo(l + 0.5 * w, t);
  path.cubicTo(l + 1.05 * w, t + 0.3 * h, l + 0.85 * w, t + 0.85 * h, l + 0.5 * w, t + h);
  path.cubicTo(l + 0.15 * w, t + 0.85 * h, l - 0.05 * w, t + 0.3 * h, l + 0.5 * w, t);
  path.closeSubpath();
  return path;
}

void _nervature(Canvas& canvas, const QRectF& r, const CanvasPaint& paint, int quante = 4) {
  const double x = r.center().x();
  canvas.drawLine({x, r.top() + 0.05 * r.height()}, {x, r.top() + 0.95 * r.height()}, paint);
  for (int i = 1; i <= quante; ++i) {
    const double b = static_cast<double>(i) / (quante + 1);
    const double y = r.top() + (0.6 * b + 0.15) * r.height();
    const double dx = 0.42 * r.width() * std::sin((0.7 * b + 0.25) * kPiMestiere);
    canvas.drawLine({x, y}, {x - dx, y - 0.1 * r.height()}, paint);
    canvas.drawLine({x, y}, {x + dx, y - 0.1 * r.height()}, paint);
  }
}

QRectF scatolaFoglia(const QRectF& pannello) {
  return ovaleIn(pannello.center(), 0.5 * pannello.width(), 0.72 * pannello.height());
}

}  // namespace

void StencilPainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  const double m = std::min(w, h);
  if (!(m > 0)) return;
  const CanvasPaint righello = orv::ui::_linea(kGrigio, 2);
  std::array<QRectF, 3> pannelli;
  for (int k = 0; k < 3; ++k) {
    const QRectF pannello(std::array<double, 3>{0.03, 0.365, 0.7}[static_cast<std::size_t>(k)] * w, 0.2 * h,
                          0.27 * w, 0.7 * h);
    pannelli[static_cast<std::size_t>(k)] = pannello;
    scriviTavola(canvas, etichettaDi(etichette_, static_cast<std::size_t>(k)).toUpper(),
                 {pannello.center().x(), 0.1 * h}, k == 1 ? colore_ : kGrigio, 0.065 * m);
  }

  const QRectF schizzo = pannelli[0];
  scheda(canvas, schizzo, 0.05 * m);
  const QRectF foglia = scatolaFoglia(schizzo);
  const CanvasPaint matita = orv::ui::_linea(argbWithAlpha(kScuro, 0.55), std::max(0.008 * m, 1.0));
  canvas.drawPath(_foglia(foglia), matita);
  canvas.drawPath(_foglia(foglia.translated(0.012 * m, -0.008 * m)), matita);
  canvas.drawPath(_foglia(foglia.translated(-0.008 * m, 0.012 * m)), matita);
  _nervature(canvas, foglia, matita);
  canvas.save();
  canvas.clipPath(_foglia(foglia));
  for (int j = 0; j < 9; ++j) {
    const double y = foglia.top() + (0.2 + 0.08 * j) * foglia.height();
    canvas.drawLine({foglia.center().x() + 0.08 * foglia.width(), y},
                    {foglia.right(), y - 0.12 * foglia.height()}, matita);
  }
  canvas.restore();

  const QRectF pulito = pannelli[1];
  scheda(canvas, pulito, 0.05 * m);
  const QRectF fogliaPulita = scatolaFoglia(pulito);
  const CanvasPaint linea = CanvasPaint::stroke(colore_, std::max(0.014 * m, 1.5), Qt::RoundCap);
  canvas.drawPath(_foglia(fogliaPulita), linea);
  _nervature(canvas, fogliaPulita, linea, 3);
  const double yr = 0.83 * h;
  const double da = pulito.left() + 0.15 * pulito.width();
  const double a = pulito.left() + 0.85 * pulito.width();
  canvas.drawLine({da, yr}, {a, yr}, righello);
  for (int t = 0; t <= 10; ++t) {
    const double x = da + (a - da) * t / 10;
    canvas.drawLine({x, yr}, {x, yr - (t % 5 == 0 ? 0.03 : 0.015) * m}, righello);
  }
  scriviTavola(canvas, QStringLiteral("1:1"), {pulito.center().x(), yr + 0.05 * m}, kGrigio, 0.05 * m);

  const QRectF pelle = pannelli[2];
  const QRectF arto(pelle.left() + 0.12 * pelle.width(), pelle.top(), 0.76 * pelle.width(), pelle.height());
  const std::uint32_t fondo = lerpArgb(kChiaro, colore_, 0.08);
  const QPainterPath capsula = rettangoloTondo(arto, 0.38 * pelle.width());
  canvas.drawPath(capsula, CanvasPaint::fill(fondo));
  canvas.drawPath(capsula, orv::ui::_linea(lerpArgb(fondo, kScuro, 0.25), 1.2));
  const QRectF fogliaPelle = scatolaFoglia(pelle);
  const QRectF ridotta =
      ovaleIn(fogliaPelle.center(), 0.85 * fogliaPelle.width(), 0.85 * fogliaPelle.height());
  const CanvasPaint stencil =
      CanvasPaint::stroke(argbWithAlpha(colore_, 0.85), std::max(0.011 * m, 1.2), Qt::RoundCap);
  canvas.drawPath(_foglia(ridotta), stencil);
  _nervature(canvas, ridotta, stencil, 3);

  for (int k = 0; k < 2; ++k) {
    const double x0 = pannelli[static_cast<std::size_t>(k)].right() + 0.012 * w;
    const double x1 = pannelli[static_cast<std::size_t>(k + 1)].left() - 0.012 * w;
    const double y = 0.55 * h;
    canvas.drawLine({x0, y}, {x1, y}, righello);
    canvas.drawLine({x1, y}, {x1 - 0.03 * m, y - 0.03 * m}, righello);
    canvas.drawLine({x1, y}, {x1 - 0.03 * m, y + 0.03 * m}, righello);
  }
}

void GuarigionePainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  const double m = std::min(w, h);
  if (!(m > 0)) return;
  const std::uint32_t base = lerpArgb(kChiaro, colore_, 0.07);
  const std::array<std::uint32_t, 4> fondi{lerpArgb(base, colore_, 0.38), lerpArgb(base, colore_, 0.16), base,
                                           base};
  const std::array<double, 4> pieni{0.75, 0.6, 0.55, 0.7};
  const std::array<double, 4> contorni{0.92, 0.92, 0.7 * 0.92, 0.85 * 0.92};
  for (int i = 0; i < 4; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const QRectF pannello((0.04 + 0.24 * i) * w, 0.2 * h, 0.2 * w, 0.56 * h);
    const QPainterPath forma = rettangoloTondo(pannello, 0.05 * m);
    canvas.drawPath(forma, CanvasPaint::fill(fondi[k]));
    canvas.drawPath(forma, orv::ui::_linea(kRiga, 1));
    // Centred over and under the panel on one line; a label wider than its panel and half
    // the gaps beside it shrinks instead of running into its neighbour.
    const OpzioniRiquadro etichetta{TextAlign::center, 800, 1, 1.2, 0};
    const double largo = 0.23 * w;
    scriviNelRiquadro(canvas, etichettaDi(etichette_, k).toUpper(),
                      QRectF(pannello.center().x() - largo / 2, 0.02 * h, largo, 0.16 * h),
                      i == 3 ? colore_ : kGrigio, 0.06 * m, etichetta);
    scriviNelRiquadro(canvas, etichettaDi(etichette_, k + 4).toUpper(),
                      QRectF(pannello.center().x() - largo / 2, 0.82 * h, largo, 0.1 * h),
                      argbWithAlpha(kScuro, 0.7), 0.048 * m, etichetta);

    const QPointF c = pannello.center();
    const double raggio = 0.3 * std::min(pannello.width(), pannello.height());
    std::vector<QPointF> punte;
    for (int j = 0; j < 10; ++j) {
      const double angolo = (j * 36.0 - 90) * kPiMestiere / 180;
      const double d = j % 2 == 0 ? raggio : 0.45 * raggio;
      punte.emplace_back(c.x() + d * std::cos(angolo), c.y() + d * std::sin(angolo));
    }
    const QPainterPath stella = _poligono(punte);
    canvas.drawPath(stella, CanvasPaint::fill(argbWithAlpha(colore_, pieni[k])));
    CanvasPaint contorno =
        CanvasPaint::stroke(argbWithAlpha(kScuro, contorni[k]), std::max(0.014 * m, 1.5), Qt::FlatCap);
    contorno.strokeJoin = Qt::RoundJoin;
    canvas.drawPath(stella, contorno);
    if (i == 0) {
      const QRectF pellicola(pannello.left() + 0.1 * pannello.width(),
                             pannello.top() + 0.1 * pannello.height(), 0.3 * pannello.width(),
                             0.5 * pannello.height());
      canvas.drawPath(rettangoloTondo(pellicola, 0.03 * m), CanvasPaint::fill(argbWithAlpha(kChiaro, 0.35)));
    } else if (i == 1) {
      const CanvasPaint crosta = CanvasPaint::fill(argbWithAlpha(lerpArgb(kScuro, colore_, 0.35), 0.55));
      for (int j = 0; j < 26; ++j) {
        const double d = ((7 * j % 10) * 0.075 + 0.2) * raggio;
        canvas.drawCircle({c.x() + d * std::cos(j * 2.399), c.y() + d * std::sin(j * 2.399)},
                          ((j % 3) * 0.004 + 0.006) * m, crosta);
      }
    } else if (i == 2) {
      canvas.save();
      canvas.clipPath(forma);
      canvas.drawRect(pannello, CanvasPaint::fill(argbWithAlpha(base, 0.5)));
      canvas.restore();
    }
  }
}

QRectF ConsensoPainter::rigaVoce(QSizeF size, int i, int n) {
  const QRectF foglio(QPointF(0.05 * size.width(), 0.16 * size.height()),
                      QPointF(0.45 * size.width(), 0.92 * size.height()));
  const double parte = 0.8 / std::max(n, 1);
  const double centro = foglio.top() + foglio.height() * ((i + 0.5) * parte + 0.12);
  return {foglio.left() + 0.2 * foglio.width(), centro - 0.45 * parte * foglio.height(),
          0.76 * foglio.width(), 0.9 * parte * foglio.height()};
}

QRectF ConsensoPainter::rigaStop(QSizeF size, int i, int n) {
  const QRectF colonna(QPointF(0.53 * size.width(), 0.16 * size.height()),
                       QPointF(0.95 * size.width(), 0.92 * size.height()));
  const double parte = 0.8 / std::max(n, 1);
  const double centro = colonna.top() + colonna.height() * ((i + 0.5) * parte + 0.12);
  return {colonna.left() + 0.18 * colonna.width(), centro - 0.45 * parte * colonna.height(),
          0.8 * colonna.width(), 0.9 * parte * colonna.height()};
}

double ConsensoPainter::grandezzaComune(QSizeF size) const {
  const double massima = 0.058 * std::min(size.width(), size.height());
  double comune = massima;
  const int nv = static_cast<int>(voci_.size());
  const int ns = static_cast<int>(stop_.size());
  for (int i = 0; i < nv; ++i)
    comune = std::min(comune, grandezzaNelRiquadro(voci_[static_cast<std::size_t>(i)], rigaVoce(size, i, nv),
                                                   massima, 700));
  for (int i = 0; i < ns; ++i)
    comune = std::min(comune, grandezzaNelRiquadro(stop_[static_cast<std::size_t>(i)], rigaStop(size, i, ns),
                                                   massima, 600));
  return comune;
}

void ConsensoPainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  const double m = std::min(w, h);
  if (!(m > 0)) return;
  const QRectF foglio(QPointF(0.05 * w, 0.16 * h), QPointF(0.45 * w, 0.92 * h));
  const QRectF colonna(QPointF(0.53 * w, 0.16 * h), QPointF(0.95 * w, 0.92 * h));
  scheda(canvas, foglio, 0.03 * m);
  OpzioniRiquadro titolo;
  titolo.allinea = TextAlign::center;
  titolo.peso = 800;
  titolo.spaziatura = 1.2;
  titolo.righe = 1;
  scriviNelRiquadro(canvas, titoloFoglio_.toUpper(),
                    QRectF(QPointF(0.05 * w, 0.01 * h), QPointF(0.45 * w, 0.145 * h)), colore_, 0.065 * m,
                    titolo);
  scriviNelRiquadro(canvas, titoloStop_.toUpper(),
                    QRectF(QPointF(0.53 * w, 0.01 * h), QPointF(0.95 * w, 0.145 * h)), kGrigio, 0.065 * m,
                    titolo);
  const double comune = grandezzaComune(size);
  const int nv = static_cast<int>(voci_.size());
  const double s = 0.05 * m;
  for (int i = 0; i < nv; ++i) {
    const QRectF riga = rigaVoce(size, i, nv);
    const QRectF casella = ovaleIn({foglio.left() + 0.1 * foglio.width(), riga.center().y()}, s, s);
    canvas.drawPath(rettangoloTondo(casella, 0.2 * s), CanvasPaint::stroke(colore_, 1.2, Qt::FlatCap));
    canvas.drawPath(spezzataTavola({{casella.left() + 0.22 * s, casella.center().y()},
                                    {casella.left() + 0.45 * s, casella.bottom() - 0.25 * s},
                                    {casella.right() - 0.18 * s, casella.top() + 0.25 * s}}),
                    CanvasPaint::stroke(colore_, std::max(0.012 * m, 1.5), Qt::RoundCap));
    OpzioniRiquadro voce;
    voce.peso = 700;
    scriviNelRiquadro(canvas, voci_[static_cast<std::size_t>(i)], riga, kScuro, comune, voce);
  }
  canvas.drawLine({foglio.left() + 0.2 * foglio.width(), foglio.bottom() - 0.06 * foglio.height()},
                  {foglio.right() - 0.08 * foglio.width(), foglio.bottom() - 0.06 * foglio.height()},
                  CanvasPaint::stroke(argbWithAlpha(kScuro, 0.4), 1, Qt::FlatCap));
  const int ns = static_cast<int>(stop_.size());
  const CanvasPaint croce =
      CanvasPaint::stroke(argbWithAlpha(kScuro, 0.8), std::max(0.012 * m, 1.5), Qt::RoundCap);
  for (int i = 0; i < ns; ++i) {
    const QRectF riga = rigaStop(size, i, ns);
    const QPointF c(colonna.left() + 0.08 * colonna.width(), riga.center().y());
    canvas.drawCircle(c, 0.028 * m, CanvasPaint::fill(argbWithAlpha(kScuro, 0.1)));
    const double d = 0.02 * m;
    canvas.drawLine(c - QPointF(d, d), c + QPointF(d, d), croce);
    canvas.drawLine(c + QPointF(-d, d), c + QPointF(d, -d), croce);
    OpzioniRiquadro voce;
    voce.peso = 600;
    scriviNelRiquadro(canvas, stop_[static_cast<std::size_t>(i)], riga, argbWithAlpha(kScuro, 0.85), comune,
                      voce);
  }
}

bool ConsensoPainter::ridipingi(const PittoreTavola& vecchio) const {
  const auto* prima = dynamic_cast<const ConsensoPainter*>(&vecchio);
  return !prima || prima->colore_ != colore_ || prima->titoloFoglio_ != titoloFoglio_ ||
         prima->titoloStop_ != titoloStop_ || prima->voci_ != voci_ || prima->stop_ != stop_;
}

// ---- trade ----

namespace {

std::uint32_t tinta(std::uint32_t colore) {
  return lerpArgb(kChiaro, colore, 0.09);
}

const std::uint32_t kScuro90Mestiere = argbWithAlpha(kScuro, 0.9);

void _pezzo(Canvas& canvas, const QRectF& r, std::uint32_t colore, double giro = 0) {
  const double a = 0.26 * std::min(r.width(), r.height());
  canvas.save();
  canvas.translate(r.center().x(), r.center().y());
  canvas.rotate(giro);
  CanvasPaint tratto = CanvasPaint::stroke(colore, std::max(0.12 * a, 1.2), Qt::FlatCap);
  tratto.strokeJoin = Qt::RoundJoin;
  canvas.drawPath(_poligono({{0, -a}, {0.7 * a, 0}, {0, a}, {-0.7 * a, 0}}), tratto);
  canvas.drawCircle({0, 0}, 0.28 * a, CanvasPaint::fill(colore));
  canvas.drawLine({0, -0.55 * a}, {0, 0.55 * a}, tratto);
  canvas.restore();
}

void _spunta(Canvas& canvas, QPointF c, double s) {
  canvas.drawPath(
      spezzataTavola(
          {{c.x() - 0.9 * s, c.y()}, {c.x() - 0.2 * s, c.y() + 0.7 * s}, {c.x() + s, c.y() - 0.8 * s}}),
      orv::ui::_linea(kChiaro, std::max(0.3 * s, 1.5)));
}

void _moneta(Canvas& canvas, QPointF c, std::uint32_t colore, double r) {
  canvas.drawCircle(c, r, CanvasPaint::fill(kChiaro));
  canvas.drawCircle(c, 0.7 * r, CanvasPaint::fill(colore));
  canvas.drawCircle(c, 0.35 * r, CanvasPaint::stroke(kChiaro, std::max(0.2 * r, 1.0), Qt::FlatCap));
}

void _orologio(Canvas& canvas, QPointF c, double r) {
  const CanvasPaint paint = CanvasPaint::stroke(kScuro, std::max(0.2 * r, 1.2), Qt::RoundCap);
  canvas.drawCircle(c, r, paint);
  canvas.drawLine(c, c + QPointF(0, -0.6 * r), paint);
  canvas.drawLine(c, c + QPointF(0.5 * r, 0.2 * r), paint);
}

TextStyle stileScritta(double grandezza) {
  TextStyle stile;
  stile.color = kScuro;
  stile.fontSize = grandezza;
  stile.fontWeight = 600;
  return stile;
}

void _scrivi(Canvas& canvas, const QString& testo, QPointF alto, double grandezza, double larghezza) {
  if (!(grandezza > 0)) return;
  const TextStyle stile = stileScritta(grandezza);
  double y = alto.y();
  for (const QString& riga : righeScritte(testo, grandezza, larghezza)) {
    const TextParagraph paragrafo(riga, stile, TextAlign::left, std::nullopt);
    paragrafo.paint(canvas, {alto.x(), y});
    y += paragrafo.height();
  }
}

void _siNo(Canvas& canvas, QSizeF size, std::uint32_t colore, const std::vector<QString>& etichette) {
  const double m = std::min(size.width(), size.height());
  scriviTavola(canvas, etichettaDi(etichette, 0), {0.25 * size.width(), 0.1 * size.height()}, colore,
               0.07 * m);
  scriviTavola(canvas, etichettaDi(etichette, 1), {0.75 * size.width(), 0.1 * size.height()}, kGrigio,
               0.07 * m);
}

void _divisore(Canvas& canvas, QSizeF size) {
  canvas.drawLine({size.width() / 2, 0.12 * size.height()}, {size.width() / 2, 0.9 * size.height()},
                  orv::ui::_linea(kRiga, 1.5));
}

}  // namespace

QStringList righeScritte(const QString& testo, double grandezza, double larghezza) {
  if (!(grandezza > 0) || testo.isEmpty()) return {};
  return dueRighe(testo, stileScritta(grandezza).font(), larghezza);
}

void PortfolioPainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  const double m = std::min(w, h);
  if (!(m > 0)) return;
  _siNo(canvas, size, colore_, etichette_);
  _divisore(canvas, size);
  const double cw = 0.19 * w;
  const double ch = 0.33 * h;
  const std::uint32_t fondo = tinta(colore_);
  const CanvasPaint bordo = CanvasPaint::stroke(kRiga, 0, Qt::FlatCap);
  const auto carta = [&](double x0, int i) {
    return QRectF(x0 + (i % 2) * (cw + 0.025 * w), 0.2 * h + (i / 2) * 0.38 * h, cw, ch);
  };
  for (int i = 0; i < 4; ++i) {
    const QRectF r = carta(0.04 * w, i);
    const QPainterPath forma = rettangoloTondo(r, 0.03 * m);
    canvas.drawPath(forma, CanvasPaint::fill(fondo));
    canvas.drawPath(forma, bordo);
    _pezzo(canvas, r, kScuro90Mestiere);
  }
  for (int i = 0; i < 4; ++i) {
    const QRectF r = carta(0.54 * w, i);
    const QPainterPath forma = rettangoloTondo(r, 0.03 * m);
    if (i == 0) {
      canvas.drawPath(forma, CanvasPaint::fill(fondo));
      _pezzo(canvas, r, argbWithAlpha(kScuro, 0.45));
      canvas.save();
      canvas.clipPath(forma);
      CanvasPaint riflesso = CanvasPaint::fill(argbWithAlpha(kChiaro, 0.85));
      riflesso.maskBlurSigma = 0.12 * cw;
      canvas.drawCircle(r.center() - QPointF(0.1 * cw, 0.1 * ch), 0.32 * cw, riflesso);
      canvas.restore();
      canvas.drawPath(forma, bordo);
    } else if (i == 1) {
      canvas.drawPath(forma, CanvasPaint::fill(lerpArgb(fondo, colore_, 0.42)));
      _pezzo(canvas, r, kScuro90Mestiere);
      canvas.drawPath(rettangoloTondo(ovaleIn(r.center(), 0.62 * cw, 0.62 * ch), 0.04 * m),
                      CanvasPaint::fill(argbWithAlpha(kChiaro, 0.22)));
      canvas.drawPath(forma, bordo);
    } else if (i == 2) {
      canvas.drawPath(forma, CanvasPaint::fill(lerpArgb(fondo, kGrigio, 0.35)));
      _pezzo(canvas, r, lerpArgb(kScuro90Mestiere, colore_, 0.5));
      canvas.save();
      canvas.clipPath(forma);
      const double raggio = std::min(cw, ch) / 2;
      canvas.drawRect(r, conGradiente(CanvasGradient::Kind::radial, r.center(), r.center(), raggio,
                                      {{0.0, argbWithAlpha(kScuro, 0)},
                                       {0.45, argbWithAlpha(kScuro, 0)},
                                       {1.0, argbWithAlpha(kScuro, 0.55)}}));
      canvas.restore();
      canvas.drawPath(forma, bordo);
    } else {
      canvas.save();
      canvas.translate(r.center().x(), r.center().y());
      canvas.rotate(0.2);
      const QRectF girata = ovaleIn({0, 0}, cw, ch);
      const QPainterPath storta = rettangoloTondo(girata, 0.03 * m);
      canvas.drawPath(storta, CanvasPaint::fill(fondo));
      canvas.drawPath(storta, bordo);
      _pezzo(canvas, girata.translated(0.3 * cw, 0.25 * ch), kScuro90Mestiere);
      canvas.restore();
    }
  }
}

void SocialPainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  const double m = std::min(w, h);
  if (!(m > 0)) return;
  _siNo(canvas, size, colore_, etichette_);
  const double alto = 0.74 * h;
  const double largo = std::min(0.3 * w, 0.62 * alto);
  const std::uint32_t fondo = tinta(colore_);
  const auto telefono = [&](double x, bool buono) {
    const QRectF corpo = ovaleIn({x, 0.56 * h}, largo, alto);
    const QPainterPath forma = rettangoloTondo(corpo, 0.06 * m);
    canvas.drawPath(forma, CanvasPaint::fill(kChiaro));
    canvas.drawPath(forma, CanvasPaint::stroke(kGrigio, 2, Qt::FlatCap));
    const double l = corpo.left();
    const double t = corpo.top();
    canvas.drawCircle({l + 0.16 * largo, t + 0.11 * alto}, 0.08 * largo,
                      CanvasPaint::fill(buono ? colore_ : kGrigio));
    canvas.drawPath(rettangoloTondo(QRectF(l + 0.3 * largo, t + 0.08 * alto, 0.5 * largo, 0.025 * alto), 2),
                    CanvasPaint::fill(kRiga));
    canvas.drawPath(rettangoloTondo(QRectF(l + 0.3 * largo, t + 0.125 * alto, 0.35 * largo, 0.025 * alto), 2),
                    CanvasPaint::fill(kRiga));
    const double c = 0.3 * largo;
    for (int i = 0; i < 9; ++i) {
      const int colonna = i % 3;
      const QRectF post(l + 0.04 * largo + colonna * 0.32 * largo, t + 0.2 * alto + (i / 3) * 0.32 * largo, c,
                        c);
      if (buono) {
        canvas.drawRect(post, CanvasPaint::fill(fondo));
        if (i == 4) {
          canvas.drawRect(post, CanvasPaint::fill(lerpArgb(fondo, kScuro, 0.5)));
          const QPointF u = post.center();
          canvas.drawPath(_poligono({u + QPointF(-0.14 * c, -0.18 * c), u + QPointF(0.2 * c, 0),
                                     u + QPointF(-0.14 * c, 0.18 * c)}),
                          CanvasPaint::fill(kChiaro));
        } else {
          _pezzo(canvas, post, kScuro90Mestiere, (colonna - 1) * 0.08);
        }
        continue;
      }
      switch (i % 4) {
        case 0:
          canvas.drawRect(post, CanvasPaint::fill(lerpArgb(fondo, colore_, 0.45)));
          _pezzo(canvas, post, kScuro90Mestiere);
          break;
        case 1:
          canvas.drawRect(post, CanvasPaint::fill(kScuro));
          for (int j = 0; j < 3; ++j) {
            canvas.drawRect(
                QRectF(post.left() + 0.12 * c, post.top() + (0.2 + 0.25 * j) * c,
                       std::array<double, 3>{0.76, 0.56, 0.76}[static_cast<std::size_t>(j)] * c, 0.12 * c),
                CanvasPaint::fill(kChiaro));
          }
          break;
        case 2: {
          canvas.drawRect(post, CanvasPaint::fill(fondo));
          _pezzo(canvas, post, argbWithAlpha(kScuro, 0.4));
          canvas.save();
          canvas.clipRect(post);
          CanvasPaint nebbia = CanvasPaint::fill(argbWithAlpha(kChiaro, 0.9));
          nebbia.maskBlurSigma = 0.15 * c;
          canvas.drawCircle(post.center(), 0.4 * c, nebbia);
          canvas.restore();
          break;
        }
        default:
          canvas.drawRect(post, CanvasPaint::fill(lerpArgb(fondo, kGrigio, 0.45)));
          _pezzo(canvas, post, lerpArgb(kScuro90Mestiere, colore_, 0.6), 0.5);
          break;
      }
    }
  };
  telefono(0.25 * w, true);
  telefono(0.75 * w, false);
  _divisore(canvas, size);
}

std::array<QRectF, 6> PrezziPainter::voci(QSizeF size) {
  constexpr std::array<double, 6> kParti{0.12, 0.16, 0.14, 0.18, 0.28, 0.12};
  const double lunga = 0.9 * size.width();
  std::array<QRectF, 6> fuori;
  double x = 0.05 * size.width();
  for (std::size_t j = 0; j < 6; ++j) {
    const double fine = j == 5 ? 0.95 * size.width() : x + kParti[j] * lunga;
    fuori[j] = QRectF(QPointF(x, 0.2 * size.height()), QPointF(fine, 0.4 * size.height()));
    x = fine;
  }
  return fuori;
}

QRectF PrezziPainter::riquadroVoce(QSizeF size, int j) {
  const std::array<QRectF, 6> tutte = voci(size);
  const double w = size.width();
  const double h = size.height();
  const double m = std::min(w, h);
  const double da = j == 0 ? 0.05 * w : tutte[static_cast<std::size_t>(j - 1)].center().x();
  const double a = j == 5 ? 0.95 * w : tutte[static_cast<std::size_t>(j + 1)].center().x();
  const double mezzo = 0.55 * h;
  const double su = j % 2 == 0 ? 0.4 * h + 0.04 * m : mezzo;
  const double giu = j % 2 == 0 ? mezzo - 0.02 * m : 0.7 * h - 0.03 * m;
  return QRectF(QPointF(da + 0.02 * w, su), QPointF(a - 0.02 * w, giu));
}

double PrezziPainter::grandezzaComune(QSizeF size) const {
  const double massima = 0.05 * std::min(size.width(), size.height());
  double comune = massima;
  for (std::size_t j = 0; j < std::min<std::size_t>(6, voci_.size()); ++j)
    comune = std::min(comune,
                      grandezzaNelRiquadro(voci_[j], riquadroVoce(size, static_cast<int>(j)), massima, 600));
  return comune;
}

void PrezziPainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  const double m = std::min(w, h);
  if (!(m > 0)) return;
  const std::array<QRectF, 6> tutte = voci(size);
  const double comune = grandezzaComune(size);
  for (std::size_t j = 0; j < 6; ++j) {
    const QRectF r = tutte[j];
    canvas.drawRect(r, CanvasPaint::fill(j == 4 ? colore_
                                                : argbWithAlpha(lerpArgb(kGrigio, kScuro, 0.15 + 0.5 * j / 5),
                                                                0.75 + 0.05 * j)));
    canvas.drawLine(r.topRight(), r.bottomRight(), CanvasPaint::stroke(kCarta, 2, Qt::FlatCap));
    OpzioniRiquadro opzioni;
    opzioni.allinea = TextAlign::center;
    opzioni.peso = 600;
    opzioni.verticale = -1;
    const QRectF scritto =
        scriviNelRiquadro(canvas, etichettaDi(voci_, j), riquadroVoce(size, static_cast<int>(j)),
                          j == 4 ? colore_ : kScuro, comune, opzioni);
    canvas.drawLine({r.center().x(), 0.4 * h}, {r.center().x(), scritto.top() - 0.015 * m},
                    CanvasPaint::stroke(kRiga, 1, Qt::FlatCap));
  }
  canvas.drawPath(rettangoloTondo(QRectF(QPointF(0.05 * w, 0.2 * h), QPointF(0.95 * w, 0.4 * h)), 0.02 * m),
                  CanvasPaint::stroke(argbWithAlpha(kScuro, 0.5), 0, Qt::FlatCap));
  const QRectF sotto(QPointF(0.05 * w, 0.7 * h), QPointF(0.95 * w, 0.86 * h));
  canvas.drawPath(rettangoloTondo(sotto, 0.02 * m), CanvasPaint::fill(kChiaro));
  const QRectF acconto(sotto.topLeft(), QPointF(0.32 * w, sotto.bottom()));
  const double rr = 0.02 * m;
  QPainterPath sinistra;
  sinistra.moveTo(acconto.right(), acconto.top());
  sinistra.lineTo(acconto.left() + rr, acconto.top());
  sinistra.quadTo(acconto.topLeft(), {acconto.left(), acconto.top() + rr});
  sinistra.lineTo(acconto.left(), acconto.bottom() - rr);
  sinistra.quadTo(acconto.bottomLeft(), {acconto.left() + rr, acconto.bottom()});
  sinistra.lineTo(acconto.bottomRight());
  sinistra.closeSubpath();
  canvas.drawPath(sinistra, CanvasPaint::fill(colore_));
  canvas.drawPath(rettangoloTondo(sotto, 0.02 * m), CanvasPaint::stroke(kRiga, 0, Qt::FlatCap));
  const double d = 0.015 * m;
  OpzioniRiquadro centro;
  centro.allinea = TextAlign::center;
  scriviNelRiquadro(canvas, testoAcconto_, acconto.adjusted(d, d, -d, -d), kChiaro, 0.05 * m, centro);
  centro.peso = 600;
  scriviNelRiquadro(canvas, testoSaldo_,
                    QRectF(QPointF(0.32 * w, sotto.top()), sotto.bottomRight()).adjusted(d, d, -d, -d),
                    kScuro, 0.05 * m, centro);
  for (const double x : {0.95 * w, 0.05 * w})
    canvas.drawLine({x, 0.4 * h + 0.02 * m}, {x, 0.7 * h - 0.02 * m}, orv::ui::_linea(kGrigio, 1.5));
}

bool PrezziPainter::ridipingi(const PittoreTavola& vecchio) const {
  const auto* prima = dynamic_cast<const PrezziPainter*>(&vecchio);
  return !prima || prima->colore_ != colore_ || prima->voci_ != voci_ ||
         prima->testoAcconto_ != testoAcconto_ || prima->testoSaldo_ != testoSaldo_;
}

namespace {

// A segment cut into `parti` equal parts, the odd ones drawn.
void tratteggio(Canvas& canvas, QPointF da, QPointF a, int parti, const CanvasPaint& paint) {
  for (int i = 0; i < parti; i += 2)
    canvas.drawLine(da + (a - da) * (double(i) / parti), da + (a - da) * (double(i + 1) / parti), paint);
}

void croceGrigia(Canvas& canvas, QPointF c, double d) {
  const CanvasPaint paint = CanvasPaint::stroke(kGrigio, 2, Qt::RoundCap);
  canvas.drawLine(c - QPointF(d, d), c + QPointF(d, d), paint);
  canvas.drawLine(c + QPointF(-d, d), c + QPointF(d, -d), paint);
}

}  // namespace

void AgendaPainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  const double m = std::min(w, h);
  if (!(m > 0)) return;
  const QStringList giorni = giorni_.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const int n = std::max<int>(1, static_cast<int>(giorni.size()));
  const double x0 = 0.05 * w;
  const double c = 0.9 * w / n;
  const double g = 0.42 * h;
  const double cima = 0.2 * h;
  const CanvasPaint riga = CanvasPaint::stroke(kRiga, 1, Qt::FlatCap);
  for (int i = 0; i <= n; ++i) canvas.drawLine({x0 + i * c, cima}, {x0 + i * c, cima + g}, riga);
  canvas.drawLine({x0, cima}, {0.95 * w, cima}, riga);
  canvas.drawLine({x0, cima + g}, {0.95 * w, cima + g}, riga);
  for (int i = 0; i < static_cast<int>(giorni.size()); ++i)
    scriviTavola(canvas, giorni[i], {x0 + (i + 0.5) * c, 0.12 * h}, kGrigio, 0.06 * m);
  const auto carta = [&](int k, double su, double alto) {
    return QRectF(x0 + k * c + 0.12 * c, su, 0.76 * c, alto);
  };
  const QRectF piena0 = carta(0, cima + 0.15 * g, 0.55 * g);
  const auto pagata = [&](const QRectF& r) {
    canvas.drawPath(rettangoloTondo(r, 0.015 * m), CanvasPaint::fill(colore_));
    _spunta(canvas, {r.center().x(), r.top() + 0.3 * r.height()}, 0.045 * m);
    _moneta(canvas, {r.center().x(), r.bottom() - 0.25 * r.height()}, colore_, 0.035 * m);
  };
  pagata(piena0);
  const QRectF corta = carta(1, cima + 0.15 * g, 0.15 * g);
  canvas.drawPath(rettangoloTondo(corta, 0.03 * m), CanvasPaint::fill(kChiaro));
  canvas.drawPath(rettangoloTondo(corta, 0.03 * m), CanvasPaint::stroke(colore_, 1.5, Qt::FlatCap));
  for (const auto& [su, largo] : {std::pair{0.3, 0.7}, std::pair{0.6, 0.45}})
    canvas.drawRect(QRectF(corta.left() + 0.15 * corta.width(), corta.top() + su * corta.height(),
                           largo * corta.width(), 0.12 * corta.height()),
                    CanvasPaint::fill(colore_));
  const QRectF spostata = carta(3, cima + 0.4 * g, 0.5 * g);
  pagata(spostata);
  tratteggio(canvas, {corta.right(), corta.center().y()}, {spostata.center().x(), spostata.top()}, 9,
             CanvasPaint::stroke(argbWithAlpha(colore_, 0.7), 1.5, Qt::FlatCap));
  const QRectF annullata = carta(2, cima + 0.15 * g, 0.55 * g);
  const CanvasPaint grigio = CanvasPaint::stroke(kGrigio, 1.2, Qt::FlatCap);
  tratteggio(canvas, annullata.topLeft(), annullata.bottomLeft(), 10, grigio);
  tratteggio(canvas, annullata.topRight(), annullata.bottomRight(), 10, grigio);
  tratteggio(canvas, annullata.topLeft(), annullata.topRight(), 6, grigio);
  tratteggio(canvas, annullata.bottomLeft(), annullata.bottomRight(), 6, grigio);
  croceGrigia(canvas, annullata.center(), 0.03 * m);
  const QRectF bloccata = carta(4, cima + 0.15 * g, 0.55 * g);
  canvas.drawPath(rettangoloTondo(bloccata, 0.015 * m), CanvasPaint::fill(argbWithAlpha(colore_, 0.18)));
  canvas.drawPath(rettangoloTondo(QRectF(QPointF(bloccata.left(), cima + 0.37 * g),
                                         QPointF(bloccata.right(), cima + 0.7 * g)),
                                  0.015 * m),
                  CanvasPaint::fill(colore_));
  _orologio(canvas, {bloccata.center().x(), bloccata.top() + 0.2 * bloccata.height()}, 0.035 * m);

  for (std::size_t i = 0; i < std::min<std::size_t>(4, legenda_.size()); ++i) {
    const double x = 0.05 * w + (i % 2) * 0.45 * w;
    const double y = 0.7 * h + (i / 2) * 0.14 * h;
    const QPointF icona(x + 0.03 * m, y + 0.027 * m);
    if (i == 0) {
      canvas.drawCircle(icona, 0.028 * m, CanvasPaint::fill(colore_));
      _spunta(canvas, icona, 0.03 * m);
    } else if (i == 1) {
      canvas.drawPath(rettangoloTondo(ovaleIn(icona, 0.06 * m, 0.045 * m), 0.015 * m),
                      CanvasPaint::stroke(colore_, 1.5, Qt::FlatCap));
    } else if (i == 2) {
      croceGrigia(canvas, icona, 0.02 * m);
    } else {
      _orologio(canvas, icona, 0.028 * m);
    }
    _scrivi(canvas, legenda_[i], {x + 0.08 * m, y}, 0.045 * m, 0.45 * w - 0.1 * m);
  }
}

bool AgendaPainter::ridipingi(const PittoreTavola& vecchio) const {
  const auto* prima = dynamic_cast<const AgendaPainter*>(&vecchio);
  return !prima || prima->colore_ != colore_ || prima->giorni_ != giorni_ || prima->legenda_ != legenda_;
}

}  // namespace orv::ui

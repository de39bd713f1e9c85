#include "orv_canvas_ui/src/features/design/workspace/scuola/macchine/scuola_tavole_macchine.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_kit.h"
#include "orv_design_core/src/surface/canvas.h"
#include "orv_design_core/src/text/text_paragraph.h"
#include "platform/src/animation_controller.h"

namespace orv::ui {

FaseMacchina::FaseMacchina(std::shared_ptr<ValueNotifier<double>> fissa)
    : avvisa_(fissa), leggi_([fissa] { return fissa ? fissa->value() : 0.0; }) {}

FaseMacchina::FaseMacchina(std::shared_ptr<AnimationController> animazione)
    : avvisa_(animazione), leggi_([animazione] { return animazione ? animazione->value() : 0.0; }) {}

QPointF pernoRotativa(double fase) {
  const double a = 2 * std::numbers::pi * fase;
  return {0.53 + std::sin(a) * 0.035 * 9 / 16, 0.28 - std::cos(a) * 0.035};
}

double cimaBarraRotativa(double fase) {
  const QPointF perno = pernoRotativa(fase);
  const double a = (perno.x() - 0.53) * 16 / 9;
  return perno.y() + std::sqrt(std::max(0.0, 0.04 - a * a));
}

namespace {

constexpr double kPiMacchine = std::numbers::pi;

template <typename Pezzo>
int posPezzo(Pezzo pezzo) {
  return static_cast<int>(pezzo);
}

// The drawing kit of one paint: drawing fractions to pixels, and the paints of a part as
// the selection and the wrong mark colour it (the selection wins).
class _Disegno {
 public:
  _Disegno(Canvas& canvas, QSizeF size, std::uint32_t colore, std::optional<int> scelto,
           std::optional<int> sbagliato)
      : canvas(canvas),
        W(size.width()),
        H(size.height()),
        colore(colore),
        scelto(scelto),
        sbagliato(sbagliato) {}

  QPointF p(double x, double y) const { return {x * W, y * H}; }
  QRectF r(double sinistra, double alto, double destra, double basso) const {
    return QRectF(p(sinistra, alto), p(destra, basso));
  }
  bool acceso(int pezzo) const { return scelto && *scelto == pezzo; }
  bool errato(int pezzo) const { return !acceso(pezzo) && sbagliato && *sbagliato == pezzo; }

  CanvasPaint bordo(int pezzo, double spessore = 1) const {
    const std::uint32_t tinta = acceso(pezzo) ? colore : errato(pezzo) ? valore(1.0) : valore(0.82);
    return _linea(tinta, 0.0045 * H * spessore * (acceso(pezzo) ? 1.5 : 1.0));
  }

  CanvasPaint metallo(int pezzo, const QRectF& riquadro, double t, bool lungo = true) const {
    if (acceso(pezzo)) return CanvasPaint::fill(argbWithAlpha(colore, 0.55));
    if (errato(pezzo)) return CanvasPaint::fill(valore(0.45));
    CanvasPaint paint = CanvasPaint::fill(valore(t));
    CanvasGradient sfumatura;
    sfumatura.kind = CanvasGradient::Kind::linear;
    if (lungo) {
      sfumatura.p0 = {riquadro.center().x(), riquadro.top()};
      sfumatura.p1 = {riquadro.center().x(), riquadro.bottom()};
    } else {
      sfumatura.p0 = {riquadro.left(), riquadro.center().y()};
      sfumatura.p1 = {riquadro.right(), riquadro.center().y()};
    }
    sfumatura.stops = {{0.0, valore(0.1 + t)}, {0.42, valore(0.4 * t)}, {1.0, valore(t + 0.22)}};
    paint.gradient = sfumatura;
    return paint;
  }

  void blocco(int pezzo, const QRectF& riquadro, double k, bool lungo = true, double tono = 0.16) const {
    const QPainterPath forma = rettangoloTondo(riquadro, k * H);
    canvas.drawPath(forma, metallo(pezzo, riquadro, tono, lungo));
    canvas.drawPath(forma, bordo(pezzo));
  }

  void tracciato(int pezzo, const QPainterPath& forma, double t) const {
    canvas.drawPath(forma, metallo(pezzo, forma.boundingRect(), t));
    canvas.drawPath(forma, bordo(pezzo));
  }

  void lama(int pezzo, const QPainterPath& forma, double larghezza) const {
    const std::uint32_t tinta = acceso(pezzo) ? colore : errato(pezzo) ? valore(0.45) : valore(0.82);
    canvas.drawPath(forma, _linea(tinta, larghezza * H));
  }

  void zigrinatura(const QRectF& riquadro, bool orizzontale = false) const {
    const CanvasPaint segno = _linea(valore(0.5), 0.003 * H);
    const double passo = 0.018 * H;
    if (passo <= 0) return;
    if (orizzontale) {
      for (double x = riquadro.left() + 0.015 * H; x < riquadro.right(); x += passo)
        canvas.drawLine({x, riquadro.top() + 0.01 * H}, {x, riquadro.bottom() - 0.01 * H}, segno);
    } else {
      for (double y = riquadro.top() + 0.015 * H; y < riquadro.bottom(); y += passo)
        canvas.drawLine({riquadro.left() + 0.008 * H, y}, {riquadro.right() - 0.008 * H, y}, segno);
    }
  }

  void vite(QPointF centro, double k) const {
    canvas.drawCircle(centro, k * H, CanvasPaint::fill(valore(0.3)));
    canvas.drawCircle(centro, k * H, _linea(valore(0.85), 0.003 * H));
    canvas.drawLine(centro - QPointF(0.7 * k * H, 0), centro + QPointF(0.7 * k * H, 0),
                    _linea(valore(0.85), 0.003 * H));
  }

  void disco(QPointF centro, double raggio, std::uint32_t tinta) const {
    canvas.drawCircle(centro, raggio * H, CanvasPaint::fill(tinta));
  }

  void tratto(QPointF da, QPointF a, std::uint32_t tinta, double larghezza) const {
    canvas.drawLine(da, a, _linea(tinta, larghezza * H));
  }

  void quota(QPointF da, QPointF a, const QString& etichetta) const {
    const CanvasPaint linea = _linea(colore, 0.004 * H);
    canvas.drawLine(da, a, linea);
    const QPointF d = a - da;
    const double lunghezza = std::hypot(d.x(), d.y());
    if (lunghezza > 0) {
      const QPointF u = d / lunghezza;
      const QPointF n(-u.y(), u.x());
      for (const auto& [punta, verso] : {std::pair{da, u}, std::pair{a, -u}}) {
        canvas.drawLine(punta, punta + verso * 0.018 * H + n * 0.012 * H, linea);
        canvas.drawLine(punta, punta + verso * 0.018 * H - n * 0.012 * H, linea);
      }
    }
    if (etichetta.isEmpty()) return;
    TextStyle stile;
    stile.color = colore;
    stile.fontSize = 0.036 * H;
    stile.fontWeight = 800;
    const TextParagraph testo(etichetta, stile, TextAlign::left, std::nullopt);
    const QPointF mezzo = (da + a) / 2;
    testo.paint(canvas, {mezzo.x() - 0.02 * H - testo.width(), mezzo.y() - testo.height() / 2});
  }

  Canvas& canvas;
  double W;
  double H;
  std::uint32_t colore;
  std::optional<int> scelto;
  std::optional<int> sbagliato;
};

QPainterPath spezzataMacchina(std::initializer_list<QPointF> punti) {
  QPainterPath path;
  bool primo = true;
  for (const QPointF& punto : punti) {
    if (primo)
      path.moveTo(punto);
    else
      path.lineTo(punto);
    primo = false;
  }
  return path;
}

void _bobine(const _Disegno& k, double fase) {
  const double d = discesaBobine(fase);
  const bool chiuso = contattoChiuso(fase);
  const double o = 0.045 * d;
  const auto p = [&](double x, double y) { return k.p(x, y); };

  if (chiuso) {
    k.canvas.drawPath(spezzataMacchina({p(0.14, 0.40), p(0.26, 0.40), p(0.26, 0.58), p(0.49, 0.58),
                                        p(0.49, 0.40), p(0.522, 0.12), p(0.47, 0.12)}),
                      _linea(argbWithAlpha(k.colore, 0.35), 0.02 * k.H));
  }

  const int telaio = posPezzo(PezzoBobine::telaio);
  QPainterPath struttura;
  struttura.setFillRule(Qt::WindingFill);
  struttura.addPath(rettangoloTondo(k.r(0.18, 0.12, 0.25, 0.64), 0.012 * k.H));
  struttura.addPath(rettangoloTondo(k.r(0.18, 0.56, 0.6, 0.64), 0.012 * k.H));
  struttura.addPath(rettangoloTondo(k.r(0.5, 0.06, 0.545, 0.56), 0.008 * k.H));
  struttura.addPath(rettangoloTondo(k.r(0.44, 0.06, 0.545, 0.105), 0.008 * k.H));
  k.tracciato(telaio, struttura, 0.2);
  k.blocco(telaio, k.r(0.452, 0.055, 0.488, 0.11), 0.006, true, 0.7);

  const int bobine = posPezzo(PezzoBobine::bobine);
  const std::uint32_t avvolte = k.acceso(bobine) ? k.colore
                                : chiuso         ? argbWithAlpha(k.colore, 0.85)
                                                 : valore(0.55);
  for (const double x0 : {0.285, 0.375}) {
    k.blocco(bobine, k.r(x0 + 0.006, 0.315, x0 + 0.074, 0.545), 0.006, false, 0.28);
    for (int i = 0;; ++i) {
      const double y = 0.325 + 0.013 * i;
      if (y >= 0.54) break;
      k.tratto(p(x0 + 0.008, y), p(x0 + 0.072, y + 0.004), avvolte, 0.0035);
    }
    k.blocco(bobine, k.r(x0, 0.3, x0 + 0.08, 0.316), 0.004);
    k.blocco(bobine, k.r(x0, 0.545, x0 + 0.08, 0.56), 0.004);
    if (chiuso) {
      for (const double s : {0.012, 0.024}) {
        const QRectF ovale = k.r(x0 + 0.01 - s / 2, o + 0.27 - s, x0 + 0.07 + s / 2, s + 0.33);
        QPainterPath arco;
        arco.arcMoveTo(ovale, 180);
        arco.arcTo(ovale, 180, -180);
        k.canvas.drawPath(arco, _linea(argbWithAlpha(k.colore, 0.6), 0.004 * k.H));
      }
    }
  }

  const int condensatore = posPezzo(PezzoBobine::condensatore);
  k.blocco(condensatore, k.r(0.465, 0.33, 0.515, 0.47), 0.02, true, 0.32);
  k.canvas.drawLine(p(0.49, 0.33), p(0.51, 0.24), k.bordo(condensatore));
  k.canvas.drawLine(p(0.49, 0.47), p(0.455, 0.53), k.bordo(condensatore));
  for (const double y : {0.37, 0.43}) k.tratto(p(0.467, y), p(0.513, y), valore(0.6), 0.004);

  const int attacco = posPezzo(PezzoBobine::attaccoCavo);
  QPainterPath cavo;
  cavo.moveTo(p(0.11, 0.40));
  cavo.cubicTo(p(0.07, 0.40), p(0.07, 0.46), p(0.03, 0.47));
  k.lama(attacco, cavo, 0.016);
  k.blocco(attacco, k.r(0.1, 0.355, 0.165, 0.445), 0.01);
  k.vite(p(0.172, 0.375), 0.012);
  k.vite(p(0.172, 0.425), 0.012);

  k.blocco(posPezzo(PezzoBobine::armatura), k.r(0.27, 0.228 + o, 0.63, 0.266 + o), 0.006, true, 0.22);
  k.disco(p(0.61, 0.247 + o), 0.012, valore(0.4));

  QPainterPath dietro;
  dietro.moveTo(p(0.205, 0.135));
  dietro.cubicTo(p(0.26, 0.13), p(0.27, 0.2 + 0.6 * o), p(0.3, 0.226 + o));
  k.lama(posPezzo(PezzoBobine::mollaDietro), dietro, 0.012);
  k.vite(p(0.205, 0.135), 0.011);

  constexpr double kStacco = 0.045 * 0.35;
  const double v = o <= kStacco ? 0.195 : 0.195 + (o - kStacco);
  QPainterPath davanti;
  davanti.moveTo(p(0.3, 0.222 + o));
  davanti.quadTo(p(0.4, 0.215 + o), p(0.47, v + 0.006));
  davanti.lineTo(p(0.52, v + 0.012));
  k.lama(posPezzo(PezzoBobine::mollaDavanti), davanti, 0.008);
  k.vite(p(0.3, 0.222 + o), 0.011);
  k.disco(p(0.47, v + 0.004), 0.008, valore(0.15));

  const int viteContatto = posPezzo(PezzoBobine::viteContatto);
  k.blocco(viteContatto, k.r(0.464, 0.06, 0.476, 0.195), 0.003, true, 0.3);
  k.blocco(viteContatto, k.r(0.448, 0.032, 0.492, 0.06), 0.008);

  if (!chiuso && d < 0.56) {
    for (const double gradi : {45.0, 135.0, 225.0, 315.0}) {
      const double a = gradi * kPiMacchine / 180;
      const QPointF da = p(0.47, 0.201);
      k.tratto(da, da + QPointF(std::cos(a), std::sin(a)) * 0.02 * k.H, k.colore, 0.004);
    }
  }

  const int elastico = posPezzo(PezzoBobine::elastico);
  QPainterPath primo;
  primo.moveTo(p(0.612, 0.33 + o));
  primo.quadTo(p(0.58, 0.36), p(0.548, 0.43));
  k.lama(elastico, primo, 0.009);
  QPainterPath secondo;
  secondo.moveTo(p(0.612, 0.35 + o));
  secondo.quadTo(p(0.585, 0.38), p(0.548, 0.44));
  k.lama(elastico, secondo, 0.009);

  const int morsa = posPezzo(PezzoBobine::morsa);
  k.blocco(morsa, k.r(0.545, 0.6, 0.645, 0.7), 0.01, true, 0.24);
  k.blocco(morsa, k.r(0.645, 0.633, 0.68, 0.667), 0.006, true, 0.3);
  k.zigrinatura(k.r(0.65, 0.633, 0.68, 0.667), true);

  const int impugnatura = posPezzo(PezzoBobine::impugnatura);
  k.blocco(impugnatura, k.r(0.575, 0.7, 0.645, 0.86), 0.012, false, 0.14);
  if (!k.acceso(impugnatura)) k.zigrinatura(k.r(0.575, 0.7, 0.645, 0.86));
  k.tracciato(impugnatura, _poligono({p(0.578, 0.86), p(0.642, 0.86), p(0.618, 0.925), p(0.602, 0.925)}),
              0.2);
  k.blocco(impugnatura, k.r(0.588, 0.6, 0.632, 0.7), 0.004);

  const int barra = posPezzo(PezzoBobine::barraAgo);
  k.blocco(barra, k.r(0.605, 0.247 + o, 0.615, 0.62 + o), 0.003, true, 0.3);
  k.canvas.drawCircle(p(0.61, 0.247 + o), 0.016 * k.H, k.bordo(barra, 1.4));
  k.tratto(p(0.61, 0.9), p(0.61, 0.925 + 0.9 * o), k.acceso(barra) ? k.colore : valore(1.0), 0.006);
}

void _rotativa(const _Disegno& k, const QString& etichetta, double fase) {
  const auto p = [&](double x, double y) { return k.p(x, y); };
  const QPointF c = p(0.53, 0.28);
  const double yc = cimaBarraRotativa(fase);
  const double y0 = cimaBarraRotativa(0);
  const QPointF perno = pernoRotativa(fase);
  const QPointF pin = p(perno.x(), perno.y());

  QPainterPath corpo;
  corpo.setFillRule(Qt::WindingFill);
  corpo.addPath(rettangoloTondo(k.r(0.4, 0.05, 0.68, 0.5), 0.08 * k.H));
  corpo.addPath(rettangoloTondo(k.r(0.16, 0.19, 0.42, 0.37), 0.05 * k.H));
  corpo.addRect(k.r(0.485, 0.48, 0.575, 0.66));
  k.tracciato(posPezzo(PezzoRotativa::corpo), corpo, 0.08);

  const int rca = posPezzo(PezzoRotativa::attaccoRca);
  k.blocco(rca, k.r(0.1, 0.235, 0.165, 0.325), 0.012, true, 0.3);
  QPainterPath cavo;
  cavo.moveTo(p(0.1, 0.28));
  cavo.cubicTo(p(0.06, 0.28), p(0.07, 0.36), p(0.03, 0.38));
  k.lama(rca, cavo, 0.016);

  const int motore = posPezzo(PezzoRotativa::motore);
  const double rm = 0.17 * k.H;
  const QRectF discoMotore(c - QPointF(rm, rm), c + QPointF(rm, rm));
  k.canvas.drawCircle(c, rm, k.metallo(motore, discoMotore, 0.3));
  k.canvas.drawCircle(c, rm, k.bordo(motore));
  for (int i = 0; i < 8; ++i) {
    const QPointF u(std::cos(i * kPiMacchine / 4), std::sin(i * kPiMacchine / 4));
    k.tratto(c + u * 0.72 * rm, c + u * 0.9 * rm, valore(0.6), 0.008);
  }

  const int eccentrico = posPezzo(PezzoRotativa::eccentrico);
  const double re = 0.08 * k.H;
  k.canvas.drawCircle(c, re, k.metallo(eccentrico, QRectF(c - QPointF(re, re), c + QPointF(re, re)), 0.18));
  k.canvas.drawCircle(c, re, k.bordo(eccentrico));
  k.disco(c, 0.012, valore(0.8));

  const double ro = 0.035 * k.H;
  for (int i = 0; i < 8; ++i) {
    QPainterPath tratto;
    constexpr int kPassi = 6;
    for (int j = 0; j <= kPassi; ++j) {
      const double a = i * kPiMacchine / 4 + (kPiMacchine / 8) * j / kPassi;
      const QPointF punto = c + QPointF(std::cos(a), std::sin(a)) * ro;
      if (j == 0)
        tratto.moveTo(punto);
      else
        tratto.lineTo(punto);
    }
    k.canvas.drawPath(tratto, _linea(argbWithAlpha(k.colore, 0.5), 0.003 * k.H));
  }

  const double giro = 2 * kPiMacchine * fase + kPiMacchine;
  k.tratto(c, c + QPointF(std::sin(giro), -std::cos(giro)) * 0.85 * re, valore(0.6), 0.005);

  const int biella = posPezzo(PezzoRotativa::biella);
  const bool biellaAccesa = k.acceso(biella);
  k.tratto(pin, p(0.53, yc), biellaAccesa ? k.colore : valore(0.8), 0.026);
  k.tratto(pin, p(0.53, yc), biellaAccesa ? k.colore : valore(0.25), 0.014);

  k.disco(pin, 0.022, valore(0.2));
  k.canvas.drawCircle(pin, 0.022 * k.H, k.bordo(eccentrico));
  k.disco(pin, 0.008, valore(0.8));

  k.blocco(posPezzo(PezzoRotativa::gommino), k.r(0.517, yc - 0.005, 0.543, yc + 0.03), 0.008, true, 0.5);
  const int barra = posPezzo(PezzoRotativa::barraAgo);
  k.blocco(barra, k.r(0.525, yc + 0.03, 0.535, yc - y0 + 0.7), 0.003, true, 0.3);

  k.blocco(posPezzo(PezzoRotativa::vite), k.r(0.575, 0.61, 0.615, 0.65), 0.008, true, 0.3);
  k.zigrinatura(k.r(0.58, 0.61, 0.615, 0.65), true);

  const int impugnatura = posPezzo(PezzoRotativa::impugnatura);
  k.blocco(impugnatura, k.r(0.495, 0.66, 0.565, 0.86), 0.012, false, 0.14);
  if (!k.acceso(impugnatura)) k.zigrinatura(k.r(0.495, 0.66, 0.565, 0.86));
  k.tracciato(impugnatura, _poligono({p(0.498, 0.86), p(0.562, 0.86), p(0.538, 0.925), p(0.522, 0.925)}),
              0.2);

  k.tratto(p(0.53, 0.9), p(0.53, yc - y0 + 0.925), k.acceso(barra) ? k.colore : valore(1.0), 0.006);
  k.quota(p(0.46, 0.72), p(0.46, 0.79), etichetta);
}

void _penna(const _Disegno& k, const QString& etichetta, double fase) {
  const auto p = [&](double x, double y) { return k.p(x, y); };
  const double spinta = discesaEccentrico(fase);
  const double e = 0.035 * spinta;

  k.blocco(posPezzo(PezzoPenna::batteria), k.r(0.02, 0.35, 0.11, 0.53), 0.04, true, 0.3);
  k.canvas.drawPath(rettangoloTondo(k.r(0.034, 0.405, 0.096, 0.475), 0.008 * k.H),
                    CanvasPaint::fill(valore(0.9)));
  scriviTavola(k.canvas, QStringLiteral("8,0 V"), p(0.065, 0.44), k.colore, 0.028 * k.H);

  k.blocco(posPezzo(PezzoPenna::corpo), k.r(0.11, 0.33, 0.31, 0.55), 0.05, true, 0.08);

  k.blocco(posPezzo(PezzoPenna::motore), k.r(0.15, 0.375, 0.27, 0.505), 0.025, true, 0.32);
  for (const double x : {0.17, 0.19, 0.21, 0.23, 0.25}) k.tratto(p(x, 0.39), p(x, 0.49), valore(0.6), 0.005);
  k.tratto(p(0.27, 0.44), p(0.3, 0.44), valore(0.8), 0.012);
  k.disco(p(0.3 + 0.4 * e, 0.44), 0.022, valore(0.35));

  k.blocco(posPezzo(PezzoPenna::ghiera), k.r(0.31, 0.335, 0.345, 0.545), 0.01, false, 0.3);
  k.zigrinatura(k.r(0.31, 0.335, 0.345, 0.545), true);

  const int impugnatura = posPezzo(PezzoPenna::impugnatura);
  k.tracciato(
      impugnatura,
      _poligono({p(0.345, 0.32), p(0.47, 0.34), p(0.53, 0.39), p(0.53, 0.49), p(0.47, 0.54), p(0.345, 0.56)}),
      0.06);
  if (!k.acceso(impugnatura)) {
    for (int i = 0;; ++i) {
      const double x = 0.36 + 0.016 * i;
      if (x >= 0.46) break;
      k.tratto(p(x, 0.333), p(x, 0.365), valore(0.45), 0.004);
      k.tratto(p(x, 0.515), p(x, 0.547), valore(0.45), 0.004);
    }
  }

  k.blocco(posPezzo(PezzoPenna::barraSpinta), k.r(0.3 + 0.4 * e, 0.426, 0.405 + e, 0.454), 0.007, true, 0.4);

  const int cartuccia = posPezzo(PezzoPenna::cartuccia);
  const QPainterPath punta =
      _poligono({p(0.4, 0.37), p(0.55, 0.37), p(0.62, 0.428), p(0.62, 0.452), p(0.55, 0.51), p(0.4, 0.51)});
  const std::uint32_t pieno = k.acceso(cartuccia)   ? argbWithAlpha(k.colore, 0.4)
                              : k.errato(cartuccia) ? valore(0.45)
                                                    : valore(0.04);
  k.canvas.drawPath(punta, CanvasPaint::fill(pieno));
  k.canvas.drawPath(punta, k.bordo(cartuccia));

  QPainterPath membrana;
  membrana.moveTo(p(0.475, 0.38));
  membrana.quadTo(p(0.475 + 0.025 * spinta, 0.44), p(0.475, 0.5));
  k.lama(posPezzo(PezzoPenna::membrana), membrana, 0.012);

  const int ago = posPezzo(PezzoPenna::ago);
  const std::uint32_t tintaAgo = k.acceso(ago) ? k.colore : k.errato(ago) ? valore(0.45) : valore(1.0);
  k.tratto(p(0.475 + 0.012 * spinta, 0.44), p(0.64 + e, 0.44), tintaAgo, 0.008);

  const std::uint32_t richiamo = argbWithAlpha(k.colore, 0.5);
  k.tratto(p(0.62, 0.46), p(0.62, 0.59), richiamo, 0.003);
  k.tratto(p(0.64, 0.45), p(0.64, 0.59), richiamo, 0.003);
  k.quota(p(0.62, 0.58), p(0.64, 0.58), etichetta);
}

void legendaMacchina(const _Disegno& k, MacchinaScuola macchina, const std::vector<QString>& nomi) {
  const int n = static_cast<int>(nomi.size());
  const double h = std::min(0.9 / n, 0.075);
  const double alto = (1 - n * h) / 2;
  const int parti = static_cast<int>(pezziDi(macchina).size());
  for (int i = 0; i < n; ++i) {
    const double y = ((i + 0.5) * h + alto) * k.H;
    const bool acceso = k.acceso(i);
    k.canvas.drawCircle({0.718 * k.W, y}, 0.012 * k.H, CanvasPaint::fill(acceso ? k.colore : valore(0.35)));
    TextStyle stile;
    stile.fontSize = 0.042 * k.H;
    stile.fontWeight = acceso ? 800 : 600;
    stile.color = acceso ? k.colore : valore(0.85);
    const QString riga = QFontMetricsF(stile.font()).elidedText(nomi[i], Qt::ElideRight, 0.25 * k.W);
    const TextParagraph testo(riga, stile, TextAlign::left, std::nullopt);
    testo.paint(k.canvas, {0.738 * k.W, y - testo.height() / 2});
    if (acceso && i < parti) {
      const QRectF ancora = zonePezzo(macchina, i).front();
      const QPointF centro = k.p(ancora.center().x(), ancora.center().y());
      k.canvas.drawLine({0.706 * k.W, y}, centro, _linea(k.colore, 0.005 * k.H));
      k.canvas.drawCircle(centro, 0.012 * k.H, CanvasPaint::fill(k.colore));
    }
  }
}

void didascaliaMacchina(const _Disegno& k, const QString& testo) {
  // Two lines at most within 0.3 W from (0.03, 0.8); a moment too long for them at 0.042 H
  // shrinks until it fits whole, never cut off mid-sentence.
  scriviNelRiquadro(k.canvas, testo, QRectF(k.p(0.03, 0.8), QSizeF(0.3 * k.W, 0.12 * k.H)), k.colore,
                    0.042 * k.H, {TextAlign::left, 800, 2, 0, -1});
}

std::optional<int> pezzoLetto(const std::shared_ptr<PezzoOsservato>& pezzo) {
  return pezzo ? pezzo->value() : std::nullopt;
}

}  // namespace

MacchinaPainter::MacchinaPainter(std::uint32_t colore, FaseMacchina fase, MacchinaScuola macchina,
                                 std::shared_ptr<PezzoOsservato> scelto, Opzioni opzioni)
    : colore_(colore),
      fase_(std::move(fase)),
      macchina_(macchina),
      scelto_(std::move(scelto)),
      opzioni_(std::move(opzioni)),
      ridisegno_(std::make_shared<MergedChangeNotifier>(
          std::vector<std::shared_ptr<ChangeNotifier>>{fase_.avvisa(), scelto_, opzioni_.sbagliato})) {}

void MacchinaPainter::paint(Canvas& canvas, QSizeF size) const {
  if (!(size.width() > 0) || !(size.height() > 0)) return;
  const _Disegno kit(canvas, size, colore_, pezzoLetto(scelto_), pezzoLetto(opzioni_.sbagliato));
  const double fase = fase_.valore();
  switch (macchina_) {
    case MacchinaScuola::bobine:
      _bobine(kit, fase);
      break;
    case MacchinaScuola::rotativa:
      _rotativa(kit, opzioni_.quota, fase);
      break;
    case MacchinaScuola::penna:
      _penna(kit, opzioni_.quota, fase);
      break;
  }
  if (!opzioni_.nomi.empty()) legendaMacchina(kit, macchina_, opzioni_.nomi);
  if (opzioni_.momento) {
    const std::optional<QString> testo = opzioni_.momento(fase);
    if (testo && !testo->isEmpty()) didascaliaMacchina(kit, *testo);
  }
}

bool MacchinaPainter::shouldRepaint(const MacchinaPainter& vecchio) const {
  return vecchio.macchina_ != macchina_ || vecchio.colore_ != colore_ ||
         vecchio.opzioni_.quota != opzioni_.quota || vecchio.opzioni_.nomi != opzioni_.nomi;
}

}  // namespace orv::ui

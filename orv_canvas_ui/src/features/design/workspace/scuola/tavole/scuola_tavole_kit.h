#pragma once

// What the plate painters share for their words: a short label set round a point, and a
// text fitted into a box by shrinking it (never splitting a word) until it fits its lines.

#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "orv_design_core/src/surface/canvas_paint.h"
#include "orv_design_core/src/text/text_align.h"

namespace orv {
class Canvas;
}

namespace orv::ui {

// The plates' dark (text, outlines), grey (secondary marks), rule (dividers, frames),
// light (faint fills) and paper.
inline constexpr std::uint32_t kScuro = 0xFF0D1117;
inline constexpr std::uint32_t kGrigio = 0xFF5A6678;
inline constexpr std::uint32_t kRiga = 0xFFD6E4F0;
inline constexpr std::uint32_t kChiaro = 0xFFF3F4F6;
inline constexpr std::uint32_t kCarta = 0xF8FAFCFF;

// The plate tone for t clamped to 0..1: from the paper 0xFFF8FAFC (0) to the ink 0xFF0D1117 (1).
std::uint32_t valore(double t);

// A text laid out at one size: its extent over the lines it may show, how many lines it
// wanted in all, and its widest line of all (wider than the width only where a word does
// not fit).
struct TestoMisurato {
  QSizeF taglia;
  int righeVolute = 0;
  double rigaPiuLarga = 0;
  // The lines' widths added up, and the height of one line.
  double larghezzaTotale = 0;
  double altezzaRiga = 0;
};

TestoMisurato _misura(const QString& testo, int peso, int righe, double larghezza, double grandezza,
                      double massima, double spaziatura);

// The largest size, shrinking by 0.92, at which the text keeps to `righe` lines, splits no
// word and is no taller than the box; the first size at or under 30 % of the largest when
// none is.
double grandezzaNelRiquadro(const QString& testo, QRectF riquadro, double massima, int peso = 700,
                            int righe = 2, double spaziatura = 0);
// The sizes that search lays the text out at, in the order it tries them: none when the
// largest size is 0 or less, and not the floor, which it answers untried.
std::vector<double> grandezzeProvate(const QString& testo, QRectF riquadro, double massima, int peso = 700,
                                     int righe = 2, double spaziatura = 0);

struct OpzioniRiquadro {
  TextAlign allinea = TextAlign::left;
  int peso = 700;
  int righe = 2;
  double spaziatura = 0;
  // −1 top, 0 middle, 1 bottom of the box.
  double verticale = 0;
};

// Draws the text in the box at its fitted size; the rectangle it takes. A size of 0 or less
// draws nothing.
QRectF scriviNelRiquadro(Canvas& canvas, const QString& testo, QRectF riquadro, std::uint32_t colore,
                         double massima, const OpzioniRiquadro& opzioni = {});

// The lines a text takes in that font and width, at most two: a text that needs more ends
// its second line in "…".
QStringList dueRighe(const QString& testo, const QFont& font, double larghezza);

// A short label, weight 800, spacing 1.2: centred on the point, or ending on it.
void scriviTavola(Canvas& canvas, const QString& testo, QPointF ancora, std::uint32_t colore,
                  double grandezza, bool aDestra = false);

// A stroke of that width with round ends and round joins.
CanvasPaint _linea(std::uint32_t colore, double larghezza);
// The closed path through the points in order (never given none).
QPainterPath _poligono(const std::vector<QPointF>& punti);
// A rectangle with corners of that radius.
QPainterPath rettangoloTondo(const QRectF& riquadro, double raggio);
// The oval of that width and height centred on the point.
QRectF ovaleIn(QPointF centro, double larghezza, double altezza);
// An open arc of the oval inscribed in the rectangle, from the angle `da` sweeping
// `ampiezza`, in radians turning clockwise on the y-down canvas.
QPainterPath arcoOvale(const QRectF& ovale, double da, double ampiezza);
// An oval turned about its centre by `giro` radians, clockwise on screen.
void ovaleGirato(Canvas& canvas, QPointF centro, double larghezza, double altezza, double giro,
                 const CanvasPaint& paint);
// The open path through the points in order.
QPainterPath spezzataTavola(const std::vector<QPointF>& punti);
// A fill by a linear gradient from p0 to p1, or a radial one about p0 of that radius.
CanvasPaint conGradiente(CanvasGradient::Kind tipo, QPointF p0, QPointF p1, double raggio,
                         std::vector<std::pair<double, std::uint32_t>> fermate);
// The paint with a normal blur of that sigma over what it draws.
CanvasPaint sfumato(CanvasPaint paint, double sigma);

}  // namespace orv::ui

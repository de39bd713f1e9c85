#pragma once

// The magic wands' pure work: the region of similar colour around a pixel of an image or of
// a layer's engine pixels, the border of a region mask, and that border as an outline on the
// sheet, following the image's place, turn and flips. Regions and borders run on a
// background worker.

#include <QPoint>
#include <QPointF>
#include <cstdint>
#include <optional>
#include <vector>

#include "orv_design_core/src/model/image_element.h"

namespace orv::ui {

struct RichiestaBacchettaImmagine {
  // A region covering more than this share of the pixels is refused.
  double frazioneMassima = 0.88;
  int h = 0;
  std::vector<std::uint8_t> rgba;
  int tolleranza = 22;
  int w = 0;
  int x = 0;
  int y = 0;
};

struct EsitoBacchettaImmagine {
  // Border pixels in trace order.
  std::vector<QPoint> bordo;
  // w x h bytes, 1 inside.
  std::vector<std::uint8_t> maschera;
};

struct RichiestaBacchettaLivello {
  // The layer's pixels as the engine holds them, 4 bytes each, rows top to bottom.
  std::vector<std::uint8_t> bgra;
  double frazioneMassima = 0.88;
  int h = 0;
  int tolleranza = 22;
  int w = 0;
  int x = 0;
  int y = 0;
};

// The outline, in engine canvas pixels, enclosing the largest area of the region of pixels
// similar to the seed's; empty when there is no usable outline, none when the region is too
// large.
std::optional<std::vector<QPointF>> bacchettaSulLivello(const RichiestaBacchettaLivello& richiesta);

// The flood region around the seed with its border; none when the fill gives up or the
// region is too large.
std::optional<EsitoBacchettaImmagine> bacchettaInFondo(const RichiestaBacchettaImmagine& richiesta);

// The outer border of the region holding the first pixel of the mask in row order (Moore
// neighbour tracing, bounded by w x 4 x h + 8 steps); empty for an empty mask.
std::vector<QPoint> bordoDellaMaschera(const std::vector<std::uint8_t>& maschera, int w, int h);

// The border as a closed outline of sheet points, simplified to three quarters of an image
// pixel; empty when fewer than 4 points remain.
std::vector<QPointF> contornoDellaBacchetta(const ImageElement& image, const std::vector<QPoint>& bordo,
                                            int pixelW, int pixelH);

// Where a position in the image's pixels lies on the sheet.
QPointF pixelImmagineNelFoglio(const ImageElement& image, double pixelW, double pixelH, double px, double py);

// Douglas-Peucker with an explicit stack, so long borders cannot exhaust the call stack.
std::vector<QPointF> semplifica(const std::vector<QPointF>& punti, double tolleranza);

}  // namespace orv::ui

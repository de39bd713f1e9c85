#pragma once

// The bucket fill's pure half: a fill mask flooded from a tapped pixel, the mask traced
// into simplified outlines, those outlines carried as a fill stroke's samples, and the
// fill painted under the line art. Pixels are 4 bytes each, rows without gaps; masks are
// one byte per pixel (1 inside).

#include <QPainterPath>
#include <QPointF>
#include <array>
#include <cstdint>
#include <vector>

#include "orv_design_core/src/gpu/motore/stamps/timbri_del_tratto.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv {

using MascheraRiempimento = std::vector<std::uint8_t>;
using Contorno = std::vector<QPointF>;

// Whether each of the four bytes at `i` differs from the seed's by at most the tolerance.
bool simileAlSeme(const std::vector<std::uint8_t>& pixels, std::size_t i,
                  const std::array<std::uint8_t, 4>& seme, int tolleranza);

MascheraRiempimento mascheraRiempimento(const std::vector<std::uint8_t>& pixels, int width, int height, int x,
                                        int y, int crescita, int tolleranza);
// n passes of growing by one pixel towards the 8 neighbours.
MascheraRiempimento _cresci(MascheraRiempimento mask, int width, int height, int n);

int tolleranzaDaAllarga(double allarga);
double allargaDopo(double allarga, double dx);

std::vector<Contorno> contorniMaschera(const MascheraRiempimento& mask, int width, int height,
                                       double semplifica = 0.75);
Contorno _semplifica(const Contorno& contorno, double tolleranza);
std::vector<QPointF> _dp(const std::vector<QPointF>& linea, double tolleranza);
double _distanzaDalSegmento(QPointF p, QPointF a, QPointF b);

// Outline points carry pressure 1; a negative pressure ends an outline.
std::vector<Contorno> contorniDaCampioni(const std::vector<GpuPointerSample>& campioni);
QPainterPath pathDiRiempimento(const std::vector<GpuPointerSample>& campioni);
// rgba in 0..1; painted destination-over, under what the canvas holds.
void riempiSuTela(Canvas& canvas, const std::vector<GpuPointerSample>& campioni,
                  const std::array<double, 4>& rgba);

}  // namespace orv

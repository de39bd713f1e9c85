#pragma once

// Recolouring painted ink inside a bucket region: the colour matrix that moves the seed
// colour to the fill colour while the line colour stays, and its drawing.

#include <QImage>
#include <QPainterPath>
#include <array>

#include "orv_design_core/src/canvas/canvas.h"
#include "orv_design_core/src/gpu/motore/ricolora.h"

namespace orv {

// 4 × 5 row-major matrix on straight colour; the fifth column is in 0..255 units.
// fill: the fill colour's red, green and blue in 0..1.
std::array<float, 20> matriceRicolora(const Ricolora& ricolora, const std::array<double, 3>& fill);

// Redraws the ink image at the origin through the matrix inside the path (anti-aliased),
// replacing what lies there; alpha stays. Nothing for a path without area.
void ricoloraSuTela(Canvas& canvas, const QImage& ink, const QPainterPath& path, const Ricolora& ricolora,
                    const std::array<double, 4>& rgba);

}  // namespace orv

#pragma once

// The recolour data of a bucket fill made on the layer that holds the lines, its encoding
// in a stroke's pressures, and the colour matrix both painters recolour the ink with.

#include <QImage>
#include <QPainterPath>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orv_design_core/src/surface/canvas.h"

namespace orv {

struct Ricolora {
  std::array<std::uint8_t, 3> seme{};   // seed colour, red, green, blue
  std::array<std::uint8_t, 3> linea{};  // line colour
  // "Ricolora(seme: [r, g, b], linea: [r, g, b])".
  std::string toString() const;
  friend bool operator==(const Ricolora&, const Ricolora&) = default;
};

// Three values of -2 - (b0 x 256 + b1) for the byte pairs of seme then linea.
std::array<double, 3> pressioniRicolora(const Ricolora& ricolora);

// Reads leading values of -1.5 or less; nothing unless six bytes come out.
std::optional<Ricolora> ricoloraDaPressioni(const std::vector<double>& pressures);

// 4 × 5 row-major matrix on straight colour; the fifth column is in 0..255 units.
// fill: the fill colour's red, green and blue in 0..1.
std::array<float, 20> matriceRicolora(const Ricolora& ricolora, const std::array<double, 3>& fill);

// Redraws the ink image at the origin through the matrix inside the path (anti-aliased),
// replacing what lies there; alpha stays. Nothing for a path without area.
void ricoloraSuTela(Canvas& canvas, const QImage& ink, const QPainterPath& path, const Ricolora& ricolora,
                    const std::array<double, 4>& rgba);

}  // namespace orv

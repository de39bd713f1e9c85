#pragma once

// Grey levels mapped onto a colour scale (black end first, white end last).

#include <QtGlobal>
#include <cstdint>
#include <vector>

namespace orv {

// The colour at position t (0..1, clamped) of a scale of evenly spaced ARGB colours,
// each channel interpolated and rounded. A one-colour scale is that colour everywhere;
// an empty scale is transparent.
quint32 coloreNellaScala(const std::vector<quint32>& scala, double t);

// Straight RGBA pixels recoloured by their grey level through the scale; transparent
// pixels stay all zero and alpha is scaled by the scale colour's alpha. An incomplete
// last pixel is left zero.
std::vector<std::uint8_t> coloriAlPostoDeiGrigi(const std::vector<std::uint8_t>& rgba,
                                                const std::vector<quint32>& scala);

}  // namespace orv

#pragma once

// The tone share of a photo adjustment: the levels, then the master curve, then each
// channel's curve, applied through one table per channel to straight colour. The other
// adjustments of the record are not applied here.

#include <QImage>
#include <array>
#include <cstdint>

#include "orv_design_core/src/photo/photo_adjustments.h"

namespace orv::ui {

using TabellaToni = std::array<std::uint8_t, 256>;

// Red, green and blue tables of the adjustments' levels and curves.
std::array<TabellaToni, 3> tabelleDeiToni(const PhotoAdjustments& adjustments);
// The levels and curves are all at rest.
bool toniARiposo(const PhotoAdjustments& adjustments);
// A new premultiplied image with the tables applied, alpha kept; the same image when the
// tones are at rest.
QImage applicaToniDellaFoto(const QImage& image, const PhotoAdjustments& adjustments);

}  // namespace orv::ui

#pragma once

// The CPU side of the needle look: the engine's prints rastered, aged tips and aged ink. The
// caches live on the user-interface thread; returned images are shared, never released.

#include <QImage>
#include <QtGlobal>

#include "orv_design_core/src/brushes/tattoo_needle_preset.h"

namespace orv {

struct ImprontaAgo;

// The print of a record as the engine's needle program lays it for a stamp of this radius
// in device pixels: the footprint's formula with the engine's antialias width for that
// radius (a true-size needle thinner than the band is strengthened), rastered at four
// pixels a device pixel, at most 512 a side (one raster from 50 px, where the band no
// longer changes); built once per record shape and radius step of 1/8 px, the rasters
// together kept within kPunteVereBudgetByte.
inline constexpr qint64 kPunteVereBudgetByte = 48ll << 20;
QImage puntaDelMotore(const ImprontaAgo& impronta, double raggioPx);

// The tip shrunk, spread again, blurred and faded by the ink factor; the same image for
// growth up to 0.0025. Results are kept per source image while that image is alive.
QImage puntaAgoInvecchiata(const QImage& tip, double growth, double ink);

// The ink colour after this many years in skin (0..10), as 32-bit ARGB.
quint32 pigmentoInvecchiato(quint32 argb, double years);

// Number of source images the aged-tip cache currently holds (for tests).
int agedTipCacheSources();

}  // namespace orv

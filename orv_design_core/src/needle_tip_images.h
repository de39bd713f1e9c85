#pragma once

// The CPU side of the needle look: true-size bundle images, aged tips and aged ink. The
// caches live on the user-interface thread; returned images are shared, never released.

#include <QImage>
#include <QtGlobal>

#include "orv_design_core/src/tattoo_needle_preset.h"

namespace orv {

struct ImprontaAgo;

inline constexpr int kTrueSizeTipSide = 192;

// The 192 x 192 image of a bundle at true needle spacing; built once per family and count.
QImage punteAMisuraVera(NeedleFamily family, int needleCount);

// The drawing tip of a stroke's footprint: the brush's own tip (rastered for the preset's own
// needle count) while the stroke's record draws the same shape, else the footprint rastered
// with the stroke's needle count at the brush tip's side, built once per preset, count and side.
QImage puntaDelTratto(const QImage& brushTip, TattooNeedlePreset preset, const ImprontaAgo& impronta);

// The true-size print of a record as the engine's needle program lays it for a stamp of
// this radius in device pixels: the footprint's formula with the engine's antialias width
// for that radius (a needle thinner than the band is strengthened), rastered at four pixels
// a device pixel, at most 512 a side (one raster from 50 px, where the band no longer
// changes); built once per record shape and radius step of 1/8 px, the rasters together kept
// within kPunteVereBudgetByte.
inline constexpr qint64 kPunteVereBudgetByte = 48ll << 20;
QImage puntaVeraDelMotore(const ImprontaAgo& impronta, double raggioPx);

// The tip shrunk, spread again, blurred and faded by the ink factor; the same image for
// growth up to 0.0025. Results are kept per source image while that image is alive.
QImage puntaAgoInvecchiata(const QImage& tip, double growth, double ink);

// The ink colour after this many years in skin (0..10), as 32-bit ARGB.
quint32 pigmentoInvecchiato(quint32 argb, double years);

// Number of source images the aged-tip cache currently holds (for tests).
int agedTipCacheSources();

}  // namespace orv

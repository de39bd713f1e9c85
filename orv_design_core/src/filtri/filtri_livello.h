#pragma once

// The layer filters: pure functions from straight RGBA bytes (width × height × 4, row by
// row) to new straight RGBA bytes of the same size, safe to run on a worker.

#include <cstdint>
#include <vector>

#include "orv_design_core/src/filtri/scelta_filtro.h"

namespace orv {

using RgbaDritti = std::vector<std::uint8_t>;

// Premultiplied float pixels: colour × alpha / 255, alpha kept in 0..255.
using PixelFloat = std::vector<float>;

// Runs the chosen filter; a buffer whose length is not width × height × 4 comes back
// unchanged.
RgbaDritti applicaFiltro(const RgbaDritti& rgba, int width, int height, const SceltaFiltro& scelta);

// Halftone dots on a grid of cells of `dimensione` pixels (2..200) turned by `angolo` degrees.
RgbaDritti puntini(const RgbaDritti& rgba, int width, int height, double dimensione, double angolo);
// Three box passes each way approximating a blur of the given radius; below 1 a copy.
RgbaDritti sfoca(const RgbaDritti& rgba, int width, int height, int raggio);
// Averages `lunghezza` samples (1..400) along the angle; 1 gives a copy.
RgbaDritti mosso(const RgbaDritti& rgba, int width, int height, double lunghezza, double angolo);
// Deterministic grain of the given strength (0..1) on every pixel that is not transparent.
RgbaDritti grana(const RgbaDritti& rgba, int width, int height, double quantita);

// Building blocks, exposed for the tests.
PixelFloat _premoltiplica(const RgbaDritti& rgba);
RgbaDritti _dividi(const PixelFloat& pixel);
// One box pass of radius r along rows (orizzontale) or columns; the divisor is always
// 2r + 1, so values fade toward transparent near the borders.
void _scatola(PixelFloat& pixel, int width, int height, int r, bool orizzontale);
// How much of a dot cell the source pixel covers (0..1): dark opaque pixels most.
double _copertura(const std::uint8_t* pixel);

}  // namespace orv

#pragma once

// Finds the inked parts of a drawing that are thinner than a stencil transfer keeps
// (0.3 mm): a mask of those pixels, how many separate thin lines there are, the thinnest
// one's width and where it lies. Pure, on copied bytes, so it runs on a worker.

#include <QByteArray>
#include <QRectF>
#include <cstdint>
#include <optional>
#include <vector>

namespace orv::ui {

// The thinnest width a stencil line keeps on the skin, in millimetres.
inline constexpr double kLineaMinimaMm = 0.3;

struct LineeSottili {
  int larghezza = 0;
  int altezza = 0;
  // One byte a pixel, 1 where the pixel belongs to a thin line.
  std::vector<std::uint8_t> maschera;
  int numeroLinee = 0;
  // The thinnest line's width, a multiple of 0.05 mm and at least 0.05; 0 without lines.
  double piuSottileMm = 0;
  // The thinnest line's box as fractions of the picture (left, top, right, bottom).
  std::optional<QRectF> riquadroPiuSottile;
};

// The finder's sizes at a scale, in pixels: the minimum width c, its half d, the core
// distance e in chamfer units, the link radius r, the smallest group g and the run
// length n.
struct MisureLineeSottili {
  double c = 0;
  double d = 0;
  int e = 0;
  int r = 0;
  int g = 0;
  int n = 0;
};
MisureLineeSottili misureLineeSottili(double pixelPerMm);

// For every pixel whose `dentro` byte is set, the chamfer distance (3 a step, 4 a diagonal
// step) to the nearest pixel that is not; 0 elsewhere. Pixels outside the picture never
// count as outside the region: with none inside, every entry stays 0x10000000.
std::vector<std::int32_t> distanzeChamfer(const std::vector<std::uint8_t>& dentro, int w, int h);

// `rgba` holds w x h pixels of R, G, B, A bytes, premultiplied. Nothing for bad sizes or
// below about 6.7 pixels a millimetre, where a 0.3 mm line is under two pixels.
std::optional<LineeSottili> trovaLineeSottili(const QByteArray& rgba, int w, int h, double pixelPerMm);

}  // namespace orv::ui

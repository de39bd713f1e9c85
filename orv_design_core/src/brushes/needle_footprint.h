#pragma once

// The print of a needle grouping: the footprint record both renderers read, the coverage
// of a footprint at a point of its unit square (what the GPU needle shader evaluates), and
// the true-size geometry of a bundle in needle spacings.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "orv_design_core/src/brushes/tattoo_needle_preset.h"

namespace orv {

// Footprint codes: drawing footprints below 10, true-size footprints from 10.
enum NeedleFootprintCode : int {
  kFootprintRoundLiner = 0,
  kFootprintRing = 1,
  kFootprintCurvedRow = 2,
  kFootprintDoubleRow = 4,
  kFootprintSingleRow = 5,
  kFootprintTrueSize = 10,
};

struct ImprontaAgo {
  // Half the side of the square the footprint is drawn on, px.
  double radius = 0;
  double centerNeedle = 0;
  // Needle distance from the centre, in units of the half side.
  double clusterSpread = 0;
  // One needle dot's radius, in units of the half side.
  double dotMicro = 0;
  double edgeFade = 0;
  int footprint = 0;
  double needleCount = 0;

  bool operator==(const ImprontaAgo&) const = default;
};

// One needle of a true-size bundle; lengths in needle spacings.
struct AgoDelFascio {
  double ink = 1;
  double radius = 0;
  double x = 0;
  double y = 0;
};

// A true-size record when a preset and a positive needle px are given, else the drawing one.
ImprontaAgo improntaAgo(std::optional<TattooNeedlePreset> preset, double width,
                        std::optional<int> aghiPenna = std::nullopt,
                        std::optional<double> agoPx = std::nullopt);
ImprontaAgo improntaAgoVera(TattooNeedlePreset preset, std::optional<int> aghiPenna, double agoPx);

// Coverage 0..1 at (x, y) of the unit square (-1..1, y downwards), aa the antialias width.
double alphaImprontaAgo(const ImprontaAgo& rec, double x, double y, double aa);
double alphaRoundLiner7(double x, double y, double aa);
double alphaGrappoloAghi(const ImprontaAgo& rec, double x, double y, double aa);
double alphaAghiVeri(const ImprontaAgo& rec, double x, double y, double aa);

// One needle of a print in the footprint's unit square, as the needle program evaluates
// it: a dot of a grouping or a needle of a true-size bundle.
struct AgoNelQuadrato {
  double cx = 0, cy = 0;
  // Beyond this distance from its centre the needle lays nothing.
  double portata = 0;
  // What the needle lays at a point: a grouping's dot its coverage times its ink, a
  // true-size needle the share of the paper its ink takes.
  double copre(double x, double y) const;

  bool vero = false;
  double rho = 0, e0 = 0;             // a grouping's dot: radius, where its rim begins
  double t = 0, boost = 1, soft = 0;  // a true-size needle: radius, strength, rim
  double ink = 1;
};

// The needles of a print one by one, none for the seven-needle round liner, whose needles
// melt into one shape: a grouping covers what the most covering of its needles covers
// (`alphaGrappoloAghi`), a true-size bundle 0.825 of what its needles together take of the
// paper (`alphaAghiVeri`).
std::vector<AgoNelQuadrato> aghiNelQuadrato(const ImprontaAgo& rec, double aa);

double aaGpu(double halfSide);
double _smoothstep(double edge0, double edge1, double x);

// RGBA bytes (straight alpha, row-major) of the GPU footprint tip of a preset.
std::vector<std::uint8_t> pixelImprontaAgoGpu(int side, TattooNeedlePreset preset);
// The same of a footprint record; its radius plays no part.
std::vector<std::uint8_t> pixelImprontaAgoGpu(int side, const ImprontaAgo& rec);
// The same with a given antialias width (the engine's for the stamp's own size).
std::vector<std::uint8_t> pixelImprontaAgoGpu(int side, const ImprontaAgo& rec, double aa);

// The radius the ageing growth is scaled by.
double raggioAgoImpronta(const ImprontaAgo& rec);
// Whether stamps of this footprint turn with the stroke (the rows do, rings do not).
bool improntaSeguiDirezione(const ImprontaAgo& rec);

// Pen or machine needle tip ids.
bool usaAgoComeGpu(const std::optional<QString>& brushId);
std::optional<TattooNeedlePreset> presetAgoDaBrushId(const std::optional<QString>& brushId);

int footprintDrawingCode(NeedleFamily family);
NeedleFamily famigliaDaImpronta(int footprintCode);

AgoDelFascio agoDelFascio(NeedleFamily family, int n, int i);
double anelloRosetta(int n);
double larghezzaFascioInAghi(NeedleFamily family, int n);
double dischettoInAghi(NeedleFamily family);

}  // namespace orv

#include "orv_design_core/src/brushes/needle_footprint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {
namespace {

// The fixed reference pressure of the footprint shapes.
constexpr double kP = 0.6;
constexpr int kMaxNeedles = 64;

// Quarter turn evaluated in doubles, as the shader does (cos is 6.1e-17, not 0).
const double kCosQuarter = std::cos(std::numbers::pi / 2);
const double kSinQuarter = std::sin(std::numbers::pi / 2);

double dotCoverage(double x, double y, double qx, double qy, double rho, double e0) {
  const double dx = x - qx, dy = y - qy;
  // Outside the dot the smoothstep is 1: skip the square root for the far needles.
  if (dx * dx + dy * dy >= rho * rho) return 0;
  return std::clamp(1 - _smoothstep(e0, 1, std::sqrt(dx * dx + dy * dy) / rho), 0.0, 1.0);
}

int needlesOf(const ImprontaAgo& rec) {
  const double n = std::clamp(rec.needleCount + 0.5, 1.0, double(kMaxNeedles));
  return std::isnan(n) ? 1 : static_cast<int>(n);
}

double rowPosition(int i, int n) {
  return n < 2 ? 0.0 : 2.0 * i / (n - 1) - 1.0;
}

int innerCount(int n) {
  return n <= 5 ? 0 : n <= 11 ? 1 : n <= 18 ? 3 : 7;
}

}  // namespace

double _smoothstep(double e0, double e1, double x) {
  if (e1 == e0) return x < e0 ? 0.0 : 1.0;
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

double aaGpu(double h) {
  return std::max(1 / std::max(h, 1.0), 0.02);
}

int footprintDrawingCode(NeedleFamily f) {
  switch (f) {
    case NeedleFamily::rl:
      return kFootprintRoundLiner;
    case NeedleFamily::rs:
      return kFootprintRing;
    case NeedleFamily::rm:
      return kFootprintCurvedRow;
    case NeedleFamily::mg:
      return kFootprintDoubleRow;
    case NeedleFamily::fl:
      return kFootprintSingleRow;
  }
  return kFootprintRoundLiner;
}

NeedleFamily famigliaDaImpronta(int code) {
  switch (((code % 10) + 10) % 10) {
    case 1:
      return NeedleFamily::rs;
    case 2:
      return NeedleFamily::rm;
    case 3:
    case 4:
      return NeedleFamily::mg;
    case 5:
      return NeedleFamily::fl;
    default:
      return NeedleFamily::rl;
  }
}

ImprontaAgo improntaAgo(std::optional<TattooNeedlePreset> preset, double w, std::optional<int> aghiPenna,
                        std::optional<double> agoPx) {
  if (preset && agoPx && *agoPx > 0) return improntaAgoVera(*preset, aghiPenna, *agoPx);
  if (!preset) return {w, 1, 0, 0.24, 0, kFootprintRoundLiner, 7};
  const int n = std::clamp(aghiPenna.value_or(needleCount(*preset)), 3, kMaxNeedles);
  const NeedleFamily f = family(*preset);
  if (f == NeedleFamily::rl) return {w * (0.055 * n + 0.62), 1, 0, 0.24, 0, kFootprintRoundLiner, double(n)};
  const double s = std::clamp(baseDotRadius(*preset) * 0.55 * (f == NeedleFamily::rs ? 1.15 : 1.0), 0.5, 1.7);
  const double d = (n - 1) * 0.5 * 1.7 * s;
  const double e = std::max(1.6 * s + d, 2.6 * s);
  return {e,
          f == NeedleFamily::rs && n % 2 == 1 ? 1.0 : 0.0,
          std::clamp(d / e, 0.05, 0.95),
          std::clamp(s / e, 0.03, 0.5),
          f == NeedleFamily::rm ? 0.72 : 0.0,
          footprintDrawingCode(f),
          double(n)};
}

ImprontaAgo improntaAgoVera(TattooNeedlePreset preset, std::optional<int> aghiPenna, double agoPx) {
  const int n = std::clamp(aghiPenna.value_or(needleCount(preset)), 3, kMaxNeedles);
  const NeedleFamily f = family(preset);
  const double W = larghezzaFascioInAghi(f, n);
  return {(W / 2) * agoPx / 0.865,
          0,
          2 / W,
          0.575 * 2 / W,
          f == NeedleFamily::rm ? 0.2 : 0.0,
          footprintDrawingCode(f) + kFootprintTrueSize,
          double(n)};
}

double alphaImprontaAgo(const ImprontaAgo& rec, double x, double y, double aa) {
  if (rec.footprint >= kFootprintTrueSize) return alphaAghiVeri(rec, x, y, aa);
  if (rec.footprint != kFootprintRoundLiner && rec.clusterSpread >= 0.001)
    return alphaGrappoloAghi(rec, x, y, aa);
  return alphaRoundLiner7(x, y, aa);
}

namespace {

// The seven needles of the round liner, each slightly off its place (the jitter of the
// hand-set bundle): the centre one, then six on a ring; worked out once.
struct Liner7 {
  double x[7], y[7];
  Liner7() {
    const double j = 0.016 * kP + 0.01;
    const double R = (0.18 * kP + 0.86) * 0.54;
    x[0] = std::sin(2.3 * kP) * j * 0.35;
    y[0] = std::cos(1.7 * kP) * j * 0.35;
    for (int i = 1; i <= 6; ++i) {
      const double phi = (i - 1) * std::numbers::pi / 3;
      x[i] = std::cos(phi) * R + std::sin(2.3 * phi + 0.4) * j;
      y[i] = std::sin(phi) * R + std::cos(1.7 * phi) * j;
    }
  }
};

}  // namespace

double alphaRoundLiner7(double x, double y, double aa) {
  static const Liner7 aghi;
  const double k = 0.1 * kP + 0.2;
  const auto distanza = [&](int i) {
    const double dx = x - aghi.x[i], dy = y - aghi.y[i];
    return std::sqrt(dx * dx + dy * dy) / 0.24;
  };
  double D = distanza(0);
  for (int i = 1; i <= 6; ++i) {
    const double di = distanza(i);
    const double h = std::max(k - std::abs(D - di), 0.0) / k;
    D = std::min(D, di) - h * h * h * k / 6;
  }
  return std::clamp(1 - _smoothstep(std::clamp(1 - 1.1 * aa, 0.0, 1.0), 1, D), 0.0, 1.0);
}

std::vector<AgoNelQuadrato> aghiNelQuadrato(const ImprontaAgo& rec, double aa) {
  std::vector<AgoNelQuadrato> out;
  const int n = needlesOf(rec);
  if (rec.footprint >= kFootprintTrueSize) {
    const NeedleFamily f = famigliaDaImpronta(rec.footprint);
    const double g = std::max(rec.clusterSpread, 0.0001);
    for (int i = 0; i < n; ++i) {
      const AgoDelFascio a = agoDelFascio(f, n, i);
      AgoNelQuadrato q;
      q.vero = true;
      q.t = a.radius * g * 0.7;
      q.boost = q.t < 1.6 * aa ? 1.6 * aa / q.t : 1.0;
      q.soft = std::clamp(0.6 * aa / q.t + 0.15, 0.025, 0.6);
      q.cx = (a.x * kCosQuarter - a.y * kSinQuarter) * g;
      q.cy = (a.x * kSinQuarter + a.y * kCosQuarter) * g;
      q.ink = a.ink;
      q.portata = q.t * (1 + q.soft);
      out.push_back(q);
    }
    return out;
  }
  if (rec.footprint == kFootprintRoundLiner || rec.clusterSpread < 0.001) return out;
  const double r = std::max(rec.dotMicro, 0.02);
  const double e0 = std::clamp(1 - 1.05 * aa, 0.0, 1.0);
  const double S = rec.clusterSpread;
  const auto dot = [&](double qx, double qy, double rho, double ink) {
    AgoNelQuadrato q;
    q.cx = qx;
    q.cy = qy;
    q.rho = q.portata = rho;
    q.e0 = e0;
    q.ink = ink;
    out.push_back(q);
  };
  if (rec.footprint == kFootprintRing) {
    const bool centre = rec.centerNeedle > 0.5;
    const int m = centre ? std::max(n - 1, 1) : std::max(n, 1);
    if (centre) dot(0, 0, r, 1);
    const double J = 0.012 * kP + 0.008;
    for (int i = 0; i < std::min(m, kMaxNeedles); ++i) {
      const double v = i * 2 * std::numbers::pi / m + 0.32;
      dot(std::cos(v) * S + std::sin(2.3 * v + 0.4) * J, std::sin(v) * S + std::cos(1.7 * v) * J, r, 1);
    }
    return out;
  }
  // Rows. Code 3 is never produced; read back, it counts as a flat magnum.
  const bool flat =
      rec.footprint == 3 || rec.footprint == kFootprintDoubleRow || rec.footprint == kFootprintSingleRow;
  const bool single = rec.footprint == kFootprintSingleRow;
  const double F = flat ? 0.0 : rec.edgeFade;
  for (int i = 0; i < std::min(n, kMaxNeedles); ++i) {
    const double u = rowPosition(i, n);
    const double sizeF = std::max(1 - 0.7 * u * u * F, 0.3);
    const double inkF = std::max(1 - u * u * F, 0.15);
    const double stagger = single ? 0.0 : (i % 2 == 1 ? 2 * r : -2 * r);
    const double bow = rec.footprint == kFootprintCurvedRow ? (1 - u * u) * S * 0.2 : 0.0;
    const double along = u * S;
    dot(along * kCosQuarter - (stagger + bow) * kSinQuarter,
        along * kSinQuarter + (stagger + bow) * kCosQuarter, sizeF * r, inkF);
  }
  return out;
}

double AgoNelQuadrato::copre(double x, double y) const {
  if (!vero) return dotCoverage(x, y, cx, cy, rho, e0) * ink;
  const double dx = x - cx, dy = y - cy;
  const double v = std::sqrt(dx * dx + dy * dy) / t;
  const double s = std::clamp((v - (1 - soft)) / ((1 + soft) - (1 - soft)), 0.0, 1.0);
  const double cover = std::clamp(std::clamp(1 - s * s * (3 - 2 * s), 0.0, 1.0) * boost, 0.0, 1.0);
  return cover * ink * 0.8;
}

double alphaGrappoloAghi(const ImprontaAgo& rec, double x, double y, double aa) {
  double best = 0;
  for (const AgoNelQuadrato& q : aghiNelQuadrato(rec, aa)) best = std::max(best, q.copre(x, y));
  return best;
}

double alphaAghiVeri(const ImprontaAgo& rec, double x, double y, double aa) {
  double T = 1;
  for (const AgoNelQuadrato& q : aghiNelQuadrato(rec, aa)) T *= 1 - q.copre(x, y);
  return (1 - T) * 0.825;
}

namespace {

// A print's raster needle by needle over the pixels each can reach: the bytes of the
// formula at every pixel, at a small share of its cost for a bundle of many needles.
std::vector<std::uint8_t> pixelAgoPerAgo(int side, const ImprontaAgo& rec, double aa) {
  const bool vero = rec.footprint >= kFootprintTrueSize;
  const double h = side / 2.0;
  std::vector<double> valore(static_cast<size_t>(side) * side, vero ? 1.0 : 0.0);
  const auto pixel = [&](double u) { return u * h + h - 0.5; };
  for (const AgoNelQuadrato& ago : aghiNelQuadrato(rec, aa)) {
    const double r = ago.portata;
    const int j0 = std::max(0, static_cast<int>(std::floor(pixel(ago.cx - r))));
    const int j1 = std::min(side - 1, static_cast<int>(std::ceil(pixel(ago.cx + r))));
    const int i0 = std::max(0, static_cast<int>(std::floor(pixel(ago.cy - r))));
    const int i1 = std::min(side - 1, static_cast<int>(std::ceil(pixel(ago.cy + r))));
    for (int i = i0; i <= i1; ++i)
      for (int j = j0; j <= j1; ++j) {
        double& v = valore[static_cast<size_t>(i) * side + j];
        const double c = ago.copre((j + 0.5) / h - 1, (i + 0.5) / h - 1);
        v = vero ? v * (1 - c) : std::max(v, c);
      }
  }
  std::vector<std::uint8_t> px(static_cast<size_t>(side) * side * 4, 0);
  for (size_t q = 0; q < valore.size(); ++q) {
    const double a = vero ? (1 - valore[q]) * 0.825 : valore[q];
    if (!(a > 0)) continue;
    std::uint8_t* p = &px[q * 4];
    p[0] = p[1] = p[2] = 255;
    p[3] = static_cast<std::uint8_t>(std::clamp(std::round(a * 255), 0.0, 255.0));
  }
  return px;
}

}  // namespace

std::vector<std::uint8_t> pixelImprontaAgoGpu(int side, TattooNeedlePreset preset) {
  return pixelImprontaAgoGpu(side, improntaAgo(preset, 1));
}

std::vector<std::uint8_t> pixelImprontaAgoGpu(int side, const ImprontaAgo& rec) {
  return pixelImprontaAgoGpu(side, rec, aaGpu(side / 2.0));
}

std::vector<std::uint8_t> pixelImprontaAgoGpu(int side, const ImprontaAgo& rec, double aa) {
  if (side <= 0) return {};
  if (rec.footprint >= kFootprintTrueSize ||
      (rec.footprint != kFootprintRoundLiner && rec.clusterSpread >= 0.001))
    return pixelAgoPerAgo(side, rec, aa);
  const double h = side / 2.0;
  std::vector<std::uint8_t> px(static_cast<size_t>(side) * side * 4, 0);
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      const double a = alphaImprontaAgo(rec, (j + 0.5) / h - 1, (i + 0.5) / h - 1, aa);
      if (!(a > 0)) continue;
      std::uint8_t* p = &px[(static_cast<size_t>(i) * side + j) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(std::clamp(std::round(a * 255), 0.0, 255.0));
    }
  }
  return px;
}

double raggioAgoImpronta(const ImprontaAgo& rec) {
  if (rec.footprint >= kFootprintTrueSize) return rec.clusterSpread * 0.5;
  if (rec.footprint == kFootprintRoundLiner || rec.clusterSpread < 0.001) return 0.24;
  return std::max(rec.dotMicro, 0.02);
}

bool improntaSeguiDirezione(const ImprontaAgo& rec) {
  if (rec.footprint == kFootprintRoundLiner || rec.clusterSpread < 0.001) return false;
  return rec.footprint != kFootprintRing && rec.footprint != kFootprintTrueSize &&
         rec.footprint != kFootprintTrueSize + kFootprintRing;
}

bool usaAgoComeGpu(const std::optional<QString>& id) {
  return id && (id->startsWith(QLatin1String("pen.tip.")) || id->startsWith(QLatin1String("machine.tip.")));
}

std::optional<TattooNeedlePreset> presetAgoDaBrushId(const std::optional<QString>& id) {
  if (!usaAgoComeGpu(id)) return std::nullopt;
  return needlePresetFromName(id->section(QLatin1Char('.'), -1));
}

double anelloRosetta(int n) {
  const int f = innerCount(n);
  const int m = std::max(n - f, 1);
  const double chord = m >= 2 ? 0.5 / std::sin(std::numbers::pi / m) : 0.0;
  const double inner = f == 0 ? -1.0 : f == 1 ? 0.0 : f == 3 ? 1 / std::sqrt(3.0) : 1.0;
  return std::max(chord, inner + 1);
}

double larghezzaFascioInAghi(NeedleFamily f, int n) {
  const double x = n - 1;
  switch (f) {
    case NeedleFamily::fl:
      return x + 1.5;
    case NeedleFamily::mg:
      return 0.85 * x + 1.4;
    case NeedleFamily::rm:
      return 0.9 * x + 1.4;
    case NeedleFamily::rs:
      return 2 * (1.2 * anelloRosetta(n) + 0.575);
    case NeedleFamily::rl:
      return 2 * (anelloRosetta(n) + 0.65);
  }
  return x + 1.5;
}

double dischettoInAghi(NeedleFamily f) {
  switch (f) {
    case NeedleFamily::rl:
      return 0.65;
    case NeedleFamily::rs:
      return 0.575;
    case NeedleFamily::rm:
    case NeedleFamily::mg:
      return 0.7;
    case NeedleFamily::fl:
      return 0.75;
  }
  return 0.65;
}

AgoDelFascio agoDelFascio(NeedleFamily f, int n, int i) {
  const double c = i - (n - 1) / 2.0;
  if (f == NeedleFamily::fl) return {1, 0.75, c, 0};
  if (f == NeedleFamily::rl || f == NeedleFamily::rs) {
    const double q = f == NeedleFamily::rs ? 1.2 : 1.0;
    const double rho0 = f == NeedleFamily::rs ? 0.575 : 0.65;
    const int inner = innerCount(n);
    const double R = anelloRosetta(n);
    auto onCircle = [q, rho0](double theta, double rc) -> AgoDelFascio {
      return {1, rho0, std::cos(theta) * rc * q, std::sin(theta) * rc * q};
    };
    if (i < inner) {
      if (inner == 1) return {1, std::max(rho0, R * q - rho0 - 0.05), 0, 0};
      if (inner == 3)
        return onCircle(i * 2 * std::numbers::pi / 3 + std::numbers::pi / 2, 1 / std::sqrt(3.0));
      if (i == 0) return {1, rho0, 0, 0};
      return onCircle((i - 1) * 2 * std::numbers::pi / 6 + std::numbers::pi / 2, 1);
    }
    return onCircle((i - inner) * 2 * std::numbers::pi / std::max(n - inner, 1) + 0.32, R);
  }
  const double u = rowPosition(i, n);
  const double y0 = i % 2 == 1 ? 0.43 : -0.43;
  if (f == NeedleFamily::mg) return {1, 0.7, c * 0.85, y0};
  const double W = larghezzaFascioInAghi(NeedleFamily::rm, n);
  const double g = 0.2 * u * u;
  return {std::max(1 - g, 0.4), std::max(1 - 0.7 * g, 0.5) * 0.7, c * 0.9, y0 + (1 - u * u) * W * 0.08};
}

}  // namespace orv

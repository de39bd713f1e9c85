#include "orv_design_core/src/painter_rules/tattoo_machine_sampler.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>

#include "orv_design_core/src/brushes/needle_footprint.h"
#include "orv_design_core/src/plane_math.h"

namespace orv {
namespace {

double finiteOrFallback(double v, double fallback) {
  return std::isfinite(v) ? v : fallback;
}

TattooMachineSampler::UniformRandom defaultRandom() {
  auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
  return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

}  // namespace

TattooMachineSampler::TattooMachineSampler(UniformRandom random)
    : random_(random ? std::move(random) : defaultRandom()) {}

void TattooMachineSampler::reset(QPointF position, std::optional<std::int64_t> timeUs, bool stessoTratto) {
  lastPosition_ = position;
  lastTime_ = timeUs;
  carryPx_ = 0;
  inkTravelPx_ = 0;
  smoothedSpeed_ = lastSpeed_ = kInitialSpeed;
  pendingPx_ = 0;
  lastDirection_ = {0, 0};
  if (!stessoTratto) wristBar_ = BarraDelPolso();
}

namespace {

// Dwell: a hand that stops leaves less ink, not a blot. `e` is the tuning's edge fade, `s`
// the clamped speed, `v` the raw one, `u` this move's direction.
double dwellFactor(double e, double s, double v, double smoothedSpeed, QPointF u, QPointF lastDirection) {
  const double w = std::clamp((110 - s) / 110, 0.0, 1.0);
  double E = std::clamp(1 - 1.35 * e * w * w * w, 0.0, 1.0);
  if (e > 0.02 && s < 32) E *= std::clamp(1 - std::clamp((32 - s) / 32, 0.0, 1.0) * e, 0.0, 1.0);
  if (e >= 0.55 && s < 14) E = 0;
  if (e > 1 && s < 24) E = 0;
  if (e > 0.02) {
    double b = 0;
    if (smoothedSpeed > 180) b = std::clamp(1 - v / (0.55 * smoothedSpeed), 0.0, 1.0);
    if (std::hypot(lastDirection.x(), lastDirection.y()) > 0.5 && smoothedSpeed > 120) {
      const double c = u.x() * lastDirection.x() + u.y() * lastDirection.y();
      if (c < 0.5) b = std::max(b, 0.75 * std::clamp((0.5 - c) / 1.5, 0.0, 1.0));
    }
    if (b > 0.02) E = std::clamp(E * (1 - 0.85 * b * e), 0.0, 1.0);
  }
  return E;
}

// What every hit of one pointer move shares.
struct HitsOfMove {
  double spacing = 0;
  double sizeFixed = 0;
  double opacityFixed = 0;
  double jitterAmp = 0;
  double floorOpacity = 0;
  double saturation = 0;
  double spread = 0;
  QPointF blowoutOffset{0, 0};
  bool blowout = false;
};

// The spacing, size and opacity of this move's hits from the pressure `p`, the clamped
// speed `s`, the move's length, its dwell factor `E` (with the edge fade `e`) and the count
// of needle tracks.
HitsOfMove hitsOfMove(const TattooMachineSettings& settings, const NeedleStrokeLiveTuning& T, double p,
                      double phi, double s, double dist, double E, double e, size_t n) {
  HitsOfMove h;
  const TattooNeedlePreset needle = settings.needle;
  const double f = tattooMachineHzFromVoltage(settings.voltage) * std::clamp(T.hzScale, 0.15, 3.0);
  const double rawSpacing = f > 1e-6 ? s / f : dist;
  const std::optional<double> agoPx = settings.agoPx;
  double dotRef = 0;
  if (agoPx)
    dotRef =
        dischettoInAghi(family(needle)) * 0.7 * *agoPx * (0.55 + 0.45 * std::clamp(p, 0.05, 1.0)) / 0.865;
  const double L =
      std::clamp(rawSpacing * std::clamp(T.spacingScale, 0.2, 3.0), std::clamp(T.spacingMinPx, 0.05, 2.0),
                 std::clamp(T.spacingMaxPxSim, 4.0, 80.0));
  const bool rl = isRoundLiner(needle) || usesRlEngineParity(needle);
  const double k = smoothstep(std::clamp(s / 900, 0.0, 1.0));
  const double fade = T.speedFadeEnabled ? std::clamp(T.speedFadeStrength, 0.0, 2.0) : 0.0;
  const double A = std::clamp(1 - (rl ? 0.68 : 0.5) * k * fade, 0.05, 1.0);
  const double D = agoPx ? std::max(2 * dotRef, 0.5) : std::max(2 * baseDotRadius(needle), 0.5);
  const double g = std::clamp((L / D - 1.15) / 1.35, 0.0, 1.0);
  const double Rf = 1 - (rl ? 0.16 : 0.22) * k * fade;
  const double slow = std::clamp((90 - s) / 90, 0.0, 1.0);
  const double boost = T.slowBoostEnabled ? std::clamp(T.slowBoostStrength, 0.0, 2.0) : 0.0;

  const double diameterScale = settings.diameterScale();
  const double rho = baseDotRadius(needle) * diameterScale * std::clamp(settings.strokeMm / 3.2, 0.75, 1.35) *
                     std::clamp(T.radiusScale, 0.25, 3.0) *
                     (0.52 + 0.52 * p * std::clamp(T.pressureRadiusBlend, 0.0, 1.5)) * Rf *
                     (1 + 0.14 * slow * boost);
  const double C = std::clamp(L / std::max(1.25 * rho, 0.5), 0.34, 1.0);
  const double Rb = barSpreadPx(needle) * diameterScale * std::clamp(T.spreadScale, 0.3, 2.5);
  const double K = n >= 9 ? 0.52 : n >= 6 ? 0.68 : n >= 4 ? 0.82 : 1.0;
  const double J = T.jitterEnabled ? std::clamp(T.jitterScale, 0.0, 3.0) : 0.0;

  const double hitDepth = TattooMachineSettings::hitDepth(p, settings.strokeMm);
  const double risk = TattooMachineSettings::blowoutRisk(p, settings.skinResistance, settings.strokeMm);
  h.blowout = !settings.suppressBlowout && risk > 0.42 && hitDepth > 0.5 && p > 0.35;
  const double P = std::clamp(T.pressureOpacityBlend, 0.0, 1.0);
  const double m = std::clamp((std::clamp(p, 0.0, 1.0) - 0.1) / 0.7, 0.0, 1.0);
  double base = h.blowout ? 0.95 : rl ? 0.96 : 0.9;
  if (agoPx) base /= 0.8;
  h.opacityFixed = base * (A + smoothstep(g) * (1 - A) * 0.85) * (1 + 0.1 * slow * boost) * E * C *
                   settings.inkDensity * (1 - P + P * smoothstep(m)) * std::clamp(T.opacityScale, 0.15, 2.0);
  if (h.blowout && std::abs(phi) > 0.04)
    h.blowoutOffset = QPointF(std::cos(phi), std::sin(phi)) * (0.11 * Rb * risk);
  h.spacing = L;
  h.spread = Rb;
  h.jitterAmp = (0.35 + 0.18 * Rb) * K * J * 0.85;
  h.floorOpacity = E < 0.25 || e > 0.35 ? 0.0 : 0.06;
  const double Z = 1 + 0.25 * (1 - settings.skinResistance);
  h.sizeFixed = rho * (0.86 + 0.28 * hitDepth) * Z * (h.blowout ? 1.14 : 1.0);
  h.saturation = 1800 / std::clamp(T.inkSatDecayScale, 0.25, 4.0);
  return h;
}

}  // namespace

void TattooMachineSampler::sampleTo(QPointF to, std::int64_t timeUs, std::vector<MachineDot>& dots,
                                    const TattooMachineSettings& settings, double pressure, double phi,
                                    double tau, const std::optional<NeedleStrokeLiveTuning>& liveTuning,
                                    bool allaVelocitaDiPrima) {
  // Broken pointer values take the pointer pipeline's defaults instead of poisoning the stroke.
  const double p = finiteOrFallback(pressure, 0.45);
  phi = finiteOrFallback(phi, 0);
  tau = finiteOrFallback(tau, 0);
  const NeedleStrokeLiveTuning T = liveTuning.value_or(NeedleStrokeLiveTuning{});

  const QPointF d = to - lastPosition_;
  const double dist = std::hypot(d.x(), d.y());
  if (!std::isfinite(dist)) return;
  if (dist < 1e-9) {
    lastPosition_ = to;
    return;
  }
  const QPointF u = d / dist;
  const std::optional<double> barAngle = wristBar_.avanza(lastPosition_, to);
  const double theta = barAngle.value_or(std::atan2(u.y(), u.x()));

  double dt = 16;
  if (lastTime_) dt = std::clamp(static_cast<double>((timeUs - *lastTime_) / 1000), 1.0, 120.0);
  dt = std::max(dt, 8.0);
  lastTime_ = timeUs;

  double v;
  if (!allaVelocitaDiPrima) {
    v = (pendingPx_ + dist) / (dt / 1000);
    pendingPx_ = 0;
    lastSpeed_ = v;
    smoothedSpeed_ = 0.38 * v + 0.62 * smoothedSpeed_;
  } else {
    v = lastSpeed_;
    pendingPx_ += dist;
  }
  const double s = std::clamp(std::min(v, 1.22 * smoothedSpeed_ + 420), 0.0, 3200.0);

  const double e = std::clamp(T.edgeAccumFade, 0.0, 1.5);
  const double E = dwellFactor(e, s, v, smoothedSpeed_, u, lastDirection_);
  lastDirection_ = u;

  const std::vector<NeedleTrackConfig> tracks = trackConfigs(settings.needle);
  const HitsOfMove h = hitsOfMove(settings, T, p, phi, s, dist, E, e, tracks.size());
  const QPointF along(std::cos(theta), std::sin(theta));
  const QPointF across(-std::sin(theta), std::cos(theta));
  // A huge jump at a tiny spacing would make unbounded hits: spread them instead.
  const double hitStep = std::max(h.spacing, dist / kMaxHitsPerMove);

  double step = hitStep - carryPx_;
  double at = 0;
  bool anyHit = false;
  for (int hits = 0; step <= dist - at + 1e-9 && hits <= kMaxHitsPerMove; ++hits) {
    anyHit = true;
    inkTravelPx_ += step;
    at += step;
    const double Q = std::clamp(inkTravelPx_ / h.saturation, 0.0, 0.5);
    const double H = h.opacityFixed * (1 - Q);
    for (const NeedleTrackConfig& t : tracks) {
      const double r1 = random_(), r2 = random_();
      const QPointF jitter((2 * r1 - 1) * h.jitterAmp, (2 * r2 - 1) * h.jitterAmp);
      const QPointF centre = lastPosition_ + u * (at + t.alongOffset * h.spacing) +
                             along * (t.depth * h.spread) + across * (t.lateral * h.spread) + jitter +
                             h.blowoutOffset;
      const double o = std::clamp(t.opacityMul * H * (0.88 + 0.12 * random_()), h.floorOpacity, 1.0);
      if (o < 0.02) continue;
      const double radius = t.sizeMul * h.sizeFixed * (0.92 + 0.18 * random_());
      dots.push_back({centre, radius, o, h.blowout, 1 + 0.35 * tau, s, theta + 0.18 * tau});
    }
    step = hitStep;
  }
  carryPx_ = anyHit ? dist - at : carryPx_ + dist;
  lastPosition_ = to;
}

void TattooMachineSampler::sampleBundlesToDrawStroke(DrawStroke& stroke, QPointF to, std::int64_t timeUs,
                                                     std::vector<MachineDot>& dots,
                                                     const TattooMachineSettings& settings, double pressure,
                                                     bool allaVelocitaDiPrima,
                                                     const std::optional<NeedleStrokeLiveTuning>& liveTuning,
                                                     double stylusAzimuthRad, double tilt01) {
  dots.clear();
  sampleTo(to, timeUs, dots, settings, pressure, stylusAzimuthRad, tilt01, liveTuning, allaVelocitaDiPrima);
  appendBundlesFromScratch(dots, settings, stroke, pressure, stylusAzimuthRad, tilt01);
}

void TattooMachineSampler::appendBundlesFromScratch(const std::vector<MachineDot>& dots,
                                                    const TattooMachineSettings& settings, DrawStroke& stroke,
                                                    double pressure, double azimuth, double tilt01) {
  const int n = static_cast<int>(trackConfigs(settings.needle).size());
  if (n == 0) return;
  for (int start = 0; start + n <= static_cast<int>(dots.size()); start += n)
    stroke.points.push_back(_strokePointFromNeedleBundle(n, dots, start, pressure, azimuth, tilt01));
}

StrokePoint TattooMachineSampler::_strokePointFromNeedleBundle(int n, const std::vector<MachineDot>& dots,
                                                               int start, double pressure, double azimuth,
                                                               double tilt01) {
  QPointF sum(0, 0);
  double opacity = 0, stretch = 0;
  for (int i = start; i < start + n; ++i) {
    const MachineDot& d = dots[static_cast<size_t>(i)];
    sum += d.position;
    opacity += d.o;
    stretch += d.ts;
  }
  const double meanO = opacity / n;
  const double p = std::clamp(pressure, 0.0, 1.0);
  return StrokePoint(sum / n, std::clamp(p * std::clamp(meanO / 0.88, 0.12, 1.15), 0.05, 1.0),
                     std::clamp(tilt01 * (stretch / n), 0.0, 1.0), azimuth, p, std::clamp(meanO, 0.0, 1.0));
}

void TattooMachineSampler::appendReleaseBlowout(QPointF position, std::int64_t timeUs,
                                                std::vector<MachineDot>& dots,
                                                const TattooMachineSettings& settings, bool skip, double p,
                                                double phi, double tau) {
  if (settings.suppressBlowout || skip) return;
  if (!std::isfinite(p)) return;
  phi = finiteOrFallback(phi, 0);
  tau = finiteOrFallback(tau, 0);
  const double risk = TattooMachineSettings::blowoutRisk(p, settings.skinResistance, settings.strokeMm);
  if (risk < 0.42 || p < 0.4) return;
  const double strength = std::clamp((p - 0.4) / 0.6, 0.0, 1.0) * std::clamp((risk - 0.38) / 0.62, 0.0, 1.0);
  if (strength < 0.14) return;
  const double spread = barSpreadPx(settings.needle);
  const double strokeScale = std::clamp(settings.strokeMm / 3.2, 0.75, 1.35);
  const double baseCount = risk > 0.82 ? 6 : risk > 0.62 ? 4 : 2;
  const int count = std::max(static_cast<int>(std::round(baseCount * strength * std::pow(p, 1.15))), 1);
  const double heavy = std::clamp((p - 0.5) / 0.5, 0.0, 1.0);
  const double opacity = std::clamp(strength * heavy * (0.2 + 0.38 * risk), 0.06, 0.72);
  for (int i = 0; i < count; ++i) {
    const double r = random_();
    const double direction = std::abs(phi) > 0.05 ? phi + 0.75 * (2 * r - 1) : 2 * std::numbers::pi * r;
    const double distance = (0.4 + 1.15 * random_()) * spread;
    const double radius = baseDotRadius(settings.needle) * strokeScale * (2 + 1.1 * risk + 0.5 * random_());
    dots.push_back({position + QPointF(std::cos(direction), std::sin(direction)) * distance, radius, opacity,
                    true, 1 + 0.25 * tau, 0, direction});
  }
  lastTime_ = timeUs;
}

}  // namespace orv

#include "orv_design_core/src/canvas/canvas_render_stamps.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "orv_design_core/src/brushes/needle_footprint.h"
#include "orv_design_core/src/brushes/stamp_brush_grain.h"
#include "orv_design_core/src/canvas/canvas_render_needles.h"
#include "orv_design_core/src/canvas/canvas_render_strokes.h"
#include "orv_design_core/src/canvas/geometry/canvas_vector_stroke_width.h"
#include "orv_design_core/src/canvas/geometry/stamp_tint.h"
#include "orv_design_core/src/painter_rules/stamp_rules.h"

namespace orv {

namespace {

double sign(double v) {
  return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0;
}

StampSite siteAt(const DrawStroke& s, size_t i, double direction, bool discrete, double taper) {
  const StrokePoint& p = s.points[i];
  return {p.position(),
          direction,
          StudioPressureCurve::apply(p.pressure()),
          p.tilt(),
          discrete ? p.azimuth() : 0.0,
          taper};
}

std::vector<double> directions(const std::vector<StrokePoint>& pts) {
  std::vector<double> out(pts.size(), 0.0);
  for (size_t i = 0; i < pts.size(); ++i) {
    const size_t a = i == 0 ? 0 : i - 1, b = i == 0 ? 1 : i;
    if (b >= pts.size()) continue;
    const QPointF d = pts[b].position() - pts[a].position();
    out[i] = std::atan2(d.y(), d.x());
  }
  return out;
}

// The inker's solid tip piles up to the whole ink wherever its stamps overlap, so a
// translucent ink would lay it nearly opaque; it and the artist's own copies of it.
bool pilesUpToTheWholeInk(const StampBrush& brush) {
  return brush.id.startsWith(QLatin1String("stamp.inker"));
}

// Where the stamps of the sites leave ink: each at up to its jittered size and scattered.
QRectF stampsBox(const std::vector<StampSite>& sites, const StampBrush& brush, double size) {
  QPointF lo = sites.front().position, hi = lo;
  for (const StampSite& site : sites) {
    lo = QPointF(std::min(lo.x(), site.position.x()), std::min(lo.y(), site.position.y()));
    hi = QPointF(std::max(hi.x(), site.position.x()), std::max(hi.y(), site.position.y()));
  }
  const double s = std::fabs(size);
  const double reach =
      s * (1 + std::fabs(brush.sizeJitter)) * std::numbers::sqrt2 / 2 + std::fabs(brush.scatter) * s + 2;
  return QRectF(lo, hi).adjusted(-reach, -reach, reach, reach);
}

}  // namespace

double StampRandom::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return double(z >> 11) * (1.0 / 9007199254740992.0);
}

bool isDiscreteStampTip(const QString& id) {
  for (const char* prefix : {"machine.", "imported.", "needle.", "tattoo.", "blowout."}) {
    if (id.startsWith(QLatin1String(prefix))) return true;
  }
  return false;
}

double stampStep(double spacing, double size) {
  const double step = spacing * size;
  if (std::isnan(step)) return 0.35;
  // Below 0.35 / 3 the upper bound falls under the lower one; the lower bound wins so
  // that a stroke can never stall on a zero step.
  return std::max(0.35, std::min(step, 3.0 * size));
}

namespace {

double directionAt(const std::vector<StrokePoint>& pts, size_t i) {
  const size_t a = i == 0 ? 0 : i - 1, b = i == 0 ? 1 : i;
  if (b >= pts.size()) return 0.0;
  const QPointF d = pts[b].position() - pts[a].position();
  return std::atan2(d.y(), d.x());
}

// The arc-length walk of a brush that is not a discrete tip, from segment `from` on (segment
// j runs from point j - 1 to point j), d being the next stamp's distance and c the length
// before segment `from`; both are left where the walk stopped.
template <typename Direction, typename Length>
void walkFrom(const DrawStroke& s, size_t from, double step, double total, double taperIn, double taperOut,
              const Direction& theta, const Length& lengthOf, double& d, double& c,
              std::vector<StampSite>& sites) {
  const auto& pts = s.points;
  for (size_t j = from; j < pts.size(); ++j) {
    const double len = lengthOf(j);
    while (d <= c + len + 0.000001 && c <= total) {
      const double f = len <= 0.000001 ? 0.0 : std::clamp(d - c, 0.0, len) / len;
      const StrokePoint &a = pts[j - 1], &b = pts[j];
      StampSite site;
      site.position = a.position() + (b.position() - a.position()) * f;
      site.pressure =
          StudioPressureCurve::apply(a.pressure()) * (1 - f) + StudioPressureCurve::apply(b.pressure()) * f;
      site.tilt = a.tilt() + (b.tilt() - a.tilt()) * f;
      const double before = theta(j - 1), after = theta(j);
      site.direction = before + (after - before) * f;
      site.azimuth = 0;
      site.taper = taperFactor(std::clamp(d / total, 0.0, 1.0), taperIn, taperOut);
      sites.push_back(site);
      d += step;
    }
    c += len;
  }
}

// The walk of the stroke under the pen laid out last on this thread, and where it stopped.
// The frames of a line lay it out again and again with a few more points each (each box of a
// frame with none), and without tapers the sites of the points it had stay as they were:
// laying out all of a long stroke's thousands of sites was a fifth of a frame.
// The sites read the brush only through the step (a discrete tip is never walked).
struct WalkUnderThePen {
  double step = 0;
  std::vector<StrokePoint> points;
  std::vector<StampSite> sites;
  double d = 0, c = 0;

  bool continuedBy(const DrawStroke& s, double nextStep) const {
    const std::vector<StrokePoint>& pts = s.points.vec();
    return points.size() >= 2 && points.size() <= pts.size() && step == nextStep &&
           std::equal(points.begin(), points.end(), pts.begin());
  }
};

}  // namespace

std::vector<StampSite> stampSites(const DrawStroke& s, const StampBrush& brush, StampTapers tapers) {
  std::vector<StampSite> sites;
  const auto& pts = s.points;
  if (pts.empty()) return sites;
  const bool tapered = tapers == StampTapers::alongTheStroke;
  const double taperIn = tapered ? brush.taperIn : 0, taperOut = tapered ? brush.taperOut : 0;
  const bool discrete = isDiscreteStampTip(brush.id);
  const double step = stampStep(brush.spacing, s.width * s.widthScale);
  const auto segment = [&](size_t j) { return QLineF(pts[j - 1].position(), pts[j].position()).length(); };
  thread_local WalkUnderThePen kept;
  if (!tapered && !discrete && kept.continuedBy(s, step)) {
    // The sites walked so far stand; the walk goes on over the new points. Every partial
    // length stays within the whole one, and without tapers no site reads the whole length.
    const size_t from = kept.points.size();
    const double total = std::numeric_limits<double>::infinity();
    walkFrom(
        s, from, step, total, 0, 0, [&](size_t i) { return directionAt(pts.vec(), i); }, segment, kept.d,
        kept.c, kept.sites);
    kept.points.insert(kept.points.end(), pts.vec().begin() + std::ptrdiff_t(from), pts.vec().end());
    return kept.sites;
  }
  const std::vector<double> theta = directions(pts);
  std::vector<double> lengths(pts.size(), 0.0);
  double total = 0;
  for (size_t i = 1; i < pts.size(); ++i) total += lengths[i] = segment(i);
  if (pts.size() == 1 || (discrete && total < 0.001)) {
    sites.push_back(siteAt(s, 0, theta[0], discrete, discrete ? 1.0 : taperFactor(0.5, taperIn, taperOut)));
    return sites;
  }
  if (total < 0.001) return sites;
  if (!discrete) {
    double d = 0, c = 0;
    walkFrom(
        s, 1, step, total, taperIn, taperOut, [&](size_t i) { return theta[i]; },
        [&](size_t j) { return lengths[j]; }, d, c, sites);
    if (!tapered) kept = WalkUnderThePen{step, pts.vec(), sites, d, c};
    return sites;
  }
  size_t n = pts.size();
  // A closed loop of needle hits is not stamped twice where it meets itself.
  if (n >= 3 && QLineF(pts.front().position(), pts.back().position()).length() < 1.2) --n;
  for (size_t j = 0; j < n; ++j) {
    const double t = n > 1 ? double(j) / double(n - 1) : 0.0;
    sites.push_back(siteAt(s, j, theta[j], true, taperFactor(t, taperIn, taperOut)));
  }
  return sites;
}

void CanvasRenderStamps::_drawStampStroke(Canvas& canvas, const DrawStroke& stroke, const StampBrush& brush,
                                          StampTapers tapers) const {
  if (usaAgoComeGpu(stroke.brushId)) {
    NeedleStrokePainterInputs needles;
    needles.anniPelleVivi = painter_.inputs().anniPelleVivi.get();
    needles.anniPelle = painter_.inputs().anniPelle;
    needles.rasterBakeUsesRealStamps = painter_.inputs().rasterBakeUsesRealStamps;
    _drawNeedleStrokeLikeGpu(canvas, stroke, brush, needles);
    return;
  }
  if (!brush.tipImage || brush.tipImage->isNull()) return;
  const std::vector<StampSite> sites = stampSites(stroke, brush, tapers);
  if (sites.empty()) return;
  quint32 ink = strokeInk(stroke);
  const double wet = std::clamp(stroke.wetMix.valore(), 0.0, 1.0);
  const quint32 fallback = painter_.inputs().wetMixFallbackColor.value_or(painter_.backgroundColor());
  const double size = stroke.width * stroke.widthScale;
  StampRandom random(stroke.seed);
  CanvasPaint paint;
  paint.antiAlias = true;
  paint.blendMode = brush.blendMode;
  // A translucent ink is then the ceiling of the whole stroke: its stamps are laid with the
  // whole ink in one layer at the ink's alpha, as the engine composes them.
  CanvasAutoRestore ceiling(canvas);
  const double inkAlpha = double(ink >> 24) / 255.0;
  if (pilesUpToTheWholeInk(brush) && inkAlpha < kPenOpaqueEnough) {
    canvas.saveLayer(stampsBox(sites, brush, size), CanvasPaint::layer(inkAlpha));
    ink |= 0xFF000000u;
  }
  for (const StampSite& site : sites) {
    _paintStampAt(ink, brush, canvas, site, *brush.tipImage, paint, random, fallback, wet, size);
  }
}

void CanvasRenderStamps::_paintStampAt(quint32 ink, const StampBrush& brush, Canvas& canvas,
                                       const StampSite& site, const QImage& tip, CanvasPaint& paint,
                                       StampRandom& random, quint32 fallback, double wet, double size) const {
  const double p = std::clamp(site.pressure, 0.0, 1.0);
  const double k = brush.sizeJitter > 0 ? 1 + (2 * random.next() - 1) * brush.sizeJitter : 1.0;
  double d = (1 - brush.pressureToSize + brush.pressureToSize * p) * size * k * (0.5 + 0.5 * site.taper);
  d = std::max({d, 0.45, 0.32 * size});
  paint.filterQuality = d >= 20 ? CanvasFilterQuality::high : CanvasFilterQuality::medium;
  const bool machine = brush.id.startsWith(QLatin1String("machine."));
  double scatter = brush.scatter * size;
  if (machine) scatter *= 0.07 + 0.93 * p * p;
  double dx = 0, dy = 0;
  if (scatter > 0) {
    dx = (2 * random.next() - 1) * scatter;
    dy = (2 * random.next() - 1) * scatter;
  }
  double phi = brush.followDirection ? site.direction : 0.0;
  if (brush.tiltToAngle > 0) phi += site.tilt * brush.tiltToAngle;
  if (brush.angleJitter > 0) phi += (2 * random.next() - 1) * brush.angleJitter;
  double o = 1.0;
  if (machine) {
    o = std::clamp(0.07 + 0.93 * std::pow(p, 1.42), 0.05, 1.0);
    if (brush.pressureToOpacity > 0) o *= 1 - brush.pressureToOpacity + brush.pressureToOpacity * p;
  } else if (brush.pressureToOpacity > 0) {
    o = 1 - brush.pressureToOpacity + brush.pressureToOpacity * p;
  }
  const QPointF c = site.position + QPointF(dx, dy);
  // A repaint of a box lays only the stamps whose ink reaches it, a machine tip's bleed
  // included; a wet stamp that picks its colour up from the ink laid so far carries its
  // colour on to the next ones, so it is laid anyway.
  const bool wetStamp = wet > 0.000001;
  const bool carriesOn = wetStamp && !painter_.inputs().wetMixSampler;
  double reach = d / 2 * std::numbers::sqrt2;
  if (machine) reach = std::max(reach, 0.44 * std::fabs(size) + 1.22 * reach + 3 * 8.0);
  if (!carriesOn && outsideTheClip(canvas, QRectF(c.x() - reach, c.y() - reach, 2 * reach, 2 * reach)))
    return;
  const double g = StampBrushGrain::grainOpacityMultiplier(brush, c);
  if (wetStamp) ink = lerpArgb(ink, _wetPickUp(c, fallback), 0.92 * wet);
  const double alpha = std::clamp(double(ink >> 24) / 255.0 * brush.flow * o * site.taper * g, 0.0, 1.0);
  if (alpha < 0.01) return;
  if (machine && p > 0.52) {
    const double b = std::clamp((p - 0.52) / 0.48, 0.0, 1.0);
    const double tl = std::clamp(site.tilt, 0.0, 1.0);
    const double side = std::fabs(site.azimuth) <= 0.05 ? 0.0 : sign(std::sin(site.azimuth - site.direction));
    const quint32 bleed = lerpArgb(ink, 0xFF7A8BAD, std::clamp(0.28 + 0.38 * b, 0.0, 0.65));
    const double beta = (0.022 + 0.13 * b * (0.5 + 0.5 * tl)) * brush.flow * site.taper * g;
    auto bleedPass = [&](QPointF centre, double sigma, double side, double opacity) {
      CanvasPaint blur;
      blur.antiAlias = true;
      blur.filterQuality = paint.filterQuality;
      blur.maskBlurSigma = sigma;
      CanvasAutoRestore restore(canvas);
      canvas.save();
      canvas.translate(centre.x(), centre.y());
      if (phi != 0) canvas.rotate(phi);
      drawTip(canvas, tip, QRectF(-side / 2, -side / 2, side, side), bleed, opacity, blur);
    };
    const QPointF normal(-std::sin(site.direction), std::cos(site.direction));
    bleedPass(c + normal * (size * (0.06 + 0.38 * b) * side), 2.2 + 5.8 * b, (1 + 0.22 * b) * d, beta);
    if (std::fabs(site.azimuth) <= 0.05 && p > 0.62)
      bleedPass(c, 1.6 + 3.5 * b, (1 + 0.1 * b) * d, 0.45 * beta);
  }
  CanvasAutoRestore restore(canvas);
  canvas.save();
  canvas.translate(c.x(), c.y());
  if (phi != 0) canvas.rotate(phi);
  drawTip(canvas, tip, QRectF(-d / 2, -d / 2, d, d), ink, alpha, paint);
  // The next stamps of this and the following strokes drag this colour along.
  const std::shared_ptr<WetStrokeFlowBuffer>& flow = painter_.inputs().wetStrokeFlow;
  if (wetStamp && flow && alpha >= 0.02) flow->record(c, QColor::fromRgba(argbWithAlpha(ink, alpha)));
}

quint32 CanvasRenderStamps::_wetPickUp(QPointF centre, quint32 fallback) const {
  const DesignCanvasPainterInputs& in = painter_.inputs();
  if (in.wetMixSampler) return in.wetMixSampler->sampleStraight(centre).rgba();
  if (in.wetStrokeFlow) {
    if (const std::optional<QColor> near = in.wetStrokeFlow->sampleNear(centre)) return near->rgba();
  }
  return fallback;
}

void CanvasRenderStamps::drawTip(Canvas& canvas, const QImage& tip, const QRectF& target, quint32 ink,
                                 double alpha, const CanvasPaint& paint) const {
  drawTintedStampImageRect(canvas, target, tip, ink, painter_.inputs().rasterBakeUsesRealStamps, alpha,
                           QRectF(tip.rect()), paint);
}

}  // namespace orv

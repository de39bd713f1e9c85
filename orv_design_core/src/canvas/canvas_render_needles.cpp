#include "orv_design_core/src/canvas/canvas_render_needles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/needle_footprint.h"
#include "orv_design_core/src/brushes/needle_prints.h"
#include "orv_design_core/src/brushes/needle_tip_images.h"
#include "orv_design_core/src/brushes/pennello_shader.h"
#include "orv_design_core/src/canvas/canvas_render_strokes.h"
#include "orv_design_core/src/canvas/geometry/secchiello_tratto.h"
#include "orv_design_core/src/canvas/geometry/stamp_tint.h"
#include "orv_design_core/src/painter_rules/barra_del_polso.h"
#include "orv_design_core/src/painter_rules/sfumino_come_gpu.h"

namespace orv {

namespace {

constexpr double kMinAlpha = 0.004;
constexpr double kMinRadius = 0.05;

bool isBundle(int footprint, double clusterSpread) {
  return footprint != 0 && clusterSpread >= 0.001;
}

// The stroke goes through _drawNeedleStrokeLikeGpu, one hit per point, each hit from its
// own point alone (the bar's turn aside).
bool drawnHitByHit(const DrawStroke& s) {
  if (s.isEraser || s.isMeasureQuote || isSecchielloStroke(s) || isSfuminoStroke(s) ||
      !usaAgoComeGpu(s.brushId))
    return false;
  const StampBrushPtr brush = BrushRegistry::instance().byId(s.brushId);
  return brush && brush->tipImage && !brush->tipImage->isNull();
}

// What the hits read of a stroke besides its points.
bool sameInk(const DrawStroke& a, const DrawStroke& b) {
  return a.brushId == b.brushId && a.color == b.color && a.width == b.width && a.widthScale == b.widthScale &&
         a.aghi == b.aghi && a.agoPx == b.agoPx;
}

// How far from its point the ink of one hit can reach: the widest hit, turned.
double hitReach(const DrawStroke& s, double anni) {
  std::optional<double> agoPx;
  if (s.agoPx) agoPx = *s.agoPx * s.widthScale;
  const ImprontaAgo impronta =
      improntaAgo(presetAgoDaBrushId(s.brushId), s.width * s.widthScale, s.aghi, agoPx);
  const double growth = crescitaAnniUv(anni, raggioAgoImpronta(impronta));
  const double r =
      needleHitRadius(impronta.radius, impronta.footprint, impronta.clusterSpread, 1.0) * (1 + growth);
  return std::isfinite(r) ? std::max(r, 0.0) * std::numbers::sqrt2 + 2 : 0;
}

// The first point whose hit differs: past the shared run of equal points, one back for the
// bar's angle, which is taken from the segment into a point; the whole stroke while no bar
// angle was found, since every point before the first angle takes that angle.
std::size_t firstChangedHit(const std::vector<StrokePoint>& a, const std::vector<StrokePoint>& b,
                            bool turns) {
  const std::size_t shared = std::min(a.size(), b.size());
  std::size_t same = 0;
  while (same < shared && a[same] == b[same]) ++same;
  if (same == a.size() && same == b.size()) return same;
  if (turns && !angoliBarraDelTratto(std::vector<StrokePoint>(a.begin(), a.begin() + same))) return 0;
  return same == 0 ? 0 : same - 1;
}

}  // namespace

double NeedleStrokePainterInputs::anni() const {
  if (anniPelleVivi && anniPelleVivi->value()) return *anniPelleVivi->value();
  return anniPelle;
}

double needleHitRadius(double footprintRadius, int footprint, double clusterSpread, double sp) {
  const double u = isBundle(footprint, clusterSpread) ? 1.0 : 1.42 + 0.12 * sp;
  return std::max(footprintRadius, 0.0) * (0.55 + 0.45 * sp) * u;
}

std::optional<QRectF> needleInkChange(const DrawStroke& before, const DrawStroke& now, double anni) {
  if (!drawnHitByHit(now) || !sameInk(before, now)) return std::nullopt;
  const std::vector<StrokePoint>& a = before.points;
  const std::vector<StrokePoint>& b = now.points;
  std::optional<double> agoPx;
  if (now.agoPx) agoPx = *now.agoPx * now.widthScale;
  const ImprontaAgo impronta =
      improntaAgo(presetAgoDaBrushId(now.brushId), now.width * now.widthScale, now.aghi, agoPx);
  const std::size_t from = firstChangedHit(a, b, improntaSeguiDirezione(impronta));
  const double reach = hitReach(now, anni);
  QRectF box;
  for (const std::vector<StrokePoint>* points : {&a, &b}) {
    for (std::size_t i = from; i < points->size(); ++i) {
      const QPointF p = (*points)[i].position();
      box |= QRectF(p.x() - reach, p.y() - reach, 2 * reach, 2 * reach);
    }
  }
  return box;
}

void _drawNeedleStrokeLikeGpu(Canvas& canvas, const DrawStroke& stroke, const StampBrush& brush,
                              const NeedleStrokePainterInputs& inputs) {
  const auto& points = stroke.points;
  if (points.empty()) return;
  std::optional<double> agoPx;
  if (stroke.agoPx) agoPx = *stroke.agoPx * stroke.widthScale;
  // The stroke's own record: a pen count other than the preset's is another print, as on
  // the engine.
  const ImprontaAgo impronta =
      improntaAgo(presetAgoDaBrushId(stroke.brushId), stroke.width * stroke.widthScale, stroke.aghi, agoPx);
  const double anni = inputs.anni();
  const double crescita = crescitaAnniUv(anni, raggioAgoImpronta(impronta));
  const double inchiostro = tintaAnniFascio(impronta.footprint, anni, impronta.clusterSpread);

  // The stroke's opacityScale is not applied on this path, as on the engine.
  const quint32 colore = pigmentoInvecchiato(stroke.color, anni);
  const double alfaColore = (colore >> 24) / 255.0;
  const bool gira = improntaSeguiDirezione(impronta);
  std::optional<std::vector<double>> angoli;
  if (gira) angoli = angoliBarraDelTratto(points);
  // A repaint of a box draws only the hits whose ink reaches it.
  const double reach = hitReach(stroke, anni);

  std::vector<NeedlePrint> colpi;
  colpi.reserve(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    const StrokePoint& p = points[i];
    if (outsideTheClip(canvas,
                       QRectF(p.position().x() - reach, p.position().y() - reach, 2 * reach, 2 * reach)))
      continue;
    double opacita = std::clamp(p.pressure(), 0.05, 1.0);
    double pressioneMisura = p.pressure();
    if (p.replayPressure() && p.replayTilt()) {
      // A bundle written by the machine sampler carries the mean opacity of its hits.
      opacita = std::clamp(*p.replayTilt(), 0.02, 1.0);
      pressioneMisura = *p.replayPressure();
    }
    const double alfa = std::clamp(alfaColore * std::clamp(opacita, 0.02, 1.0), 0.0, 1.0);
    if (!(alfa >= kMinAlpha)) continue;
    const double sp = std::isnan(pressioneMisura) ? 0.05 : std::clamp(pressioneMisura, 0.05, 1.0);
    const double r =
        needleHitRadius(impronta.radius, impronta.footprint, impronta.clusterSpread, sp) * (1 + crescita);
    if (!(r >= kMinRadius)) continue;
    const double angolo = !gira ? 0.0 : angoli && i < angoli->size() ? (*angoli)[i] : p.azimuth();
    colpi.push_back({p.position(), r, angolo, alfa});
  }
  if (colpi.empty()) return;

  // Unaged, each hit is laid as the engine's needle program lays its stamp: the footprint at
  // every pixel centre of the hit's square, for the anti-alias band of the hit's own size.
  const bool comeIlMotore = !(crescita > 0.0025) && brush.blendMode == CanvasBlendMode::srcOver;
  const auto stendi = [&](QImage& target, const QTransform& toTarget, const QRect& clip) {
    layNeedlePrints(target, toTarget, impronta, colpi, colore, inchiostro, clip);
  };
  if (comeIlMotore && canvas.layPixels(needlePrintsBounds(colpi, canvas.transform()), stendi)) return;

  // Otherwise (aged in skin, a canvas of no pixels of its own) each hit draws the engine's
  // print rastered for its size on the device, aged as skin ages a tip.
  const QTransform& t = canvas.transform();
  const double scalaDispositivo = std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
  CanvasPaint paint;
  paint.antiAlias = true;
  paint.blendMode = brush.blendMode;
  for (const NeedlePrint& c : colpi) {
    paint.filterQuality = 2 * c.radius >= 20 ? CanvasFilterQuality::high : CanvasFilterQuality::medium;
    const QImage punta =
        puntaAgoInvecchiata(puntaDelMotore(impronta, c.radius * scalaDispositivo), crescita, inchiostro);
    if (punta.isNull()) continue;
    CanvasAutoRestore restore(canvas);
    canvas.save();
    canvas.translate(c.at.x(), c.at.y());
    if (gira) canvas.rotate(c.angle);
    drawTintedStampImageRect(canvas, QRectF(-c.radius, -c.radius, 2 * c.radius, 2 * c.radius), punta, colore,
                             inputs.rasterBakeUsesRealStamps, c.alpha, QRectF(punta.rect()), paint);
  }
}

}  // namespace orv

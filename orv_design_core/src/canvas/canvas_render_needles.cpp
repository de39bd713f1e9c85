#include "orv_design_core/src/canvas/canvas_render_needles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "orv_design_core/src/barra_del_polso.h"
#include "orv_design_core/src/brush_registry.h"
#include "orv_design_core/src/canvas/canvas_render_strokes.h"
#include "orv_design_core/src/canvas/secchiello_tratto.h"
#include "orv_design_core/src/canvas/stamp_tint.h"
#include "orv_design_core/src/needle_footprint.h"
#include "orv_design_core/src/needle_tip_images.h"
#include "orv_design_core/src/pennello_shader.h"
#include "orv_design_core/src/sfumino_come_gpu.h"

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
  const auto preset = presetAgoDaBrushId(stroke.brushId);
  std::optional<double> agoPx;
  if (stroke.agoPx) agoPx = *stroke.agoPx * stroke.widthScale;
  const ImprontaAgo impronta = improntaAgo(preset, stroke.width * stroke.widthScale, stroke.aghi, agoPx);
  const double anni = inputs.anni();
  const double crescita = crescitaAnniUv(anni, raggioAgoImpronta(impronta));

  const double inchiostro = tintaAnniFascio(impronta.footprint, anni, impronta.clusterSpread);
  const bool veraMisura = impronta.footprint >= kFootprintTrueSize;
  QImage invecchiata;
  if (!veraMisura) {
    if (!brush.tipImage || brush.tipImage->isNull()) return;
    // The brush's tip holds the preset's own needles; a pen count of another size is
    // another print, as on the engine, which draws the stroke's own record.
    invecchiata = puntaAgoInvecchiata(
        preset ? puntaDelTratto(*brush.tipImage, *preset, impronta) : *brush.tipImage, crescita, inchiostro);
    if (invecchiata.isNull()) return;
  }
  // A true-size print is the engine's formula at each hit's own size on the device: its
  // needles, thinner than a pixel at the usual needle sizes, are strengthened as the
  // engine strengthens them.
  const QTransform& t = canvas.transform();
  const double scalaDispositivo = std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));

  CanvasPaint paint;
  paint.antiAlias = true;
  paint.blendMode = brush.blendMode;
  // The stroke's opacityScale is not applied on this path, as on the engine.
  const quint32 colore = pigmentoInvecchiato(stroke.color, anni);
  const double alfaColore = (colore >> 24) / 255.0;

  const bool gira = improntaSeguiDirezione(impronta);
  std::optional<std::vector<double>> angoli;
  if (gira) angoli = angoliBarraDelTratto(points);
  // A repaint of a box draws only the hits whose ink reaches it.
  const double reach = hitReach(stroke, anni);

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
    paint.filterQuality = 2 * r >= 20 ? CanvasFilterQuality::high : CanvasFilterQuality::medium;
    const QImage punta = veraMisura ? puntaAgoInvecchiata(puntaVeraDelMotore(impronta, r * scalaDispositivo),
                                                          crescita, inchiostro)
                                    : invecchiata;
    if (punta.isNull()) continue;

    CanvasAutoRestore restore(canvas);
    canvas.save();
    canvas.translate(p.position().x(), p.position().y());
    if (gira) canvas.rotate(angoli && i < angoli->size() ? (*angoli)[i] : p.azimuth());
    drawTintedStampImageRect(canvas, QRectF(-r, -r, 2 * r, 2 * r), punta, colore,
                             inputs.rasterBakeUsesRealStamps, alfa, QRectF(punta.rect()), paint);
  }
}

}  // namespace orv

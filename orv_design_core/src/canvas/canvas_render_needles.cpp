#include "orv_design_core/src/canvas/canvas_render_needles.h"

#include <algorithm>
#include <cmath>

#include "orv_design_core/src/barra_del_polso.h"
#include "orv_design_core/src/canvas/stamp_tint.h"
#include "orv_design_core/src/needle_footprint.h"
#include "orv_design_core/src/needle_tip_images.h"
#include "orv_design_core/src/pennello_shader.h"

namespace orv {

namespace {

constexpr double kMinAlpha = 0.004;
constexpr double kMinRadius = 0.05;

bool isBundle(int footprint, double clusterSpread) {
  return footprint != 0 && clusterSpread >= 0.001;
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

  QImage punta;
  if (impronta.footprint < kFootprintTrueSize) {
    if (!brush.tipImage || brush.tipImage->isNull()) return;
    // The brush's tip holds the preset's own needles; a pen count of another size is
    // another print, as on the engine, which draws the stroke's own record.
    punta = preset ? puntaDelTratto(*brush.tipImage, *preset, impronta) : *brush.tipImage;
  } else {
    punta = punteAMisuraVera(famigliaDaImpronta(impronta.footprint),
                             static_cast<int>(std::round(impronta.needleCount)));
  }
  const QImage invecchiata =
      puntaAgoInvecchiata(punta, crescita, tintaAnniFascio(impronta.footprint, anni, impronta.clusterSpread));
  if (invecchiata.isNull()) return;
  const QRectF sorgente(0, 0, invecchiata.width(), invecchiata.height());

  CanvasPaint paint;
  paint.antiAlias = true;
  paint.blendMode = brush.blendMode;
  // The stroke's opacityScale is not applied on this path, as on the engine.
  const quint32 colore = pigmentoInvecchiato(stroke.color, anni);
  const double alfaColore = (colore >> 24) / 255.0;

  const bool gira = improntaSeguiDirezione(impronta);
  std::optional<std::vector<double>> angoli;
  if (gira) angoli = angoliBarraDelTratto(points);

  for (size_t i = 0; i < points.size(); ++i) {
    const StrokePoint& p = points[i];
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

    CanvasAutoRestore restore(canvas);
    canvas.save();
    canvas.translate(p.position().x(), p.position().y());
    if (gira) canvas.rotate(angoli && i < angoli->size() ? (*angoli)[i] : p.azimuth());
    drawTintedStampImageRect(canvas, QRectF(-r, -r, 2 * r, 2 * r), invecchiata, colore,
                             inputs.rasterBakeUsesRealStamps, alfa, sorgente, paint);
  }
}

}  // namespace orv

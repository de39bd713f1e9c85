#include "orv_design_core/src/forma_rapida/quick_shape_stroke.h"

#include <algorithm>

#include "orv_design_core/src/brushes/tattoo_needle_preset.h"
#include "orv_design_core/src/forma_rapida/shape_recognizer.h"

namespace orv {

DrawStrokePtr quickShapeStroke(const QString& brushId, bool pressureWidth, quint32 color,
                               const QuickShapeGeometry& geometry, double wetMix) {
  const double spacing = std::max(0.45 * geometry.strokeWidth, 1.2);
  auto stroke = std::make_shared<DrawStroke>();
  for (const QPointF& p : ShapeRecognizer::sampleStrokePoints(geometry, spacing)) {
    stroke->points.emplace_back(p, 0.75, 0.0, 0.0);
  }
  stroke->color = color;
  stroke->width = geometry.strokeWidth;
  stroke->brushId = brushId;
  stroke->opacityScale = 1.0;
  stroke->penSpeedOpacity = brushId == QLatin1String("vector.classic");
  stroke->pressureWidth = pressureWidth && !brushId.startsWith(QLatin1String("pen.tip."));
  stroke->wetMix = wetMix;
  return stroke;
}

DrawStrokePtr quickShapeMachineStroke(const TattooMachineSettings& settings,
                                      const QuickShapeGeometry& geometry, std::int64_t nowUs,
                                      TattooMachineSampler::UniformRandom random) {
  const std::vector<QPointF> outline = ShapeRecognizer::sampleStrokePoints(geometry, 1.5);
  auto stroke = std::make_shared<DrawStroke>();
  stroke->color = settings.color;
  stroke->width = settings.stampBrushWidth();
  stroke->brushId = machineBrushId(settings.needle);
  stroke->isEraser = false;
  stroke->softEraser = false;
  stroke->penSpeedOpacity = false;
  stroke->pressureWidth = false;
  stroke->isMeasureQuote = false;
  stroke->dentroLaLinea = false;
  stroke->smoothness = 0.04;
  stroke->widthScale = 1.0;
  stroke->opacityScale = settings.suppressBlowout ? 1.0 : settings.voltageOpacityScale();
  stroke->wetMix = 0.0;
  // Whole milliseconds, kept to the 31 bits a stroke seed holds.
  const std::int64_t ms = nowUs >= 0 ? nowUs / 1000 : -((-nowUs + 999) / 1000);
  stroke->seed = semeDelTratto(ms);
  if (outline.empty()) return stroke;

  TattooMachineSampler sampler(std::move(random));
  std::int64_t clock = nowUs;
  sampler.reset(outline.front(), clock);
  sampler.dipInk();
  std::vector<MachineDot> dots;
  for (size_t i = 1; i < outline.size(); ++i) {
    clock += 8000;
    sampler.sampleBundlesToDrawStroke(*stroke, outline[i], clock, dots, settings, 0.75);
  }
  return stroke;
}

}  // namespace orv

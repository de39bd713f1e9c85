#include "orv_design_core/src/canvas/wet_mix_layer_snapshot.h"

#include <algorithm>
#include <cmath>

#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv {

namespace {

constexpr int kMaxSide = 8192;

int pixelSide(double logical, double scale) {
  const double v = std::round(logical * scale);
  return std::isfinite(v) ? static_cast<int>(std::clamp(v, 1.0, double(kMaxSide))) : 1;
}

}  // namespace

CanvasWetMixSamplerPtr WetMixLayerSnapshot::build(QSizeF size, const DesignLayerPtr& layer,
                                                  const std::optional<QImage>& image, double scale,
                                                  double pxPerCm) {
  if (!layer || (layer->strokes.empty() && layer->machineStrokes.empty() && !image)) return nullptr;
  const double s = std::isfinite(scale) && scale > 0 ? scale : 1;
  const QSize pixels(pixelSide(size.width(), s), pixelSide(size.height(), s));

  RecordingCanvas recorder(QRectF(QPointF(0, 0), QSizeF(pixels)));
  if (image) recorder.drawImage(*image, QPointF(0, 0), CanvasPaint());
  recorder.save();
  recorder.scale(s, s);
  DesignCanvasPainterInputs inputs;
  inputs.skipBackgroundFill = true;
  inputs.flatStampLayerPaint = true;
  inputs.rasterBakeUsesRealStamps = true;
  DesignCanvasPainter(0, 0x00000000, {layer}, pxPerCm, inputs).paint(recorder, size);
  recorder.restore();
  const QImage raster = recorder.finishRecording().toImage(pixels);
  return CanvasWetMixSampler::fromImage(raster, s);
}

}  // namespace orv

#pragma once

// The painter's stroke renderers: the one dispatch of a DrawStroke to its kind (eraser,
// bucket fill, measurement, stamp brush, dot, vector pen) and the machine-stroke renderer.

#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/model/machine_stroke.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv {

class CanvasRenderStrokes {
 public:
  explicit CanvasRenderStrokes(const DesignCanvasPainter& painter) : painter_(painter) {}

  // live: the caller paints the stroke still under the pen.
  void _drawStroke(Canvas& canvas, const DrawStroke& stroke, bool live = false) const;
  void _drawVectorStroke(Canvas& canvas, const DrawStroke& stroke, bool live, double smoothness) const;
  void _drawActiveVectorStrokeLivePath(Canvas& canvas, const DrawStroke& stroke, quint32 ink,
                                       double smoothness) const;
  void _drawSecchielloStroke(Canvas& canvas, const DrawStroke& stroke,
                             CanvasBlendMode blend = CanvasBlendMode::srcOver) const;
  void _drawMachineStroke(Canvas& canvas, const MachineStroke& stroke) const;

  // With `kept`, a hard eraser's shares are kept there from one paint of it to the next.
  void _drawEraserStroke(Canvas& canvas, const DrawStroke& stroke, KeptEraserShares* kept = nullptr) const;
  // False when the stroke is not a stamp eraser (nothing is drawn then).
  bool _drawEraserStampStroke(Canvas& canvas, const DrawStroke& stroke) const;
  static CanvasPaint _eraserPaint(const DrawStroke& stroke, CanvasPaintStyle style, double radius);
  // The soft eraser's blur sigma for a radius: 0.35 x radius clamped to 0.6..40, to a tenth.
  static double _softEraserSigma(double radius);

  // Two rings of the eraser's radius about its last point; nothing without points.
  void _drawEraserCursor(Canvas& canvas, const DrawStroke& stroke) const;

  void _drawMeasureQuoteStroke(Canvas& canvas, const DrawStroke& stroke, quint32 colour) const;

 private:
  void drawDot(Canvas& canvas, const DrawStroke& stroke, quint32 ink) const;
  // A stroke under the pen is stamped without the tapers along its whole length.
  bool drawWithStampBrush(Canvas& canvas, const DrawStroke& stroke, bool underPen = false) const;
  const DesignCanvasPainter& painter_;
};

// A stroke drawn on an alpha-locked layer paints only over the layer's ink beneath it; the
// eraser, bucket and smudge strokes act on that ink themselves and are drawn as they are.
bool restaDentroLaLinea(const DrawStroke& stroke);

// The pen paint of vector strokes: anti-aliased, stroked, round caps and joins.
CanvasPaint vectorPenPaint(quint32 argb, double width);

// The polyline of a measurement stroke: its two ends for two points, else the smoothed
// path sampled every 2 units per contour, then the last point.
std::vector<QPointF> measureQuotePolyline(const DrawStroke& stroke);

// The halo and core blur sigma the machine renderer asks for, after its caches' clamps.
double machineHaloSigma(double sigma);
double machineCoreSigma(double sigma);
// The scene box the ink of these machine hits can reach, their halos and blurs included;
// empty for no hits.
QRectF machineDotsInkBox(const std::vector<MachineDot>& dots);
QRectF machineDotInkBox(const MachineDot& dot);
// Whether nothing drawn inside `local`, in the canvas's current units, can show: its
// device box, with two pixels of filtering around it, misses the clip.
bool outsideTheClip(const Canvas& canvas, const QRectF& local);

}  // namespace orv

#pragma once

// Stamp brush strokes on the CPU: where each stamp of a stroke lands (arc-length steps,
// or one per needle hit for discrete tips), and how one stamp is sized, scattered,
// turned, faded and tinted. Every random draw comes from the stroke's seed.

#include <QPointF>
#include <cstdint>
#include <vector>

#include "orv_design_core/src/brushes/stamp_brush.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv {

// The per-stroke generator of uniform doubles in [0, 1): splitmix64 over the 31-bit seed,
// the top 53 bits of each output. A stroke drawn twice draws the same sequence.
class StampRandom {
 public:
  explicit StampRandom(std::int64_t seed) : state_(static_cast<std::uint64_t>(seed & 0x7fffffff)) {}
  double next();

 private:
  std::uint64_t state_;
};

// Where one stamp goes, before size, scatter and tint.
struct StampSite {
  QPointF position;
  double direction = 0;  // radians
  double pressure = 0;   // after the studio pressure curve
  double tilt = 0;
  double azimuth = 0;
  double taper = 1;
};

// Ids of brushes stamped once per recorded point.
bool isDiscreteStampTip(const QString& brushId);

// Whether the stamps of a stroke taper by how far along the whole stroke they lie. A stroke
// still under the pen lays none, as the engine lays it: its end is not known yet, and every
// new point would change the taper of all the stamps of its first and last part.
enum class StampTapers { alongTheStroke, noneUnderThePen };

// The stamp sites of a stroke with this brush (empty for no stamps).
std::vector<StampSite> stampSites(const DrawStroke& stroke, const StampBrush& brush,
                                  StampTapers tapers = StampTapers::alongTheStroke);

// The step between stamps: spacing x S clamped to 0.35..3 x S (0.35 when 3 x S is smaller).
double stampStep(double spacing, double size);

class CanvasRenderStamps {
 public:
  explicit CanvasRenderStamps(const DesignCanvasPainter& painter) : painter_(painter) {}

  void _drawStampStroke(Canvas& canvas, const DrawStroke& stroke, const StampBrush& brush,
                        StampTapers tapers = StampTapers::alongTheStroke) const;
  void _paintStampAt(quint32 ink, const StampBrush& brush, Canvas& canvas, const StampSite& site,
                     const QImage& tip, CanvasPaint& paint, StampRandom& random, quint32 fallback, double wet,
                     double size) const;
  // The colour a wet stamp at centre picks up: the wet-mix snapshot, else the fresh paint
  // of the flow buffer, else the fallback colour.
  quint32 _wetPickUp(QPointF centre, quint32 fallback) const;

 private:
  void drawTip(Canvas& canvas, const QImage& tip, const QRectF& target, quint32 ink, double alpha,
               const CanvasPaint& paint) const;
  const DesignCanvasPainter& painter_;
};

}  // namespace orv

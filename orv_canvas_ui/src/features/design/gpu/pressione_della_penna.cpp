#include "orv_canvas_ui/src/features/design/gpu/pressione_della_penna.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/brushes/pennelli_di_fabbrica.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_canvas_brush_bridge.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_catalog_brush_gpu.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_textured_brush_loader.h"
#include "orv_design_core/src/canvas/geometry/canvas_vector_stroke_width.h"
#include "orv_design_core/src/gpu/motore/stamps/geometria_timbro.h"

namespace orv::ui {
namespace {

// The lightest pressure a live sample carries.
constexpr double kPressioneMinima = 0.2;

}  // namespace

double crescitaDellaPennaSulMotore(double pressure) {
  ConfigPennello c;
  c.kind = GpuBrushKind::technicalPen;
  c.baseRadius = 1;
  Timbro t;
  t.pressione = pressure;
  return GeometriaTimbro::di(t, c).raggio;
}

double baseDellaPennaSulMotore() {
  return vectorSegmentStrokeWidth(false, 1, 1, 1, 1, 1) / crescitaDellaPennaSulMotore(1);
}

bool disegnaConLaPenna(const DrawStroke& stroke, std::optional<bool> suMetal) {
  if (stroke.isEraser) return false;
  const QString id = pennelloDiOrigine(MetalCanvasBrushBridge::replayBrushIdFor(stroke.brushId));
  // Textured and imported brushes stamp their own tips on the engine, whatever their kind.
  if (MetalTexturedBrushLoader::isTexturedBrushId(id) || MetalCatalogBrushGpu::handles(id)) return false;
  return MetalCanvasBrushBridge::kindForBrushId(id, false, suMetal) == metal::MetalBrushKind::technicalPen;
}

double pressioneDellaPenna(bool pressureWidth, double pressure, double tilt) {
  // The CPU pen's width over its set width: pressure (when on) and tilt, no taper.
  const double voluta =
      vectorSegmentStrokeWidth(pressureWidth, 1, pressure, 1, tilt, 1) / baseDellaPennaSulMotore();
  double lo = kPressioneMinima, hi = 1;
  if (voluta <= crescitaDellaPennaSulMotore(lo)) return lo;
  if (voluta >= crescitaDellaPennaSulMotore(hi)) return hi;
  // The growth rises with pressure: halve the interval until it is far below a pixel's worth.
  for (int i = 0; i < 30; ++i) {
    const double mid = (lo + hi) / 2;
    (crescitaDellaPennaSulMotore(mid) < voluta ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

}  // namespace orv::ui

#pragma once

// The painter's chrome group: the aids under the layers (light grid, symmetry guides and
// their handles), the foreground chrome over them (eraser cursor, quick-shape preview,
// contour selection, deformation grid, transform handles with their centimetre labels,
// rotation pill, marquee), and the pass that paints what lies outside the GPU window.
// Everything is drawn in scene units; sizes that must look constant on screen are
// divided by the view scale.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/canvas/geometry/misure_maniglie.h"
#include "orv_design_core/src/model/image_element.h"
#include "orv_design_core/src/pen_input/quick_shape_geometry.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv {

inline constexpr quint32 kChromeBlue = 0xFF0A84FF;

class CanvasRenderChrome {
 public:
  explicit CanvasRenderChrome(const DesignCanvasPainter& painter) : painter_(painter) {}

  // The view scale, 1 when it is not above 0.
  double viewScale() const;
  MisureManiglie misure() const { return MisureManiglie(viewScale()); }

  void _paintForegroundChrome(Canvas& canvas, QSizeF size) const;

  // Guides and grid under the layers.
  void _drawLightGrid(Canvas& canvas, QSizeF size) const;
  void _drawSymmetryGuides(Canvas& canvas, QSizeF size) const;
  void _drawSymmetryEditHandles(Canvas& canvas, QPointF centre, double angle) const;
  void _drawQuickShapePreview(Canvas& canvas, const QuickShapeGeometry& geometry) const;

  // Selection and transform chrome.
  void _drawSelectionHandles(Canvas& canvas, const ImageElement& image) const;
  void _drawLayerSelectionHandles(Canvas& canvas, const QRectF& bounds, bool meshGrid, double rotation) const;
  static void _drawLayerSelectionMeshGrid(Canvas& canvas, const QRectF& rect);
  void _drawCmLabelForRect(Canvas& canvas, const QRectF& rect, QSizeF sceneSize) const;
  void _drawRotationHudPill(Canvas& canvas, QPointF point, const QString& label) const;
  static void _drawMarquee(Canvas& canvas, const QRectF& rect);
  void _drawContourPreview(Canvas& canvas, const std::vector<QPointF>& contour) const;

  // Outside the GPU window (or, for a passive sheet, outside the sheet).
  void _paintFuoriDallaGpu(Canvas& canvas, QSizeF size) const;
  // Runs draw clipped to everything outside the window, marked as drawing outside it.
  void _soloFuoriDalFoglio(Canvas& canvas, QSizeF size, const std::function<void()>& draw) const;
  bool _aCavalloDellaFinestra(const ImageElement& image) const;
  void _immagineSpostataDalVivo(Canvas& canvas, QSizeF size, const ImageElement& image,
                                ImageBlendMode layerBlend, double layerOpacity) const;
  // The live pose when it carries its rectangle outside the wide window, else none.
  std::optional<QTransform> _posaCheEsce(const QRectF& wideWindow) const;

  // The centimetre read-out of a size: "12.5 × 8.0 cm".
  static QString cmLabelText(QSizeF sceneSize, double pxPerCm);

 private:
  // The GPU window: finestraGpu, else the sheet rectangle.
  QRectF window(QSizeF size) const;
  void drawHandles(Canvas& canvas, const QRectF& rect, double rotation, double outlineWidth,
                   bool meshGrid) const;
  void drawLabelBox(Canvas& canvas, const QRectF& box, double radius, double border) const;
  void drawLayerOutside(Canvas& canvas, QSizeF size, const DesignLayer& layer, int index,
                        const std::vector<DrawStrokePtr>& live, const std::optional<QTransform>& pose) const;
  void drawScritteOutside(Canvas& canvas, QSizeF size, const DesignLayer& layer) const;
  void drawImagesOutside(Canvas& canvas, QSizeF size, const DesignLayer& layer,
                         const std::optional<QTransform>& pose) const;

  const DesignCanvasPainter& painter_;
};

// The dashes of the marquee along one side: dashes of 3.85 every 7 units from the start,
// alternating from dark; a side shorter than 0.5 has none.
struct MarqueeDash {
  QPointF from;
  QPointF to;
  bool dark;
};
std::vector<MarqueeDash> marqueeDashes(QPointF from, QPointF to);

// The marching ants of a polyline: 7 dark then 4 light, carried across segments from the
// given offset into the pattern; segments shorter than 0.5 neither draw nor advance.
std::vector<MarqueeDash> contourAnts(const std::vector<QPointF>& points, double offset);

}  // namespace orv

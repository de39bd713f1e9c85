#pragma once

// The select tool's layer object: which layers a move, scale or turn acts on, the bounds
// of their content, and the gesture that maps that content from one frame to another,
// on the CPU or shown by the engine while the fingers move.

#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/canvas/geometry/handle_type.h"
#include "orv_design_core/src/canvas/geometry/image_warp_quad.h"
#include "orv_design_core/src/canvas/geometry/misure_maniglie.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui {

// What a bounds transform or a turn moves; every flag is off unless given.
struct ObjectMoveFlags {
  // Only the CPU-drawn part: strokes that leave the sheet (GPU document mode), images.
  bool overlayOnly = false;
  // Images and texts, no stroke.
  bool senzaTratti = false;
  // Only what the engine draws: strokes that stay on the sheet.
  bool soloGpu = false;
  // Strokes of layers with a rectangle selection only.
  bool soloTratti = false;
  // Strokes and texts, no image.
  bool strokesOnly = false;
};

class DesignScreenObjectSelect {
 public:
  explicit DesignScreenObjectSelect(DesignScreenState& state) : s_(state) {}

  // The select tool in the object-select workflow.
  bool _isObjectSelectWorkflow() const;
  // The active layer, or with two chosen ids or more every chosen layer in sheet order.
  std::vector<DesignLayerPtr> _transformTargetLayers() const;
  // Images, strokes and needle hits of the layer with their reach and, with a canvas size,
  // the turned boxes of its texts, grown by 2; none when nothing measurable is there.
  static std::optional<QRectF> _computeBoundsForLayer(const DesignLayer& layer,
                                                      std::optional<QSizeF> canvasSize = std::nullopt);
  // With several chosen layers their bounds; else those of the active layer's rectangle
  // selection; else the active layer's.
  std::optional<QRectF> _computeSelectionBounds() const;
  // The union over the transform target layers, clipped as the active layer's bounds.
  std::optional<QRectF> _computeMultiLayerBounds() const;
  // The active layer's bounds, clipped to the canvas of a sheet in its zone's mother
  // position; none on a free canvas.
  std::optional<QRectF> _computeActiveLayerBounds() const;
  // The finger contour's box grown by 8; none under 3 points.
  std::optional<QRectF> _boundsFromContourPoints() const;
  // Handle measures for the current view scale.
  MisureManiglie _misureManiglie() const;
  // The upright box around the rectangle turned by the angle about its centre.
  static QRectF _axisAlignedBoundsForRotatedRect(const QRectF& rect, double angle);
  // Inside the frame turned by the angle, with a slop of 10 sheet units.
  static bool _scenePointInsideLayerBounds(QPointF p, const QRectF& rect, double angle);
  // The frame's grip under the point: corners, then edges, then the rotate knob, then the body.
  static std::optional<HandleType> _hitTestLayerBoundsHandle(const QRectF& rect, QPointF p,
                                                             const MisureManiglie& metrics, double angle);
  // Images are drawn on the CPU above the engine's canvas.
  bool _layerHasGpuOverlay() const;
  // The engine's canvas shows, so it draws the moving object.
  bool _gestoOggettoSuGpu() const;

  void _applyLayerBoundsTransform(const QRectF& from, const QRectF& to, ObjectMoveFlags flags = {});
  // About the centre of the selected layer bounds.
  void _applyLayerRotation(double angle, ObjectMoveFlags flags = {});

  // A second finger in the select tool: ignored while a grip other than a body is dragged;
  // else it pinches the image or the layer frame under the fingers, or navigates the view.
  void _routeSelectTwoFingerPointerDown(const PointerEvent& event);
  // Commits a running layer gesture and lets go of the frame's grip.
  void _freezeLayerDragForCanvasNav();

  // A scale grip on a turned frame first makes the frame upright around it.
  void _beginLayerBoundsGesture(const QRectF& given);
  void _applyLiveLayerBoundsTransform(const QRectF& bounds);
  void _commitLayerBoundsGesture();

  // Distort mode: corner drags warp the selected image (or distort a rectangle selection)
  // instead of scaling; off goes back to uniform and drops the warp.
  void _setMeshDeformEnabled(bool on);
  // Uniform on turns distort off; off with `libera` leaves both off (free scaling) and drops
  // the warp; off alone leaves uniform on unless distort mode is on.
  void _setSelectUniformEnabled(bool on, bool libera = false);
  void _clearImageWarpQuad();
  // Uniform scaling on, distortion off, no warp quad: how a paste leaves the selection.
  void _entraInUniforme();
  // Moves one corner of the image's warp quad, begun from the image's turned corners.
  void _applyImageWarpCornerDrag(const ImageElement& image, HandleType handle, QPointF point);
  static ImageWarpQuad _warpQuadForImage(const ImageElement& image);
  // Renders the selected image through its warp quad into new pixels, one raster step;
  // a quad that changed nothing or lost its area is dropped without a bake.
  QCoro::Task<void> _commitImageWarpBake();
  // The image takes the baked pixels at the bake's bounds, unturned, as one raster step.
  void _applicaImmagineCotta(const ImageElementPtr& image, const QImage& before, const ImageWarpCotto& cotto);

 private:
  // Clipped to the canvas when the active sheet sits in its zone's mother position and the
  // clipped box is more than 1 each way.
  std::optional<QRectF> clippedToCanvas(const std::optional<QRectF>& bounds) const;
  bool strokePasses(bool escapes, const ObjectMoveFlags& flags) const;
  bool movesTexts(const SelezioneRettangolo* sel, const ObjectMoveFlags& flags) const;

  DesignScreenState& s_;
};

}  // namespace orv::ui

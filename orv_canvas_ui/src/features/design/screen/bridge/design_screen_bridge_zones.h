#pragma once

// The editor's side of the section zones: one mother sheet per zone that has one, the
// viewport camera (centring, panning, bringing a rectangle into view) and the repair of
// the sheet list after a project load.

#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/viewport/inquadratura_editor.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui {

inline constexpr double kCameraMinScale = InquadraturaEditor::kZoomMinimo;
inline constexpr double kCameraMaxScale = 4.0;

// A pure translation then a uniform scale: the point lands in the middle of the box.
ViewMatrix viewCenteredOn(QPointF scenePoint, double scale, QSizeF box);

class DesignScreenBridgeZones {
 public:
  explicit DesignScreenBridgeZones(DesignScreenState& state) : s_(state) {}

  void _ensureMotherZoneSheets();
  void _activateMotherZoneSheet(WorkspaceMegaSection section);
  void _focusMotherZoneSheet(WorkspaceMegaSection section);
  // The free canvas becomes the active sheet; it is made when the document has none.
  void _focusFreeWorkspaceCanvas();
  // Makes the sheet active with its own active layer, clamped into its layers.
  void _activateSheet(int index);
  static WorkspaceMegaSection _sectionForName(const QString& name);
  // The section's stored name ("editor", "stencil", ...).
  static QString _nameOfSection(WorkspaceMegaSection section);

  // The select tool's press outside the object-select workflow: the selected image's grips
  // and body, a marquee, a finger contour, the magic wand's tap, or picking an image.
  bool _handleUnifiedSelectPointerDown(const PointerEvent& event, QPointF scenePos);

  void _centerCameraOnEditor();
  // The view is still as the last pan onto a scene point (a framing, a flight to a section)
  // left it: the program placed it, and it is placed again when the canvas changes size.
  bool _viewAsLastFramed() const;
  // Frames the active section again for a new canvas size, from the zoom the view had before
  // the pan that placed it: a window that shrank and grew back gets its zoom back.
  void _reframeForNewSize();
  // Shows a view saved with a project. The saved view holds no canvas size: one that places
  // the editor's sheet as the studio does for some size was placed by the studio, so it
  // counts as the last framing and is framed again when that size is not this canvas's.
  void _restoreView(const ViewMatrix& view);
  // The step of `_restoreView` that needs the laid-out canvas: a restored view placed by the
  // studio for another size is framed for this one, from the zoom `fromScale`.
  void _placeRestoredView(double fromScale);
  void _panViewportToScenePoint(QPointF scenePoint, std::optional<double> scala = std::nullopt);
  void _traslaViewportDiSchermo(QPointF delta);
  void _mostraRiquadroNelViewport(QRectF globalRect);
  QPointF _sceneToCanvasViewport(QPointF sheetPoint);

  void _togliFogliVecchi();
  void _allargaFoglioLiberoDopoLoad();
  void _riallineaZoneMadriDopoLoad();

 private:
  // The image's pose at the press, from which its drag moves it.
  void startImageDrag(const ImageElement& image, QPointF p);
  // The view's zoom, or the one the last pan started from while the view is as it left it.
  double framingFromScale() const;
  // Centres the camera on the active section; the editor's framing zooms out from `current`.
  void centerCameraFrom(double current);
  // The canvas size for which the editor's framing from `fromScale` gives the view as it is,
  // or this canvas's when a flight to the editor at that zoom gives it; none for a view the
  // artist moved, or outside the editor.
  std::optional<QSizeF> sizeFramedFor(double fromScale) const;

  DesignScreenState& s_;
};

}  // namespace orv::ui

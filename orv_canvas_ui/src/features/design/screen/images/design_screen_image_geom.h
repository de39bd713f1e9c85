#pragma once

// Two fingers moving the view: the navigation begins at the fingers' centre, span and
// angle, and each move pans, zooms and turns the view from where it began; the mouse wheel
// zooms the view about the pointer; and the object pinches of the select tool.

#include <QPointF>
#include <QSizeF>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui {

class DesignScreenImageGeom {
 public:
  explicit DesignScreenImageGeom(DesignScreenState& state) : s_(state) {}

  void _beginCanvasTwoFingerNavigation();
  void _applyCanvasTwoFingerTransform();
  void _endCanvasTwoFingerNavigation();
  // Scales the view by `ratio` about a point of the canvas area, within the zoom's limits,
  // the point staying where it is on screen. Declined while a pointer is down or two fingers
  // move the view; false when declined or the view stayed as it was.
  bool _zoomCanvasAbout(QPointF point, double ratio);
  // Turns the view by `radians` about a point of the canvas area, the point staying where it
  // is, and lets a turn that comes near a right angle settle on it, as the end of a turn of
  // two fingers does. Declined as the zoom is.
  bool _turnCanvasAbout(QPointF point, double radians);
  void _clearRotationHud();
  // The angle in radians at the point; the canvas shows it as whole degrees modulo 360
  // followed by "°".
  void _setLayerRotationHud(QPointF point, double angle);
  // A press on a grip or the body of the selected unlocked image: a grip starts its drag
  // at once, the body waits as a pending press until the pointer travels.
  bool _onSelectedImageTransformPointerDown(const PointerEvent& event, QPointF p);

  // Object pinches of the select tool: two fingers on an image scale and turn it about
  // them, two fingers inside the layer frame scale and turn the layers' content.
  bool _tryStartTwoFingerImagePinch();
  bool _tryStartTwoFingerLayerBoundsPinch();
  bool _maybeStartTwoFingerLayerPinchOnMove();
  bool _maybeStartTwoFingerImagePinchOnMove();
  void _continueSelectPinch();
  // Once fewer than two fingers are left: the pinch is recorded as one step.
  void _endSelectPinch();

 private:
  // The two lowest active pointers in the active sheet's coordinates, and their distance
  // on screen; none without both positions.
  struct Fingers {
    QPointF a, b;
    double screenSpan = 0;
  };
  std::optional<Fingers> pinchFingers() const;
  // Marks the pinch running and takes the fingers' start; false under 12 screen pixels.
  bool beginPinch(QPointF centre, QSizeF size);
  void continueLayerPinch(double scale, QPointF mid, double turn);
  void continueImagePinch(ImageElement& image, double scale, QPointF mid, double turn);
  // The fingers that navigate: the touches alone while a pen is down.
  QPointF navigationCentre() const;
  double navigationSpan() const;
  std::optional<double> navigationAngle() const;
  bool penDown() const;

  DesignScreenState& s_;
};

}  // namespace orv::ui

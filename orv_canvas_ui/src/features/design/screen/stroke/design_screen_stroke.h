#pragma once

// The symmetry a committed stroke takes, its copies, and the copy rule for strokes; where
// ink lands for a pointer event of the live stroke: the correction settings, the
// conversions from a pointer to viewport, scene, stylus and ink positions, the stabiliser
// step with its string preview, and the geometry of the pointers down.

#include <QPointF>
#include <optional>
#include <set>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/canvas/geometry/handle_type.h"
#include "orv_design_core/src/model/canvas_symmetry_config.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/model/image_element.h"
#include "orv_design_core/src/model/machine_stroke.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui {

class DesignScreenStroke {
 public:
  explicit DesignScreenStroke(DesignScreenState& state) : s_(state) {}

  // Pen or symmetry.
  bool _toolUsesPenInk() const;
  // False only with both mirrors off and fewer than 2 radial axes.
  bool _symmetryInkEnabled() const;
  // Symmetry on, for pen ink, the machine sampler or the eraser.
  bool _appliesSymmetryOnCommit() const;
  // Zero before the first layout; else the placed centre, or the middle of the canvas.
  QPointF _symmetryCenterScene() const;
  // None before the first layout; it does not look at whether symmetry is on.
  std::optional<CanvasSymmetryConfig> _symmetryConfig() const;
  // The symmetry the live ink is mirrored with while it is drawn: the commit's, or none when
  // the stroke will be committed alone.
  std::optional<CanvasSymmetryConfig> _symmetryConfigForLiveInk() const;
  // The stroke first, then its copies.
  std::vector<DrawStrokePtr> _symmetryVariantsDraw(const DrawStrokePtr& stroke) const;
  std::vector<MachineStrokePtr> _symmetryVariantsMachine(const MachineStrokePtr& stroke) const;
  std::vector<DrawStrokePtr> _strokeCommitVariants(const DrawStrokePtr& stroke) const;
  // Unless the tool already lays pen or machine ink, the symmetry tool takes over.
  void _ensureInkToolForSymmetry();
  // Once the canvas has a size, an unset centre becomes its middle; a placed one stays.
  void _ensureSymmetryCenter();
  // The six symmetry switches of the tool state go to the preferences (not the centre).
  void _persistSymmetryState();

  // The same points (in a new list) and drawing settings; measure fields and run-time flags
  // are not carried.
  static DrawStrokePtr _cloneStroke(const DrawStroke& stroke);

  // Correction of the live stroke: strength 0..1, mode (0 soft, 1 string, 2 steady) and
  // whether the release completes the line.
  double _correzioneDelTratto() const;
  int _modoDelTratto() const;
  bool _completaDelTratto() const;

  // The ink lands where the stylus is; the conversions still add these in their places.
  static QPointF _stylusTipOffsetScene() { return {}; }
  static QPointF _inkMinusStylusOffsetScene() { return {}; }

  QPointF _viewportFromCanvasPointer(const PointerEvent& event) const;
  // The viewport position through the inverse view, in the active sheet's coordinates.
  QPointF _sceneFromCanvasGlobal(const PointerEvent& event) const;
  QPointF _stylusSceneFromPointer(const PointerEvent& event) const;
  QPointF _inkSceneFromPointer(const PointerEvent& event) const;
  static QPointF _inkDepositFromStylusScene(QPointF point) { return point + _inkMinusStylusOffsetScene(); }
  QPointF _stabilizedInkDeposit() const;
  QPointF _inkDepositFromPointer(const PointerEvent& event) const;
  // Stabilised while a live stroke of corrected ink exists, else the raw ink position.
  QPointF _inkDepositLibero(const PointerEvent& event);
  QPointF _inkDepositForDrawing(const PointerEvent& event);

  // One stabiliser step; the stabilised deposit, without perspective snapping.
  QPointF _advancePenStabilization(const PointerEvent& event);
  void _mostraIlFilo();

  // Pointer geometry over the viewport positions; ids without a position are skipped.
  std::vector<int> _touchOnlyActivePtrIds() const;
  int _activeTouchPointerCount() const;
  // Only fingers on a touch screen: a mouse is a pointer that is no pen, but no finger.
  int _activeFingerCount() const;
  double _twoFingerTouchViewportSpan() const;
  std::optional<double> _computeTwoFingerAngle() const;
  std::optional<double> _computeTwoFingerAngleTouch() const;
  QPointF _centroidActivePointers() const;
  QPointF _centroidTouchPointers() const;
  double _spreadOfActivePointers() const;
  // Resizes the image by the grabbed corner about the opposite one, from the box recorded
  // at the grab; non-finite geometry leaves the image as it is.
  void _applyImageCornerResizeScene(ImageElement& image, HandleType corner, QPointF scenePos,
                                    bool keepAspect);
  // A Shift key is held.
  static bool _imageResizeAspectLock();

  // Two-finger pan on, a pen-like pointer down and an inking tool.
  bool _stylusDrawingWithTwoFingerPan() const;

 private:
  std::set<int> activeIds() const;
  std::set<int> touchIds() const;

  DesignScreenState& s_;
};

}  // namespace orv::ui

#pragma once

// Turns Qt's mouse, tablet and touch events into the canvas's pointer reports. Mouse events
// that Qt made up from a tablet or a touch are dropped, so one gesture arrives once.

#include <QHash>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/pointer/canvas_pointer_ids.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

class QMouseEvent;
class QTabletEvent;
class QTouchEvent;

namespace orv::ui {

enum class CanvasPointerPhase { down, move, up, hover, cancel };

struct CanvasPointerReport {
  CanvasPointerPhase phase = CanvasPointerPhase::move;
  PointerEvent event;
};

// Radians from the surface normal for the pen's tilts along x and y (degrees).
double penTiltFromAxes(double xTiltDegrees, double yTiltDegrees);
// Radians of the pen's direction in the surface plane: 0 up, pi / 2 right.
double penAzimuthFromAxes(double xTiltDegrees, double yTiltDegrees);

class CanvasPointerTranslator {
 public:
  // Pointers are numbered as every other widget of the program numbers them.
  explicit CanvasPointerTranslator(CanvasPointerIds& ids = CanvasPointerIds::shared()) : ids_(ids) {}

  // Has Qt deliver every mouse and pen move the platform reported. By default it merges the
  // moves that queue up while the program is busy, and a fast stroke then loses its path to
  // a few straight jumps. The X11 platform turns the merging on as the application object
  // starts and reads the setting as each event arrives, so this is called after that start.
  static void keepEveryMove();

  // None for a mouse event made up from another device or one the canvas does not use.
  std::optional<CanvasPointerReport> fromMouse(const QMouseEvent& event);
  std::optional<CanvasPointerReport> fromTablet(const QTabletEvent& event);
  // One report per touch point that changed; a cancelled touch cancels every finger.
  std::vector<CanvasPointerReport> fromTouch(const QTouchEvent& event);

 private:
  CanvasPointerIds& ids_;
  std::optional<int> mousePointer_;
  std::optional<int> penPointer_;
  // Qt's touch point id -> the canvas's pointer id.
  QHash<int, int> touchPointers_;
  // The pointer id hover reports of the pen and the mouse carry between presses.
  int hoverPointer_ = 0;
};

}  // namespace orv::ui

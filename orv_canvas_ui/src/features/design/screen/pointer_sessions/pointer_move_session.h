#pragma once

// One pointer move on the canvas: phases 1 to 4 are tried in order until one takes the
// event, and phase 5 runs only when none did. Each continues the gesture pointer down
// gave the pointer.

#include <QPointF>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui {

struct PointerMoveSession {
  DesignScreenState& s;
  PointerEvent event;
  // Set by phase 2 (and phase 1's tap paths); phases 3 to 5 read it.
  std::optional<QPointF> scenePos{};

  void run();
  // The selected image of the edited layers, or none.
  ImageElementPtr selectedImage() const;
  // The pointer draws and is a pen: fingers navigating around it leave it drawing.
  bool penDraws() const;
};

// Bookkeeping, multi-finger tracking with four-finger copy and paste, and two-finger
// navigation.
class PointerMovePhase1 {
 public:
  explicit PointerMovePhase1(PointerMoveSession& session) : m_(session), s_(session.s) {}
  bool run();

 private:
  void bookkeeping();
  void multiFingerTracking();
  // The edited text's handle and body drags, and the text tap candidate.
  bool textGestures();
  bool navigation();

  PointerMoveSession& m_;
  DesignScreenState& s_;
};

// GPU ink, the image corner drag and a pending press beside the layer frame.
class PointerMovePhase2 {
 public:
  explicit PointerMovePhase2(PointerMoveSession& session) : m_(session), s_(session.s) {}
  bool run();

 private:
  bool gpuInk();
  void pendingLayerPress();

  PointerMoveSession& m_;
  DesignScreenState& s_;
};

// The layer-bounds box, marquee and contour of the select tool.
class PointerMovePhase3 {
 public:
  explicit PointerMovePhase3(PointerMoveSession& session) : m_(session), s_(session.s) {}
  bool run();

 private:
  void rotateLayers();
  void resizeLayers();

  PointerMoveSession& m_;
  DesignScreenState& s_;
};

// CPU pen, eraser and machine-sampler ink.
class PointerMovePhase4 {
 public:
  explicit PointerMovePhase4(PointerMoveSession& session) : m_(session), s_(session.s) {}
  bool run();

 private:
  bool cloneStamp();
  void imageBodyThreshold();
  bool trialShapeHandleDrag();
  bool penOrEraserInk();
  bool samplerInk();

  PointerMoveSession& m_;
  DesignScreenState& s_;
};

// The selected image's body and rotate drags.
class PointerMovePhase5 {
 public:
  explicit PointerMovePhase5(PointerMoveSession& session) : m_(session), s_(session.s) {}
  bool run();

 private:
  PointerMoveSession& m_;
  DesignScreenState& s_;
};

}  // namespace orv::ui

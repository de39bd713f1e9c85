#pragma once

// One pointer-up on the canvas, tried by five phases in order until one takes it (phase 5
// runs only when none of the first four did). Every phase that takes the up ends the
// pointer's part in the cluster.

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui {

struct PointerUpSession {
  DesignScreenState& s;
  PointerEvent event;

  void run();
  void endCluster();
  // Selects what lies under the up, leaving the selection empty over nothing.
  void tapSelection();
};

// Tool, handle and GPU gestures.
class PointerUpPhase1 {
 public:
  explicit PointerUpPhase1(PointerUpSession& session) : u_(session), s_(session.s) {}
  bool run();

 private:
  bool selectGestures();

  PointerUpSession& u_;
  DesignScreenState& s_;
};

// The CPU pen and eraser stroke.
class PointerUpPhase2 {
 public:
  explicit PointerUpPhase2(PointerUpSession& session) : u_(session), s_(session.s) {}
  bool run();

 private:
  PointerUpSession& u_;
  DesignScreenState& s_;
};

// The CPU machine-sampler stroke.
class PointerUpPhase3 {
 public:
  explicit PointerUpPhase3(PointerUpSession& session) : u_(session), s_(session.s) {}
  bool run();

 private:
  PointerUpSession& u_;
  DesignScreenState& s_;
};

// Text-tool taps and the marquee's end.
class PointerUpPhase4 {
 public:
  explicit PointerUpPhase4(PointerUpSession& session) : u_(session), s_(session.s) {}
  bool run();

 private:
  bool textGestureEnds();
  bool textTaps();
  void releaseTextToolPointer();

  PointerUpSession& u_;
  DesignScreenState& s_;
};

// Raster taps, the select tool's taps and every other up's object-gesture reset.
class PointerUpPhase5 {
 public:
  explicit PointerUpPhase5(PointerUpSession& session) : u_(session), s_(session.s) {}
  bool run();

 private:
  bool rasterTap();
  bool imageTap();
  void commitImageTransform();

  PointerUpSession& u_;
  DesignScreenState& s_;
};

}  // namespace orv::ui

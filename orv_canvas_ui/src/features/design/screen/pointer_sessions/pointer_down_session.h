#pragma once

// One pointer-down event on the canvas, tried by five phases in a fixed order; the first
// that takes the pointer ends the session. Phase 1 registers every pointer it does not
// turn away in the cluster, so one that no phase takes still ends at its up.

#include <QPointF>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui {

struct PointerDownSession {
  DesignScreenState& s;
  PointerEvent event;
  // Set by phase 2; read by phases 3 to 5.
  std::optional<QPointF> scenePos{};
  bool penLike = false;

  void run();
};

// Intake: palm rules, the inverted stylus, cluster registration, single-pointer tools,
// multi-finger gestures and two-finger navigation.
class PointerDownPhase1 {
 public:
  explicit PointerDownPhase1(PointerDownSession& session) : d_(session), s_(session.s) {}
  bool run();

 private:
  // True when the palm rules turned the pointer away.
  bool palmRejects(bool inking, bool& parked);
  void closeTextCaretOutside();
  // The pointer went down inside the open caret editor's box, as the bridge reports it.
  bool editorTakesThePress() const;
  void registerPointer();
  bool singlePointerTools();
  bool fingerGestures(bool inking, bool parked);

  PointerDownSession& d_;
  DesignScreenState& s_;
};

// Extra pointers while drawing, the scene position, GPU pen and machine-sampler starts.
class PointerDownPhase2 {
 public:
  explicit PointerDownPhase2(PointerDownSession& session) : d_(session), s_(session.s) {}
  bool run();

 private:
  bool blockExtraPointer();
  bool trialShapeHandles();
  bool startSamplerStroke();

  PointerDownSession& d_;
  DesignScreenState& s_;
};

// The text tool's press, and the CPU pen and eraser stroke start.
class PointerDownPhase3 {
 public:
  explicit PointerDownPhase3(PointerDownSession& session) : d_(session), s_(session.s) {}
  bool run();

 private:
  void textPress();
  void startStroke();

  PointerDownSession& d_;
  DesignScreenState& s_;
};

// Photo tools, the deformation grid and the select tool.
class PointerDownPhase4 {
 public:
  explicit PointerDownPhase4(PointerDownSession& session) : d_(session) {}
  bool run();

 private:
  PointerDownSession& d_;
};

// The pan tool.
class PointerDownPhase5 {
 public:
  explicit PointerDownPhase5(PointerDownSession& session) : d_(session) {}
  bool run();

 private:
  PointerDownSession& d_;
};

}  // namespace orv::ui

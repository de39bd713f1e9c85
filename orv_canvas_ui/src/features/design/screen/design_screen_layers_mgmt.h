#pragma once

// The editor's undo and redo entry points and its callback history steps, and the
// pressure and tilt it reads from a pointer.

#include <QString>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "orv_design_core/src/pointer_event.h"

namespace orv::ui {

class DesignScreenLayersMgmt {
 public:
  explicit DesignScreenLayersMgmt(DesignScreenState& state) : s_(state) {}

  // A step of two callbacks; with typed history on it also cuts the logged typed tail.
  void _commitHistory(std::function<void()> undo, std::function<void()> redo,
                      std::optional<QString> layerId = std::nullopt);
  // One step back or forward: a callback step runs its callback, a typed step its command.
  void _undoLast();
  void _redoLast();
  bool _puoAnnullare() const { return s_._history.canUndo(); }
  bool _puoRipristinare() const { return s_._history.canRedo(); }

  // 0..1 through the stylus curve; 1 with pressure switched off.
  double _pointerPressure(const PointerEvent& event) const;
  double _pointerTilt01(const PointerEvent& event) const;

 private:
  void step(bool undo);

  DesignScreenState& s_;
};

}  // namespace orv::ui

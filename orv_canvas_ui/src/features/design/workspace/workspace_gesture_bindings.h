#pragma once

// Which finger gesture of the workspace runs which action, shared through
// workspaceGestureBindingsProvider. Setting a trigger swaps it with the action that had
// it, so the three triggers stay distinct.

#include <array>
#include <optional>

#include "platform/src/provider_container.h"
#include "platform/src/state_notifier.h"

namespace orv::ui {

enum class WorkspaceGestureTrigger { twoFingerTap, threeFingerTap, threeFingerSwipeDown };
enum class WorkspaceGestureAction { undo, redo, quickEdit };

struct WorkspaceGestureBindings {
  // By action, in the order undo, redo, quickEdit.
  std::array<WorkspaceGestureTrigger, 3> triggers{WorkspaceGestureTrigger::twoFingerTap,
                                                  WorkspaceGestureTrigger::threeFingerTap,
                                                  WorkspaceGestureTrigger::threeFingerSwipeDown};

  WorkspaceGestureTrigger triggerOf(WorkspaceGestureAction action) const {
    return triggers[static_cast<size_t>(action)];
  }
  // The first action, in the order undo, redo, quickEdit, bound to the trigger.
  std::optional<WorkspaceGestureAction> actionFor(WorkspaceGestureTrigger trigger) const {
    for (size_t i = 0; i < triggers.size(); ++i) {
      if (triggers[i] == trigger) return static_cast<WorkspaceGestureAction>(i);
    }
    return std::nullopt;
  }
  WorkspaceGestureBindings withTrigger(WorkspaceGestureAction action, WorkspaceGestureTrigger trigger) const {
    WorkspaceGestureBindings out = *this;
    const size_t mine = static_cast<size_t>(action);
    for (size_t i = 0; i < out.triggers.size(); ++i) {
      if (i != mine && out.triggers[i] == trigger) out.triggers[i] = triggers[mine];
    }
    out.triggers[mine] = trigger;
    return out;
  }
  friend bool operator==(const WorkspaceGestureBindings&, const WorkspaceGestureBindings&) = default;
};

class WorkspaceGestureBindingsNotifier : public StateNotifier<WorkspaceGestureBindings> {
 public:
  WorkspaceGestureBindingsNotifier() : StateNotifier<WorkspaceGestureBindings>(WorkspaceGestureBindings{}) {}
  void setTrigger(WorkspaceGestureAction action, WorkspaceGestureTrigger trigger) {
    setState(state().withTrigger(action, trigger));
  }
};

extern const NotifierProvider<WorkspaceGestureBindingsNotifier> workspaceGestureBindingsProvider;

}  // namespace orv::ui

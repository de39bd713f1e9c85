#pragma once

// Which finger gesture of the workspace runs which action, shared through
// workspaceGestureBindingsProvider and kept in the application's preference store.
// Setting a trigger swaps it with the action that had it, so distinct triggers stay
// distinct; stored values are taken as they are.

#include <QString>
#include <memory>
#include <optional>

#include "platform/src/base/state_notifier.h"
#include "platform/src/base/status.h"
#include "platform/src/provider_container.h"

namespace orv {
class Preferences;
}

namespace orv::ui {

enum class WorkspaceGestureTrigger { twoFingerTap, threeFingerTap, threeFingerSwipeDown };
enum class WorkspaceGestureAction { undo, redo, quickEdit };

// "WorkspaceGestureTrigger.twoFingerTap", "WorkspaceGestureAction.undo", ...
QString workspaceGestureTriggerName(WorkspaceGestureTrigger trigger);
QString workspaceGestureActionName(WorkspaceGestureAction action);
// "two_tap", "three_tap", "three_swipe_down"; any other text, in any other case, is none.
QString storedWorkspaceGestureTrigger(WorkspaceGestureTrigger trigger);
std::optional<WorkspaceGestureTrigger> workspaceGestureTriggerFromStored(const QString& text);

struct WorkspaceGestureBindings {
  WorkspaceGestureTrigger undoTrigger = WorkspaceGestureTrigger::twoFingerTap;
  WorkspaceGestureTrigger redoTrigger = WorkspaceGestureTrigger::threeFingerTap;
  WorkspaceGestureTrigger quickEditTrigger = WorkspaceGestureTrigger::threeFingerSwipeDown;

  static const WorkspaceGestureBindings& defaults();

  WorkspaceGestureTrigger triggerOf(WorkspaceGestureAction action) const;
  // The first action, in the order undo, redo, quickEdit, bound to the trigger.
  std::optional<WorkspaceGestureAction> actionFor(WorkspaceGestureTrigger trigger) const;
  // The action gets the trigger; the first action that held it takes the action's old one.
  WorkspaceGestureBindings withTrigger(WorkspaceGestureAction action, WorkspaceGestureTrigger trigger) const;
  friend bool operator==(const WorkspaceGestureBindings&, const WorkspaceGestureBindings&) = default;
};

class WorkspaceGestureBindingsNotifier : public StateNotifier<WorkspaceGestureBindings> {
 public:
  static constexpr const char* kUndoKey = "orv_workspace_gesture_undo";
  static constexpr const char* kRedoKey = "orv_workspace_gesture_redo";
  static constexpr const char* kQuickKey = "orv_workspace_gesture_quick";

  // Without a store the bindings live in memory only.
  explicit WorkspaceGestureBindingsNotifier(std::shared_ptr<Preferences> store = nullptr);

  // The stored bindings; an absent or unknown value gives that action's default.
  void load();
  // The new bindings hold at once; then the three triggers are written, undo, redo, quick,
  // and the first failing write is the answer.
  Status setTrigger(WorkspaceGestureAction action, WorkspaceGestureTrigger trigger);

 private:
  std::shared_ptr<Preferences> store_;
};

// Depends on the host configuration.
extern const NotifierProvider<WorkspaceGestureBindingsNotifier> workspaceGestureBindingsProvider;

}  // namespace orv::ui

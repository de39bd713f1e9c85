#include "orv_canvas_ui/src/features/design/workspace/workspace_gesture_bindings.h"

#include <array>
#include <utility>

#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "platform/src/preferences.h"
#include "platform/src/preferences_provider.h"

namespace orv::ui {
namespace {

using T = WorkspaceGestureTrigger;
using A = WorkspaceGestureAction;

constexpr std::array<std::pair<T, const char*>, 3> kTriggerNames{
    {{T::twoFingerTap, "twoFingerTap"},
     {T::threeFingerTap, "threeFingerTap"},
     {T::threeFingerSwipeDown, "threeFingerSwipeDown"}}};
constexpr std::array<std::pair<T, const char*>, 3> kStored{{{T::twoFingerTap, "two_tap"},
                                                            {T::threeFingerTap, "three_tap"},
                                                            {T::threeFingerSwipeDown, "three_swipe_down"}}};
constexpr std::array<A, 3> kActions{A::undo, A::redo, A::quickEdit};

template <std::size_t N>
const char* gestureTextOf(const std::array<std::pair<T, const char*>, N>& table, T trigger) {
  for (const auto& [t, text] : table) {
    if (t == trigger) return text;
  }
  return "";
}

// The bindings' field of the action, const or not with the bindings.
template <typename B>
auto& slot(B& b, A action) {
  switch (action) {
    case A::undo:
      return b.undoTrigger;
    case A::redo:
      return b.redoTrigger;
    case A::quickEdit:
      break;
  }
  return b.quickEditTrigger;
}

}  // namespace

QString workspaceGestureTriggerName(T trigger) {
  return QStringLiteral("WorkspaceGestureTrigger.") + QLatin1String(gestureTextOf(kTriggerNames, trigger));
}

QString workspaceGestureActionName(A action) {
  static constexpr std::array<const char*, 3> kNames{"undo", "redo", "quickEdit"};
  return QStringLiteral("WorkspaceGestureAction.") + QLatin1String(kNames[static_cast<std::size_t>(action)]);
}

QString storedWorkspaceGestureTrigger(T trigger) {
  return QLatin1String(gestureTextOf(kStored, trigger));
}

std::optional<T> workspaceGestureTriggerFromStored(const QString& text) {
  for (const auto& [trigger, stored] : kStored) {
    if (text == QLatin1String(stored)) return trigger;
  }
  return std::nullopt;
}

const WorkspaceGestureBindings& WorkspaceGestureBindings::defaults() {
  static const WorkspaceGestureBindings kDefaults{};
  return kDefaults;
}

T WorkspaceGestureBindings::triggerOf(A action) const {
  return slot(*this, action);
}

std::optional<A> WorkspaceGestureBindings::actionFor(T trigger) const {
  for (const A action : kActions) {
    if (triggerOf(action) == trigger) return action;
  }
  return std::nullopt;
}

WorkspaceGestureBindings WorkspaceGestureBindings::withTrigger(A action, T trigger) const {
  const std::optional<A> holder = actionFor(trigger);
  WorkspaceGestureBindings out = *this;
  slot(out, action) = trigger;
  if (holder && *holder != action) slot(out, *holder) = triggerOf(action);
  return out;
}

WorkspaceGestureBindingsNotifier::WorkspaceGestureBindingsNotifier(std::shared_ptr<Preferences> store)
    : StateNotifier<WorkspaceGestureBindings>(WorkspaceGestureBindings::defaults()),
      store_(std::move(store)) {}

void WorkspaceGestureBindingsNotifier::load() {
  if (!store_) return;
  const auto read = [&](const char* key, T fallback) {
    const std::optional<Preferences::Value> value = store_->read(QLatin1String(key));
    const auto* text = value ? std::get_if<QString>(&*value) : nullptr;
    return (text ? workspaceGestureTriggerFromStored(*text) : std::nullopt).value_or(fallback);
  };
  const WorkspaceGestureBindings& d = WorkspaceGestureBindings::defaults();
  setState(
      {read(kUndoKey, d.undoTrigger), read(kRedoKey, d.redoTrigger), read(kQuickKey, d.quickEditTrigger)});
}

Status WorkspaceGestureBindingsNotifier::setTrigger(A action, T trigger) {
  setState(state().withTrigger(action, trigger));
  if (!store_) return Status::success();
  const WorkspaceGestureBindings b = state();
  for (const auto& [key, value] : {std::pair{kUndoKey, b.undoTrigger}, std::pair{kRedoKey, b.redoTrigger},
                                   std::pair{kQuickKey, b.quickEditTrigger}}) {
    if (Status written = store_->write(QLatin1String(key), storedWorkspaceGestureTrigger(value));
        !written.ok())
      return written;
  }
  return Status::success();
}

const NotifierProvider<WorkspaceGestureBindingsNotifier> workspaceGestureBindingsProvider(
    [](ProviderRef& ref) {
      ref.watch(canvasHostConfigProvider);
      return std::make_shared<WorkspaceGestureBindingsNotifier>(ref.read(preferencesProvider));
    });

}  // namespace orv::ui

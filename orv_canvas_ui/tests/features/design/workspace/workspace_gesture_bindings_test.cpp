#include "orv_canvas_ui/src/features/design/workspace/workspace_gesture_bindings.h"

#include <gtest/gtest.h>

#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

using T = WorkspaceGestureTrigger;
using A = WorkspaceGestureAction;
using N = WorkspaceGestureBindingsNotifier;

struct BoundTriggers {
  T undo, redo, quick;
};

void expectBindings(const WorkspaceGestureBindings& b, BoundTriggers expected, const char* label) {
  EXPECT_EQ(b.undoTrigger, expected.undo) << label;
  EXPECT_EQ(b.redoTrigger, expected.redo) << label;
  EXPECT_EQ(b.quickEditTrigger, expected.quick) << label;
}

// A store that refuses every write after the first `allowed` ones.
class FailingPreferences final : public Preferences {
 public:
  explicit FailingPreferences(int allowed) : allowed_(allowed) {}
  std::optional<Value> read(const QString& key) const override { return inner_.read(key); }
  Status write(const QString& key, const Value& value) override {
    if (allowed_-- <= 0) return Status::failure(QStringLiteral("disk full"));
    return inner_.write(key, value);
  }
  Status remove(const QString& key) override { return inner_.remove(key); }
  bool containsKey(const QString& key) const override { return inner_.containsKey(key); }
  QStringList keys() const override { return inner_.keys(); }

 private:
  int allowed_;
  MemoryPreferences inner_;
};

TEST(WorkspaceGestureBindings, TextFormsAndStoredTexts) {
  EXPECT_EQ(workspaceGestureTriggerName(T::threeFingerSwipeDown),
            QStringLiteral("WorkspaceGestureTrigger.threeFingerSwipeDown"));
  EXPECT_EQ(workspaceGestureActionName(A::quickEdit), QStringLiteral("WorkspaceGestureAction.quickEdit"));
  for (const T t : {T::twoFingerTap, T::threeFingerTap, T::threeFingerSwipeDown})
    EXPECT_EQ(workspaceGestureTriggerFromStored(storedWorkspaceGestureTrigger(t)), t);
  EXPECT_EQ(storedWorkspaceGestureTrigger(T::threeFingerSwipeDown), QStringLiteral("three_swipe_down"));
  EXPECT_EQ(workspaceGestureTriggerFromStored(QStringLiteral("Two_Tap")), std::nullopt);
  EXPECT_EQ(workspaceGestureTriggerFromStored(QString()), std::nullopt);
}

TEST(WorkspaceGestureBindings, SettingATriggerSwapsItWithItsHolder) {
  struct Case {
    const char* label;
    WorkspaceGestureBindings from;
    A action;
    T trigger;
    BoundTriggers expected;
  };
  const WorkspaceGestureBindings d = WorkspaceGestureBindings::defaults();
  // Two actions on one trigger, as a stored record may have them: only the first holder moves.
  const WorkspaceGestureBindings shared{T::threeFingerTap, T::threeFingerTap, T::threeFingerSwipeDown};
  const Case cases[] = {
      {"undo to three tap",
       d,
       A::undo,
       T::threeFingerTap,
       {T::threeFingerTap, T::twoFingerTap, T::threeFingerSwipeDown}},
      {"quick to two tap",
       d,
       A::quickEdit,
       T::twoFingerTap,
       {T::threeFingerSwipeDown, T::threeFingerTap, T::twoFingerTap}},
      {"redo to its own",
       d,
       A::redo,
       T::threeFingerTap,
       {T::twoFingerTap, T::threeFingerTap, T::threeFingerSwipeDown}},
      {"shared, quick to three tap",
       shared,
       A::quickEdit,
       T::threeFingerTap,
       {T::threeFingerSwipeDown, T::threeFingerTap, T::threeFingerTap}},
  };
  for (const Case& c : cases) expectBindings(c.from.withTrigger(c.action, c.trigger), c.expected, c.label);
  EXPECT_EQ(shared.actionFor(T::threeFingerTap), A::undo) << "undo wins a shared trigger";
  EXPECT_EQ(shared.actionFor(T::twoFingerTap), std::nullopt);
}

TEST(WorkspaceGestureBindingsNotifier, LoadsEachKeyOnItsOwnAndFallsBackPerAction) {
  struct Case {
    const char* label;
    std::optional<QString> undo, redo;
    std::optional<qint64> quickAsNumber;
    BoundTriggers expected;
  };
  const Case cases[] = {
      {"empty store", {}, {}, {}, {T::twoFingerTap, T::threeFingerTap, T::threeFingerSwipeDown}},
      {"undo on three tap, no redo",
       QStringLiteral("three_tap"),
       {},
       {},
       {T::threeFingerTap, T::threeFingerTap, T::threeFingerSwipeDown}},
      {"unknown case and a number",
       QStringLiteral("TWO_TAP"),
       QStringLiteral("two_tap"),
       qint64(2),
       {T::twoFingerTap, T::twoFingerTap, T::threeFingerSwipeDown}},
  };
  for (const Case& c : cases) {
    auto store = std::make_shared<MemoryPreferences>();
    if (c.undo) {
      ASSERT_TRUE(store->write(N::kUndoKey, *c.undo).ok());
    }
    if (c.redo) {
      ASSERT_TRUE(store->write(N::kRedoKey, *c.redo).ok());
    }
    if (c.quickAsNumber) {
      ASSERT_TRUE(store->write(N::kQuickKey, *c.quickAsNumber).ok());
    }
    N notifier(store);
    notifier.load();
    expectBindings(notifier.state(), c.expected, c.label);
  }
}

TEST(WorkspaceGestureBindingsNotifier, SetTriggerHoldsAtOnceAndWritesAllThreeKeys) {
  auto store = std::make_shared<MemoryPreferences>();
  N notifier(store);
  ASSERT_TRUE(notifier.setTrigger(A::redo, T::threeFingerTap).ok());
  EXPECT_EQ(store->read(N::kUndoKey), Preferences::Value(QStringLiteral("two_tap")))
      << "an unchanged record is still written";
  EXPECT_EQ(store->read(N::kQuickKey), Preferences::Value(QStringLiteral("three_swipe_down")));
  ASSERT_TRUE(notifier.setTrigger(A::undo, T::threeFingerTap).ok());
  EXPECT_EQ(store->read(N::kUndoKey), Preferences::Value(QStringLiteral("three_tap")));
  EXPECT_EQ(store->read(N::kRedoKey), Preferences::Value(QStringLiteral("two_tap")));
  N reloaded(store);
  reloaded.load();
  EXPECT_EQ(reloaded.state(), notifier.state());

  auto failing = std::make_shared<FailingPreferences>(1);
  N refused(failing);
  EXPECT_FALSE(refused.setTrigger(A::quickEdit, T::twoFingerTap).ok())
      << "the write's failure reaches the caller";
  expectBindings(refused.state(), {T::threeFingerSwipeDown, T::threeFingerTap, T::twoFingerTap},
                 "state first");
  EXPECT_EQ(failing->read(N::kUndoKey), Preferences::Value(QStringLiteral("three_swipe_down")));
  EXPECT_FALSE(failing->read(N::kRedoKey)) << "the writes stop at the first failure";
}

}  // namespace
}  // namespace orv::ui

#include "platform/src/base/change_notifier.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(ChangeNotifier, ListenerRemovedDuringNotifyIsNotCalled) {
  ChangeNotifier notifier;
  int first = 0, second = 0;
  ChangeNotifier::ListenerId secondId = 0;
  notifier.addListener([&] {
    ++first;
    notifier.removeListener(secondId);
  });
  secondId = notifier.addListener([&] { ++second; });
  notifier.notifyListeners();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST(ChangeNotifier, ListenerAddedDuringNotifyWaitsForNextRound) {
  ChangeNotifier notifier;
  int late = 0;
  bool added = false;
  notifier.addListener([&] {
    if (!added) {
      added = true;
      notifier.addListener([&] { ++late; });
    }
  });
  notifier.notifyListeners();
  EXPECT_EQ(late, 0);
  notifier.notifyListeners();
  EXPECT_EQ(late, 1);
}

TEST(ChangeNotifier, DisposeStopsEverything) {
  ChangeNotifier notifier;
  int calls = 0;
  notifier.addListener([&] {
    ++calls;
    notifier.dispose();
  });
  notifier.addListener([&] { ++calls; });
  notifier.notifyListeners();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(notifier.addListener([] {}), 0u);
}

TEST(ValueNotifier, NotifiesOnlyOnChange) {
  ValueNotifier<int> value(1);
  int calls = 0;
  ListenerSubscription sub(value, [&] { ++calls; });
  value.setValue(1);
  value.setValue(2);
  EXPECT_EQ(calls, 1);
  sub.reset();
  value.setValue(3);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(value.hasListeners());
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(MergedChangeNotifier, NotifiesForEverySourceAndLetsGoWhenDestroyed) {
  auto a = std::make_shared<ChangeNotifier>();
  auto b = std::make_shared<ChangeNotifier>();
  int calls = 0;
  {
    MergedChangeNotifier merged({a, nullptr, b});
    EXPECT_EQ(merged.sources().size(), 2u);
    merged.addListener([&] { ++calls; });
    a->notifyListeners();
    b->notifyListeners();
    EXPECT_EQ(calls, 2);
  }
  EXPECT_FALSE(a->hasListeners());
  EXPECT_FALSE(b->hasListeners());
  a->notifyListeners();
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace orv

#include "platform/src/provider_container.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv {
namespace {

class CounterNotifier : public StateNotifier<int> {
 public:
  using StateNotifier::StateNotifier;
  void increment() { setState(state() + 1); }
};

// Counts creations so tests can tell a cached value from a fresh one.
struct Counts {
  int counter = 0;
  int doubled = 0;
  int label = 0;
  std::vector<std::string> disposed;
};
Counts counts;

const NotifierProvider<CounterNotifier> counterProvider([](ProviderRef& ref) {
  ++counts.counter;
  ref.onDispose([] { counts.disposed.push_back("counter"); });
  return std::make_shared<CounterNotifier>(0);
});

const Provider<int> doubledProvider([](ProviderRef& ref) {
  ++counts.doubled;
  ref.onDispose([] { counts.disposed.push_back("doubled"); });
  return ref.watch(counterProvider) * 2;
});

const Provider<std::string> labelProvider([](ProviderRef& ref) {
  ++counts.label;
  ref.onDispose([] { counts.disposed.push_back("label"); });
  return "x" + std::to_string(ref.watch(doubledProvider));
});

// Reads (without watching) the counter.
const Provider<int> snapshotProvider([](ProviderRef& ref) { return ref.read(counterProvider) + 100; });

class ProviderContainerTest : public ::testing::Test {
 protected:
  void SetUp() override { counts = {}; }
};

TEST_F(ProviderContainerTest, ReadCreatesOnceAndKeepsTheValue) {
  ProviderContainer container;
  EXPECT_FALSE(container.exists(labelProvider));
  EXPECT_EQ(container.read(labelProvider), "x0");
  EXPECT_EQ(container.read(labelProvider), "x0");
  EXPECT_EQ(counts.label, 1);
  EXPECT_EQ(counts.doubled, 1);
  EXPECT_EQ(counts.counter, 1);
  EXPECT_TRUE(container.exists(counterProvider));

  // Each container has its own values.
  ProviderContainer other;
  other.notifier(counterProvider)->increment();
  EXPECT_EQ(other.read(counterProvider), 1);
  EXPECT_EQ(container.read(counterProvider), 0);
}

TEST_F(ProviderContainerTest, WatchHearsNewStatesUntilTheSubscriptionEnds) {
  ProviderContainer container;
  std::vector<int> heard;
  ProviderSubscription sub = container.watch(counterProvider, [&](const int& v) { heard.push_back(v); });
  EXPECT_TRUE(heard.empty());  // no call for the current value
  auto counter = container.notifier(counterProvider);
  counter->increment();
  counter->setState(1);  // equal state: nobody hears of it
  counter->increment();
  EXPECT_EQ(heard, (std::vector<int>{1, 2}));
  sub.reset();
  counter->increment();
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(ProviderContainerTest, WatchedDerivedProvidersFollowAtOnceAndUnwatchedOnesOnTheNextRead) {
  ProviderContainer container;
  std::vector<std::string> labels;
  ProviderSubscription sub =
      container.watch(labelProvider, [&](const std::string& s) { labels.push_back(s); });
  EXPECT_EQ(container.read(snapshotProvider), 100);

  container.notifier(counterProvider)->increment();
  EXPECT_EQ(labels, (std::vector<std::string>{"x2"}));
  EXPECT_EQ(counts.label, 2);
  EXPECT_EQ(counts.doubled, 2);
  EXPECT_EQ(container.read(snapshotProvider), 100);  // read, not watched: unchanged

  sub.reset();
  container.notifier(counterProvider)->increment();
  EXPECT_FALSE(container.exists(labelProvider));  // dropped, not rebuilt while unwatched
  EXPECT_EQ(counts.label, 2);
  EXPECT_EQ(container.read(labelProvider), "x4");
  EXPECT_EQ(counts.label, 3);
}

TEST_F(ProviderContainerTest, InvalidateDropsTheValueAndEveryDependentNewestFirst) {
  ProviderContainer container;
  container.read(labelProvider);
  const std::shared_ptr<CounterNotifier> old = container.notifier(counterProvider);
  old->increment();
  container.read(labelProvider);
  counts.disposed.clear();

  container.invalidate(counterProvider);
  EXPECT_TRUE(old->isDisposed());
  EXPECT_FALSE(container.exists(doubledProvider));
  EXPECT_FALSE(container.exists(labelProvider));
  EXPECT_EQ(counts.disposed, (std::vector<std::string>{"label", "doubled", "counter"}));

  EXPECT_EQ(container.read(labelProvider), "x0");  // a fresh counter starts again at 0
  EXPECT_NE(container.notifier(counterProvider), old);

  // Invalidating a leaf leaves what it was made from.
  container.invalidate(labelProvider);
  EXPECT_TRUE(container.exists(counterProvider));
  EXPECT_TRUE(container.exists(doubledProvider));
}

TEST_F(ProviderContainerTest, ADependentsCleanUpStillSeesWhatItWasMadeFrom) {
  int seenAtCleanUp = -1;
  const Provider<int> reporter([&](ProviderRef& ref) {
    ref.onDispose([&seenAtCleanUp, ref] { seenAtCleanUp = ref.read(counterProvider); });
    return ref.watch(counterProvider);
  });
  ProviderContainer container;
  container.read(reporter);
  container.notifier(counterProvider)->setState(9);  // drops reporter: it watched
  EXPECT_EQ(seenAtCleanUp, 9);
  container.read(reporter);
  container.invalidate(counterProvider);
  EXPECT_EQ(seenAtCleanUp, 9);   // the old counter, not a fresh one made for the read
  EXPECT_EQ(counts.counter, 1);  // nothing recreated it during the invalidation
}

TEST_F(ProviderContainerTest, WatchersOfAnInvalidatedNotifierFollowTheNewOne) {
  ProviderContainer container;
  std::vector<int> heard;
  ProviderSubscription sub = container.watch(counterProvider, [&](const int& v) { heard.push_back(v); });
  container.notifier(counterProvider)->setState(5);
  container.invalidate(counterProvider);
  EXPECT_EQ(heard, (std::vector<int>{5, 0}));  // the fresh notifier's state
  container.notifier(counterProvider)->increment();
  EXPECT_EQ(heard, (std::vector<int>{5, 0, 1}));
}

TEST_F(ProviderContainerTest, AWatcherMayInvalidateTheProviderItWatches) {
  ProviderContainer container;
  std::vector<int> heard;
  ProviderSubscription sub = container.watch(counterProvider, [&](const int& v) {
    heard.push_back(v);
    if (v == 3) container.invalidate(counterProvider);
  });
  // Only the container owns the notifier while it notifies.
  container.notifier(counterProvider)->setState(3);
  EXPECT_EQ(heard, (std::vector<int>{3, 0}));
  EXPECT_EQ(container.read(counterProvider), 0);
}

TEST_F(ProviderContainerTest, OverridesReplaceValuesOrCreateFunctionsInOneContainer) {
  ProviderContainer container({
      doubledProvider.overrideWithValue(21),
      counterProvider.overrideWith([](ProviderRef&) { return std::make_shared<CounterNotifier>(7); }),
  });
  EXPECT_EQ(container.read(labelProvider), "x21");
  EXPECT_EQ(container.read(counterProvider), 7);
  EXPECT_EQ(counts.doubled, 0);
  EXPECT_EQ(counts.counter, 0);

  // An override by value is made afresh after invalidation, with the same value.
  container.invalidate(doubledProvider);
  EXPECT_EQ(container.read(doubledProvider), 21);

  ProviderContainer plain;
  EXPECT_EQ(plain.read(labelProvider), "x0");
}

TEST_F(ProviderContainerTest, DisposeDropsEverythingNewestFirstAndEndsTheContainer) {
  std::shared_ptr<CounterNotifier> counter;
  ProviderSubscription outlives;
  {
    ProviderContainer container;
    container.read(labelProvider);
    counter = container.notifier(counterProvider);
    outlives = container.watch(counterProvider, [](const int&) {});
    container.dispose();
    EXPECT_EQ(counts.disposed, (std::vector<std::string>{"label", "doubled", "counter"}));
    EXPECT_TRUE(counter->isDisposed());
    EXPECT_TRUE(container.isDisposed());
    EXPECT_THROW(container.read(counterProvider), std::logic_error);
    container.dispose();  // twice is harmless
  }
  outlives.reset();  // after the container is gone
  counter->increment();
  EXPECT_EQ(counter->state(), 0);  // a disposed notifier ignores new states
}

// Providers that reach themselves through each other.
extern const Provider<int> cycleB;
const Provider<int> cycleA([](ProviderRef& ref) { return ref.watch(cycleB) + 1; });
const Provider<int> cycleB([](ProviderRef& ref) { return ref.watch(cycleA) + 1; });

TEST_F(ProviderContainerTest, ACycleIsAnErrorAndLeavesTheContainerUsable) {
  ProviderContainer container;
  EXPECT_THROW(container.read(cycleA), std::logic_error);
  EXPECT_FALSE(container.exists(cycleA));
  EXPECT_FALSE(container.exists(cycleB));
  EXPECT_EQ(container.read(labelProvider), "x0");
}

TEST_F(ProviderContainerTest, AFailedCreationCleansUpAndIsRetriedOnTheNextRead) {
  int attempts = 0;
  std::vector<std::string> cleaned;
  const Provider<int> flaky([&](ProviderRef& ref) {
    ref.watch(counterProvider);
    ref.onDispose([&] { cleaned.push_back("flaky"); });
    if (++attempts == 1) throw std::runtime_error("not yet");
    return 42;
  });
  ProviderContainer container;
  EXPECT_THROW(container.read(flaky), std::runtime_error);
  EXPECT_EQ(cleaned, (std::vector<std::string>{"flaky"}));
  EXPECT_FALSE(container.exists(flaky));
  EXPECT_EQ(container.read(flaky), 42);
  // The failed attempt left no dependency behind: one invalidation, one clean-up.
  container.invalidate(counterProvider);
  EXPECT_EQ(cleaned.size(), 2u);
}

TEST_F(ProviderContainerTest, AStaleRefReadsButTiesNothingAndCleansUpAtOnce) {
  std::optional<ProviderRef> kept;
  const NotifierProvider<CounterNotifier> keeper([&](ProviderRef& ref) {
    kept = ref;
    return std::make_shared<CounterNotifier>(0);
  });
  ProviderContainer container;
  container.read(keeper);
  container.invalidate(keeper);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->watch(counterProvider), 0);
  bool cleaned = false;
  kept->onDispose([&] { cleaned = true; });
  EXPECT_TRUE(cleaned);
  EXPECT_FALSE(container.exists(keeper));
  container.notifier(counterProvider)->increment();  // would reach keeper if tied
  EXPECT_FALSE(container.exists(keeper));
}

TEST_F(ProviderContainerTest, IdentityIsTheDefinitionNotItsCreateFunction) {
  const auto make = [](ProviderRef&) { return 1; };
  const Provider<int> first(make);
  const Provider<int> second(make);
  ProviderContainer container({first.overrideWithValue(5)});
  EXPECT_EQ(container.read(first), 5);
  EXPECT_EQ(container.read(second), 1);
  EXPECT_NE(first.serial(), second.serial());
}

}  // namespace
}  // namespace orv

#include <gtest/gtest.h>

#include <stdexcept>
#include <type_traits>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"

namespace orv::ui {
namespace {

// Fills every callback the session owns with a callable of its own type.
void fillSession(DesignScreenBridge& bridge) {
  bridge.forEachSessionCallback([](auto& callback) {
    using F = std::decay_t<decltype(callback)>;
    using R = typename F::result_type;
    callback = F([](auto&&...) {
      if constexpr (!std::is_void_v<R>) return R{};
    });
  });
}

int countFilled(DesignScreenBridge& bridge) {
  int filled = 0;
  bridge.forEachSessionCallback([&](auto& callback) { filled += callback ? 1 : 0; });
  return filled;
}

TEST(DesignScreenBridgeOwnership, TheSameEditorTwiceKeepsEverythingAnotherClearsTheSessionOnly) {
  DesignScreenBridge bridge;
  const auto first = std::make_shared<const int>(1);
  EXPECT_FALSE(bridge.prendiPossesso(first)) << "no editor held the bridge";
  fillSession(bridge);
  bridge.undoLast = [] {};
  bridge.highlightedResultId.setValue(QStringLiteral("job"));
  bridge.generaRisultati.setValue({{QStringLiteral("u")}, true});
  EXPECT_EQ(countFilled(bridge), 63);

  EXPECT_FALSE(bridge.prendiPossesso(first));
  EXPECT_EQ(countFilled(bridge), 63);

  const auto second = std::make_shared<const int>(2);
  EXPECT_TRUE(bridge.prendiPossesso(second));
  EXPECT_EQ(countFilled(bridge), 0);
  EXPECT_TRUE(bridge.possedutoDa(second));
  EXPECT_FALSE(bridge.highlightedResultId.value());
  EXPECT_TRUE(bridge.generaRisultati.value().imageUrls.empty());
  EXPECT_TRUE(bridge.undoLast) << "commands outside the session list stay";
}

TEST(DesignScreenBridgeOwnership, AnOwnerThatHasGoneStillCountsAsAnotherEditor) {
  DesignScreenBridge bridge;
  auto gone = std::make_shared<const int>(1);
  bridge.prendiPossesso(gone);
  fillSession(bridge);
  gone.reset();
  EXPECT_TRUE(bridge.prendiPossesso(std::make_shared<const int>(2)));
  EXPECT_EQ(countFilled(bridge), 0);
}

TEST(DesignScreenBridgeNotifier, RepublishTellsListenersOfTheSameObjectAndAlwaysLowersItsFlag) {
  DesignScreenBridgeNotifier notifier;
  int heard = 0;
  bool fail = false;
  notifier.addListener([&] {
    ++heard;
    if (fail) throw std::runtime_error("listener");
  });
  notifier.setState(notifier.state());
  EXPECT_EQ(heard, 0) << "the same object is no change";
  notifier.republish(notifier.state());
  EXPECT_EQ(heard, 1);
  fail = true;
  EXPECT_THROW(notifier.republish(notifier.state()), std::runtime_error);
  fail = false;
  notifier.setState(notifier.state());
  EXPECT_EQ(heard, 2) << "the force flag came down with the error";
}

}  // namespace
}  // namespace orv::ui

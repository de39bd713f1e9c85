#include "orv_canvas_ui/src/features/design/screen/design_screen_bridge_jobs.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/workspace_state_providers.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"

namespace orv::ui {
namespace {

StencilReadyItemRecord ready(const char* id, const char* label) {
  StencilReadyItemRecord item;
  item.id = QString::fromLatin1(id);
  item.label = QString::fromLatin1(label);
  item.imageUrl = QStringLiteral("file:///stencils/") + item.id + QStringLiteral(".png");
  return item;
}

TEST(DesignScreenBridgeJobs, FinishedStencilsAreListedInOrderAndADismissalTakesTheFirstWithItsId) {
  AppContainer app;
  DesignScreenState state(designScreenServicesOf(app.container));
  state._stencilReadyItems = {ready("a", "Rose"), ready("b", "Skull"), ready("b", "Skull again")};
  const auto bridge = app.container.read(designScreenBridgeProvider);
  bridge->prendiPossesso(std::make_shared<const int>(1));
  DesignScreenBridgeSelectionSync(state)._syncUnifiedSelectionBridge();
  ASSERT_EQ(bridge->stencilReadyItems.size(), 3u);
  EXPECT_EQ(bridge->stencilReadyItems[1],
            (StencilReadyBridgeItem{QStringLiteral("b"), QStringLiteral("Skull"),
                                    QStringLiteral("file:///stencils/b.png")}));
  ASSERT_TRUE(bridge->dismissStencilReadyItem);

  const int epoch = app.container.read(unifiedSelectionEpochProvider);
  bridge->dismissStencilReadyItem(QStringLiteral("b"));
  ASSERT_EQ(bridge->stencilReadyItems.size(), 2u) << "published again";
  EXPECT_EQ(bridge->stencilReadyItems[1].label, QStringLiteral("Skull again"));
  EXPECT_EQ(state._stencilReadyItems.size(), 2u);
  EXPECT_EQ(app.container.read(unifiedSelectionEpochProvider), epoch + 1);

  bridge->dismissStencilReadyItem(QStringLiteral("gone"));
  EXPECT_EQ(state._stencilReadyItems.size(), 2u);
  EXPECT_EQ(app.container.read(unifiedSelectionEpochProvider), epoch + 1) << "a missing id changes nothing";

  // Another editor takes the bridge: the command is bound again to it by its publication.
  DesignScreenState other(designScreenServicesOf(app.container));
  other._stencilReadyItems = {ready("c", "Koi")};
  bridge->prendiPossesso(std::make_shared<const int>(2));
  EXPECT_FALSE(bridge->dismissStencilReadyItem);
  DesignScreenBridgeSelectionSync(other)._syncUnifiedSelectionBridge();
  bridge->dismissStencilReadyItem(QStringLiteral("c"));
  EXPECT_TRUE(other._stencilReadyItems.empty());
  EXPECT_EQ(state._stencilReadyItems.size(), 2u);
}

}  // namespace
}  // namespace orv::ui

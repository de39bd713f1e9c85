#include "orv_canvas_ui/src/features/design/workspace/scomponi_tre_livelli.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"

namespace orv::ui {
namespace {

TEST(ScomponiTreLivelli, GoRunsThePanelsActionThenTheSplitAndNeedsTheEditor) {
  RecordingHaptics haptics;
  auto bridge = std::make_shared<DesignScreenBridge>();
  QStringList calls;
  {
    ScomponiTreLivelli card(
        bridge, [&] { calls << QStringLiteral("go"); }, haptics);
    EXPECT_FALSE(card.goButton()->isEnabled());
    for (int i = 0; i < 3; ++i)
      EXPECT_NE(card.findChild<QWidget*>(QStringLiteral("scomponi-livello-%1").arg(i)), nullptr) << i;
  }
  bridge->splitIntoThreeLayers = [&] { calls << QStringLiteral("split"); };
  ScomponiTreLivelli card(
      bridge, [&] { calls << QStringLiteral("go"); }, haptics);
  card.show();
  QTest::mouseClick(card.goButton(), Qt::LeftButton);
  EXPECT_EQ(calls, (QStringList{"go", "split"}));
  EXPECT_EQ(haptics.impacts.size(), 1u);
}

}  // namespace
}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/workspace/ai_panels/scomponi_tre_livelli.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"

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
    const LivelloScomposto kinds[] = {LivelloScomposto::linee, LivelloScomposto::grigi,
                                      LivelloScomposto::neri};
    for (int i = 0; i < 3; ++i) {
      auto* cell = card.findChild<QWidget*>(QStringLiteral("scomponi-livello-%1").arg(i));
      ASSERT_NE(cell, nullptr) << i;
      auto* drawing = cell->findChild<DisegnoLivelloScomposto*>();
      ASSERT_NE(drawing, nullptr) << i;
      EXPECT_EQ(drawing->kind(), kinds[i]) << i;
    }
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

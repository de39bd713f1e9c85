#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/workspace/bridge/ink_brush_puck_item.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/ink_color_puck_item.h"

namespace orv::ui {
namespace {

TEST(InkPuckItems, ColourPuckCopiesKeepTheIdAndTheFieldsNotGiven) {
  const InkColorPuckItem puck{QStringLiteral("puck_1_99"), 0xFF112233u, QPointF(4, 5)};
  const InkColorPuckItem recoloured = puck.copyWith(0xFFABCDEFu);
  EXPECT_EQ(recoloured, (InkColorPuckItem{puck.id, 0xFFABCDEFu, puck.scene}));
  const InkColorPuckItem moved = puck.copyWith(std::nullopt, QPointF(7, 8));
  EXPECT_EQ(moved, (InkColorPuckItem{puck.id, puck.color, QPointF(7, 8)}));
}

TEST(InkPuckItems, BrushPuckCopiesChangeOnlyThePlace) {
  const InkBrushPuckItem puck{QStringLiteral("brushpuck_2_5"), QStringLiteral("pen.tip.rl3"), 0xFF000000u,
                              QPointF(1, 2), QStringLiteral("RL3")};
  InkBrushPuckItem expected = puck;
  expected.scene = QPointF(30, 40);
  EXPECT_EQ(puck.copyWith(QPointF(30, 40)), expected);
}

}  // namespace
}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/input/filo_della_correzione.h"

#include <gtest/gtest.h>

#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv::ui {
namespace {

using Kind = CanvasOp::Kind;

TEST(FiloDellaCorrezione, NothingWhenPenAndInkCoincide) {
  RecordingCanvas c;
  FiloDellaCorrezione{{3, 3}, {3, 3}, 1}.paint(c);
  EXPECT_TRUE(c.commands().empty());
}

TEST(FiloDellaCorrezione, DashesKeepTheirScreenLength) {
  for (double scala : {1.0, 2.0}) {
    RecordingCanvas c;
    FiloDellaCorrezione{{0, 0}, {20 / scala, 0}, scala}.paint(c);
    const auto& cmd = c.commands();
    ASSERT_EQ(cmd.size(), 5u) << scala;  // 3 dashes, dot, ring
    EXPECT_NEAR(cmd[0].p1.x() - cmd[0].p0.x(), 4 / scala, 1e-12);
    EXPECT_NEAR(cmd[1].p0.x(), 8 / scala, 1e-12);
    EXPECT_NEAR(cmd[2].p1.x(), 20 / scala, 1e-12);  // the last dash stops at the pen
    EXPECT_EQ(cmd[0].paint.color, 0x800D1117u);
    EXPECT_NEAR(cmd[0].paint.strokeWidth, 1.2 / scala, 1e-12);
    EXPECT_EQ(cmd[3].kind, Kind::drawCircle);
    EXPECT_NEAR(cmd[3].radius, 2.6 / scala, 1e-12);
    EXPECT_NEAR(cmd[4].radius, 8 / scala, 1e-12);
    EXPECT_EQ(cmd[4].paint.style, CanvasPaintStyle::stroke);
  }
  RecordingCanvas nanScale;
  FiloDellaCorrezione{{0, 0}, {20, 0}, std::nan("")}.paint(nanScale);
  EXPECT_EQ(nanScale.commands().size(), 5u);
}

TEST(FiloDellaCorrezione, Repaint) {
  const FiloDellaCorrezione a{{0, 0}, {1, 1}, 1};
  EXPECT_FALSE(a.shouldRepaint(a));
  EXPECT_TRUE((FiloDellaCorrezione{{0, 0}, {1, 1}, 1.0000001}.shouldRepaint(a)));
  EXPECT_TRUE((FiloDellaCorrezione{{0, 0.5}, {1, 1}, 1}.shouldRepaint(a)));
}

}  // namespace
}  // namespace orv::ui

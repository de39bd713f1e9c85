#include "orv_canvas_ui/src/features/design/text/text_handle_gesture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace orv::ui {
namespace {

// A text whose selection box is 100 x 40 with its centre at (150, 120).
struct Gesture {
  TextElement text;
  QRectF box{100, 100, 100, 40};
  Gesture() {
    text.position = {106, 106};
    text.fontSize = 20;
  }
  TextGestureStart grab(HandleType handle, QPointF at) const {
    return textGestureStartOf(text, handle, box, at);
  }
};

TEST(TextHandleGesture, TheKnobTurnsAboutTheBoxCentreExceptNearIt) {
  Gesture g;
  const TextGestureStart start = g.grab(HandleType::rotate, {150, 60});
  EXPECT_FALSE(applyTextHandleDrag(start, {152, 122}, g.text));
  EXPECT_EQ(g.text.rotation, 0);
  ASSERT_TRUE(applyTextHandleDrag(start, {210, 120}, g.text));
  EXPECT_NEAR(g.text.rotation, std::numbers::pi / 2, 1e-9);
  // Past the direction pointing left the angle jumps by a full turn; nothing wraps it back.
  g.text.rotation = 0;
  const TextGestureStart left = g.grab(HandleType::rotate, {90, 119});
  ASSERT_TRUE(applyTextHandleDrag(left, {90, 121}, g.text));
  EXPECT_NEAR(g.text.rotation, 2 * std::numbers::pi - 2 * std::atan2(1, 60), 1e-9);
}

TEST(TextHandleGesture, TheSideHandlesSetTheWrapWidthAndTheLeftOneKeepsTheRightEdge) {
  Gesture g;
  // Without a wrap width the base is the text's own box width: 100 - 12.
  const TextGestureStart left = g.grab(HandleType::middleLeft, {100, 120});
  ASSERT_TRUE(applyTextHandleDrag(left, {130, 125}, g.text));
  EXPECT_DOUBLE_EQ(*g.text.wrapWidth, 58);
  EXPECT_EQ(g.text.position, QPointF(136, 106));

  Gesture w;
  w.text.wrapWidth = 60;
  const TextGestureStart right = w.grab(HandleType::middleRight, {200, 120});
  ASSERT_TRUE(applyTextHandleDrag(right, {100, 120}, w.text));
  EXPECT_DOUBLE_EQ(*w.text.wrapWidth, 40);
  EXPECT_EQ(w.text.position, QPointF(106, 106));

  // A turned text measures the drag along its own width.
  Gesture t;
  t.text.rotation = std::numbers::pi / 2;
  t.text.wrapWidth = 100;
  const TextGestureStart turned = t.grab(HandleType::middleRight, {150, 170});
  ASSERT_TRUE(applyTextHandleDrag(turned, {150, 190}, t.text));
  EXPECT_NEAR(*t.text.wrapWidth, 120, 1e-9);
}

TEST(TextHandleGesture, CornersScaleAboutTheCentreWithinTheirLimits) {
  struct Case {
    std::optional<double> wrap;
    QPointF to;
    double font;
    std::optional<double> wrapAfter;
  };
  // Grabbed at the bottom-right corner, 50 x 20 from the centre.
  const std::vector<Case> cases = {
      {std::nullopt, {250, 160}, 40, std::nullopt},
      {300, {250, 160}, 40, 600},
      {300, {150, 120}, 20 * 0.08, 40},
      {std::nullopt, {150, 120}, 4, std::nullopt},
      {3000, {150 + 50 * 30, 120 + 20 * 30}, 480, 4000},
  };
  for (const Case& k : cases) {
    Gesture g;
    g.text.wrapWidth = k.wrap;
    const TextGestureStart start = g.grab(HandleType::bottomRight, {200, 140});
    ASSERT_TRUE(applyTextHandleDrag(start, k.to, g.text));
    EXPECT_NEAR(g.text.fontSize, std::max(4.0, k.font), 1e-9) << k.to.x();
    EXPECT_EQ(g.text.wrapWidth.has_value(), k.wrapAfter.has_value());
    if (k.wrapAfter) {
      EXPECT_NEAR(*g.text.wrapWidth, *k.wrapAfter, 1e-9);
    }
  }
  Gesture g;
  const TextGestureStart start = g.grab(HandleType::topLeft, {100, 100});
  ASSERT_TRUE(applyTextHandleDrag(start, {50, 80}, g.text));
  EXPECT_EQ(g.text.position, QPointF(150 + (106 - 150) * 2, 120 + (106 - 120) * 2));
}

TEST(TextHandleGesture, APressAtTheCentreAPointThatIsNotFiniteAndTheBodyChangeNothing) {
  Gesture g;
  const TextElement before = g.text;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(applyTextHandleDrag(g.grab(HandleType::bottomRight, {150.5, 120}), {400, 400}, g.text));
  EXPECT_FALSE(applyTextHandleDrag(g.grab(HandleType::bottomRight, {200, 140}), {nan, 10}, g.text));
  EXPECT_FALSE(applyTextHandleDrag(g.grab(HandleType::rotate, {150, 60}), {10, nan}, g.text));
  EXPECT_FALSE(applyTextHandleDrag(g.grab(HandleType::body, {150, 120}), {300, 300}, g.text));
  EXPECT_EQ(g.text.fontSize, before.fontSize);
  EXPECT_EQ(g.text.position, before.position);
  EXPECT_EQ(g.text.rotation, 0);
  EXPECT_FALSE(g.text.wrapWidth);
}

}  // namespace
}  // namespace orv::ui

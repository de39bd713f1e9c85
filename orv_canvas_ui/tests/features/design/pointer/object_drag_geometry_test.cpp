#include "orv_canvas_ui/src/features/design/pointer/object_drag_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace orv::ui {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ImageCornerResize, ResizesAboutTheOppositeCorner) {
  const ImageBoxState start{{0, 0}, {100, 50}, 0};
  struct Case {
    const char* name;
    HandleType corner;
    QPointF p;
    bool aspect;
    QPointF position;
    QSizeF size;
  };
  const Case cases[] = {
      {"bottomRight", HandleType::bottomRight, {150, 100}, false, {0, 0}, {150, 100}},
      {"bottomRight locked", HandleType::bottomRight, {150, 100}, true, {0, 0}, {150, 75}},
      {"topLeft", HandleType::topLeft, {-50, -50}, false, {-50, -50}, {150, 100}},
      {"past the fixed corner", HandleType::bottomRight, {-30, -30}, false, {0, 0}, {20, 20}},
      {"beyond the largest side", HandleType::bottomRight, {9000, 30}, false, {0, 0}, {4096, 30}},
  };
  for (const Case& c : cases) {
    const std::optional<ImageBoxState> box = imageCornerResize(start, c.corner, c.p, c.aspect);
    ASSERT_TRUE(box) << c.name;
    EXPECT_NEAR(box->position.x(), c.position.x(), 1e-9) << c.name;
    EXPECT_NEAR(box->position.y(), c.position.y(), 1e-9) << c.name;
    EXPECT_NEAR(box->size.width(), c.size.width(), 1e-9) << c.name;
    EXPECT_NEAR(box->size.height(), c.size.height(), 1e-9) << c.name;
  }
}

TEST(ImageCornerResize, ARotatedImageKeepsItsFixedCornerAndRotation) {
  const ImageBoxState start{{10, 20}, {100, 50}, std::numbers::pi / 6};
  const QPointF fixed =
      sceneCornerForImageState(start.position, start.size, HandleType::topLeft, start.rotation);
  for (QPointF p : {QPointF(150, 120), QPointF(90, 160)}) {
    const std::optional<ImageBoxState> box = imageCornerResize(start, HandleType::bottomRight, p, false);
    ASSERT_TRUE(box);
    EXPECT_DOUBLE_EQ(box->rotation, start.rotation);
    const QPointF now =
        sceneCornerForImageState(box->position, box->size, HandleType::topLeft, box->rotation);
    EXPECT_NEAR(now.x(), fixed.x(), 1e-9);
    EXPECT_NEAR(now.y(), fixed.y(), 1e-9);
  }
}

TEST(ImageCornerResize, RefusesGeometryThatWouldNotBeFinite) {
  // A zero start size leaves nothing to lock the ratio to; the result stays finite.
  const std::optional<ImageBoxState> flat =
      imageCornerResize({{0, 0}, {0, 50}, 0}, HandleType::bottomRight, {150, 100}, true);
  ASSERT_TRUE(flat);
  EXPECT_TRUE(std::isfinite(flat->size.width()) && std::isfinite(flat->size.height()));
  EXPECT_FALSE(imageCornerResize({{0, 0}, {100, 50}, 0}, HandleType::bottomRight, {kNaN, 1}, false));
  EXPECT_FALSE(imageCornerResize({{0, 0}, {100, 50}, kNaN}, HandleType::bottomRight, {1, 1}, false));
  EXPECT_FALSE(imageCornerResize({{0, 0}, {100, 50}, 0}, HandleType::body, {1, 1}, false));
}

TEST(LayerBoundsDrag, BoxesFollowTheHandleAndStayAtLeastTwenty) {
  const QRectF start(QPointF(0, 0), QPointF(100, 50));
  struct Case {
    const char* name;
    HandleType handle;
    QPointF delta;
    bool uniform;
    QRectF box;
  };
  const Case cases[] = {
      {"body", HandleType::body, {5, 7}, true, QRectF(5, 7, 100, 50)},
      {"topCenter past the bottom",
       HandleType::topCenter,
       {0, 90},
       false,
       QRectF(QPointF(0, 30), QPointF(100, 50))},
      {"middleRight past the left", HandleType::middleRight, {-200, 0}, false, QRectF(0, 0, 20, 50)},
      {"bottomRight free", HandleType::bottomRight, {20, 10}, false, QRectF(0, 0, 120, 60)},
      {"bottomRight uniform by x", HandleType::bottomRight, {20, 10}, true, QRectF(0, 0, 120, 60)},
      {"bottomRight uniform by y", HandleType::bottomRight, {5, 10}, true, QRectF(0, 0, 120, 60)},
      {"topLeft uniform by x",
       HandleType::topLeft,
       {-20, 0},
       true,
       QRectF(QPointF(-20, -10), QPointF(100, 50))},
      {"topLeft uniform collapsing",
       HandleType::topLeft,
       {300, 0},
       true,
       QRectF(QPointF(80, 40), QPointF(100, 50))},
  };
  for (const Case& c : cases) {
    const std::optional<QRectF> box = layerBoundsForDrag(start, c.handle, c.delta, c.uniform);
    ASSERT_TRUE(box) << c.name;
    EXPECT_NEAR(box->left(), c.box.left(), 1e-9) << c.name;
    EXPECT_NEAR(box->top(), c.box.top(), 1e-9) << c.name;
    EXPECT_NEAR(box->right(), c.box.right(), 1e-9) << c.name;
    EXPECT_NEAR(box->bottom(), c.box.bottom(), 1e-9) << c.name;
  }
}

TEST(LayerBoundsDrag, AFlatBoxScaledUniformlyStaysFinite) {
  // No height: the aspect ratio would be 0 and a vertical drag would divide by it.
  const std::optional<QRectF> flat =
      layerBoundsForDrag(QRectF(QPointF(0, 10), QPointF(100, 10)), HandleType::bottomRight, {0, 30}, true);
  ASSERT_TRUE(flat);
  EXPECT_TRUE(std::isfinite(flat->width()) && std::isfinite(flat->height()));
  EXPECT_GE(flat->width(), 20.0);
  EXPECT_FALSE(layerBoundsForDrag(QRectF(0, 0, 10, 10), HandleType::body, {kNaN, 0}, false));
}

}  // namespace
}  // namespace orv::ui

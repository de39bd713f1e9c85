#include "orv_design_core/src/canvas/geometry/image_warp_quad.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <cmath>
#include <numbers>

#include "orv_design_core/src/surface/scatola_orientata.h"
#include "orv_design_core/tests/canvas/canvas_test_support.h"
#include "platform/src/json/json.h"

namespace orv {
namespace {

TEST(ImageWarpQuad, FromRectWithAndWithoutRotation) {
  const QRectF r(QPointF(10, 20), QPointF(110, 70));
  EXPECT_EQ(ImageWarpQuad::fromRect(r), ImageWarpQuad({10, 20}, {110, 20}, {110, 70}, {10, 70}));
  const ImageWarpQuad q = ImageWarpQuad::fromRect(r, std::numbers::pi / 2);
  expectNear(q.topLeft(), {85, -5});
  expectNear(q.topRight(), {85, 95});
  expectNear(q.bottomRight(), {35, 95});
  expectNear(q.bottomLeft(), {35, -5});
}

TEST(ImageWarpQuad, Usability) {
  EXPECT_FALSE(ImageWarpQuad({0, 0}, {40, 0}, {100, 0}, {60, 0}).isUsable());
  EXPECT_TRUE(ImageWarpQuad::fromRect(QRectF(0, 0, 4, 4)).isUsable());
  EXPECT_FALSE(ImageWarpQuad::fromRect(QRectF(0, 0, 4, 3.9)).isUsable());
  EXPECT_EQ(ImageWarpQuad({5, 0}, {0, 10}, {2, 3}, {9, 1}).bounds(), QRectF(0, 0, 9, 10));
}

TEST(ImageWarpQuad, OnlyCornerHandlesMoveCorners) {
  const ImageWarpQuad q = ImageWarpQuad::fromRect(QRectF(0, 0, 10, 10));
  for (HandleType h : {HandleType::rotate, HandleType::body, HandleType::topCenter, HandleType::middleLeft})
    EXPECT_EQ(q.withCornerMoved(h, {50, 50}), q);
  EXPECT_EQ(q.withCornerMoved(HandleType::topLeft, {1, 2}).topLeft(), QPointF(1, 2));
  EXPECT_EQ(q.withCornerMoved(HandleType::topRight, {1, 2}).topRight(), QPointF(1, 2));
  EXPECT_EQ(q.withCornerMoved(HandleType::bottomRight, {1, 2}).bottomRight(), QPointF(1, 2));
  EXPECT_EQ(q.withCornerMoved(HandleType::bottomLeft, {1, 2}).bottomLeft(), QPointF(1, 2));
}

TEST(ImageWarpQuad, MatchesRectWithinHalfAPixel) {
  const QRectF r(0, 0, 10, 10);
  EXPECT_TRUE(ImageWarpQuad({0.5, 0}, {10, -0.5}, {10, 10.5}, {0, 10}).matchesRect(r));
  EXPECT_FALSE(ImageWarpQuad({0.51, 0}, {10, 0}, {10, 10}, {0, 10}).matchesRect(r));
  EXPECT_FALSE(ImageWarpQuad({0, 0}, {10, 0}, {10, 10.51}, {0, 10}).matchesRect(r));
}

TEST(ImageWarpQuad, JsonAndTextForms) {
  const ImageWarpQuad q = ImageWarpQuad::fromRect(QRectF(0, 0, 1, 1));
  EXPECT_EQ(dumpJson(q.toJson()), "[0.0,0.0,1.0,0.0,1.0,1.0,0.0,1.0]");
  EXPECT_EQ(q.toString(), "ImageWarpQuad((0.0, 0.0), (1.0, 0.0), (1.0, 1.0), (0.0, 1.0))");
}

QImage meta(QColor sinistra, QColor destra) {
  QImage img(8, 4, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) img.setPixelColor(x, y, x < 4 ? sinistra : destra);
  return img;
}

TEST(ImageWarpQuad, BakeDrawsThroughTheQuadAtOnePixelPerUnit) {
  const ImageWarpQuad q({10, 20}, {50, 20}, {50, 40}, {10, 40});
  const auto cotto = QCoro::waitFor(bakeImageWarpQuad(q, meta(Qt::red, Qt::blue)));
  ASSERT_TRUE(cotto);
  EXPECT_EQ(cotto->bounds, QRectF(10, 20, 40, 20));
  EXPECT_EQ(cotto->image.size(), QSize(40, 20));
  EXPECT_EQ(cotto->image.pixelColor(5, 10), QColor(Qt::red));
  EXPECT_EQ(cotto->image.pixelColor(35, 10), QColor(Qt::blue));

  // Mirrored corners mirror the picture.
  const ImageWarpQuad specchio({50, 20}, {10, 20}, {10, 40}, {50, 40});
  const auto girato = QCoro::waitFor(bakeImageWarpQuad(specchio, meta(Qt::red, Qt::blue)));
  ASSERT_TRUE(girato);
  EXPECT_EQ(girato->image.pixelColor(5, 10), QColor(Qt::blue));
}

TEST(ImageWarpQuad, BakeCapsTheLongSideAndRefusesNothing) {
  const auto grande = QCoro::waitFor(
      bakeImageWarpQuad(ImageWarpQuad::fromRect(QRectF(0, 0, 8000, 2000)), meta(Qt::red, Qt::blue)));
  ASSERT_TRUE(grande);
  EXPECT_EQ(grande->image.size(), QSize(4096, 1024));
  EXPECT_EQ(grande->bounds, QRectF(0, 0, 8000, 2000));
  EXPECT_FALSE(QCoro::waitFor(
      bakeImageWarpQuad(ImageWarpQuad::fromRect(QRectF(0, 0, 100000, 4)), meta(Qt::red, Qt::blue))));
  EXPECT_FALSE(QCoro::waitFor(
      bakeImageWarpQuad(ImageWarpQuad::fromRect(QRectF(0, 0, 4, 3.9)), meta(Qt::red, Qt::blue))));
  EXPECT_FALSE(QCoro::waitFor(bakeImageWarpQuad(ImageWarpQuad::fromRect(QRectF(0, 0, 40, 40)), QImage())));
}

TEST(ScatolaOrientata, InsideIsHalfOpen) {
  const auto s = ScatolaOrientata::attornoAlCentro(QRectF(0, 0, 10, 10), 0);
  EXPECT_TRUE(s.contiene({0, 0}));
  EXPECT_FALSE(s.contiene({10, 5}));
  EXPECT_FALSE(s.contiene({5, 10}));
  EXPECT_TRUE(s.contiene({9.999, 9.999}));
}

TEST(ScatolaOrientata, TurnedBoxCornersAndBounds) {
  const auto s = ScatolaOrientata::attornoAlCentro(QRectF(20, 30, 10, 10), std::numbers::pi / 4);
  const QRectF b = s.aabb();
  EXPECT_NEAR(b.width(), 14.142135623730951, 1e-9);
  EXPECT_NEAR(b.height(), 14.142135623730951, 1e-9);
  expectNear(b.center(), {25, 35});
  const auto a = s.angoli();
  expectNear(a[0], {25, 35 - std::sqrt(50.0)});
  EXPECT_TRUE(s.contiene({25, 35}));
  EXPECT_FALSE(s.contiene({20.5, 30.5}));  // inside the unturned rectangle, outside the box

  const auto r = ScatolaOrientata::attornoAlCentro(QRectF(10, 20, 100, 50), std::numbers::pi / 2);
  expectNear(r.angoli()[0], {85, -5});
}

TEST(ScatolaOrientata, NoInverseMeansNothingIsInside) {
  const ScatolaOrientata piatta(QRectF(0, 0, 10, 10), QTransform(0, 0, 0, 0, 0, 0));
  EXPECT_FALSE(piatta.contiene({0, 0}));
}

TEST(RuotaAttorno, ZeroAngleGivesThePointItself) {
  const QPointF p(1.0000000001, 2);
  const QPointF q = ruotaAttorno(p, {100, 100}, 0);
  EXPECT_EQ(q.x(), p.x());
  expectNear(ruotaAttorno({1, 0}, {0, 0}, std::numbers::pi / 2), {0, 1});
}

}  // namespace
}  // namespace orv

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "orv_design_core/src/painter_rules/tratto_vivo_fuori.h"

namespace orv {
namespace {

DrawStrokePtr strokeThrough(std::initializer_list<QPointF> points) {
  auto stroke = std::make_shared<DrawStroke>();
  for (const QPointF& p : points) stroke->points.emplace_back(p);
  return stroke;
}

struct Watch {
  DrawStrokePtr live;
  TrattoVivoFuori watcher{[this] { return live; }};
  int notified = 0;
  Watch() {
    watcher.addListener([this] { ++notified; });
  }
};

const QRectF kCovered(0, 0, 100, 100);

TEST(TrattoVivoFuori, WithoutALiveStrokeNothingHappens) {
  Watch w;
  w.watcher.dopoLaMossa(kCovered);
  EXPECT_EQ(w.notified, 0);
  EXPECT_EQ(w.watcher.value(), nullptr);
}

TEST(TrattoVivoFuori, AStrokeInsideTheRectangleStaysWithTheGpu) {
  Watch w;
  w.live = strokeThrough({{0, 0}, {50, 50}, {99.9, 99.9}});
  w.watcher.dopoLaMossa(kCovered);
  EXPECT_EQ(w.notified, 0);
  EXPECT_EQ(w.watcher.value(), nullptr);
}

TEST(TrattoVivoFuori, PointsOutsideTheHalfOpenRectangleEscape) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const QPointF& outside : {QPointF(100, 50), QPointF(50, 100), QPointF(-0.1, 50), QPointF(nan, 50)}) {
    Watch w;
    w.live = strokeThrough({{10, 10}, outside});
    w.watcher.dopoLaMossa(kCovered);
    EXPECT_EQ(w.notified, 1) << outside.x() << "," << outside.y();
    EXPECT_EQ(w.watcher.value(), w.live);
  }
}

TEST(TrattoVivoFuori, AnEscapedStrokeNotifiesOnEveryLaterMove) {
  Watch w;
  w.live = strokeThrough({{10, 10}, {200, 10}});
  w.watcher.dopoLaMossa(kCovered);
  w.live->points.emplace_back(QPointF(20, 20));
  w.watcher.dopoLaMossa(kCovered);
  w.watcher.dopoLaMossa(kCovered);
  EXPECT_EQ(w.notified, 3);
}

TEST(TrattoVivoFuori, OnlyPointsAddedSinceTheLastMoveAreChecked) {
  Watch w;
  w.live = strokeThrough({{10, 10}, {90, 90}});
  w.watcher.dopoLaMossa(kCovered);
  // The window moved away from points already checked: they are not looked at again.
  w.watcher.dopoLaMossa(QRectF(0, 0, 20, 20));
  EXPECT_EQ(w.notified, 0);
  w.live->points.emplace_back(QPointF(30, 5));
  w.watcher.dopoLaMossa(QRectF(0, 0, 20, 20));
  EXPECT_EQ(w.notified, 1);
}

TEST(TrattoVivoFuori, ANewLiveStrokeStartsTheWatchAgain) {
  Watch w;
  w.live = strokeThrough({{200, 200}});
  w.watcher.dopoLaMossa(kCovered);
  ASSERT_EQ(w.watcher.value(), w.live);

  // Until the next move the value already drops the stroke that is no longer live.
  w.live = strokeThrough({{10, 10}});
  EXPECT_EQ(w.watcher.value(), nullptr);
  w.watcher.dopoLaMossa(kCovered);
  EXPECT_EQ(w.notified, 1);
  EXPECT_EQ(w.watcher.value(), nullptr);
}

}  // namespace
}  // namespace orv

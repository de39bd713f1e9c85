#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_secchiello.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orv::ui {
namespace {

TEST(BucketSeed, ANativePointIsFlooredAndClampedToTheNearestEdgePixel) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    QPointF native;
    QPoint pixel;
  };
  const Case cases[] = {
      {{10.7, 3.2}, {10, 3}}, {{-4, 70}, {0, 59}},        {{80, 60}, {79, 59}},
      {{79.99, 0}, {79, 0}},  {{1e300, -1e300}, {79, 0}}, {{nan, nan}, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pixelDelSeme(c.native, 80, 60), c.pixel) << c.native.x() << ", " << c.native.y();
  }
  EXPECT_EQ(pixelDelSeme({5, 5}, 0, 0), QPoint(0, 0)) << "no pixels";
}

}  // namespace
}  // namespace orv::ui

#include "orv_metal_canvas/src/metal_canvas_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/tests/recording_messenger.h"

namespace orv::metal {
namespace {

TEST(MetalCanvasGeometry, RenderScaleAndNativeSides) {
  struct Case {
    double w, h, ratio, scale;
    int nativeW, nativeH;
  };
  const Case cases[] = {
      {100, 100, 1, 2, 200, 200},
      {1000, 700, 2, 2.6, 2600, 1820},
      {100, 100, 3, 3.25, 325, 325},
      {100, 100, 4, 3.25, 325, 325},
      {3000, 10, 4, 3.25, 8192, 33},
      {0.1, 0, 2, 2.6, 1, 1},
      {100, 100, std::nan(""), 2, 200, 200},
  };
  for (const Case& c : cases) {
    const MetalCanvasGeometry g(c.w, c.h, c.ratio);
    EXPECT_NEAR(g.renderScale(), c.scale, 1e-12) << c.w << "x" << c.h << "@" << c.ratio;
    EXPECT_EQ(g.nativeWidth(), c.nativeW) << c.w;
    EXPECT_EQ(g.nativeHeight(), c.nativeH) << c.h;
  }
}

TEST(MetalCanvasGeometry, ResizeOnlyForStepsOf32NativePixels) {
  // At ratio 1 a logical pixel is 2 native pixels.
  const MetalCanvasGeometry base(1300, 500, 1);
  EXPECT_EQ(base.nativeWidth(), 2600);
  EXPECT_FALSE(MetalCanvasGeometry(1315.5, 500, 1).needsNativeResize(base));  // 2631
  EXPECT_TRUE(MetalCanvasGeometry(1316, 500, 1).needsNativeResize(base));     // 2632
  EXPECT_TRUE(MetalCanvasGeometry(1300, 484, 1).needsNativeResize(base));
  const auto current = std::make_shared<const MetalCanvasGeometry>(base);
  const auto small = std::make_shared<const MetalCanvasGeometry>(1310, 500, 1);
  const auto large = std::make_shared<const MetalCanvasGeometry>(1330, 500, 1);
  EXPECT_EQ(seguiMisura(current, small), current);
  EXPECT_EQ(seguiMisura(current, large), large);
}

TEST(MetalCanvasGeometry, SamplesClampPressureTiltAndAzimuth) {
  const MetalCanvasGeometry g(1000, 700, 2);
  struct Case {
    double given, scalars, live;
  };
  for (const Case& c : {Case{0, 0.85, 0.2}, Case{0.05, 0.2, 0.2}, Case{1.4, 1, 1}, Case{0.6, 0.6, 0.6}}) {
    EXPECT_DOUBLE_EQ(g.sampleFromLogicalScalars({1, 1}, c.given).pressure, c.scalars) << c.given;
    EXPECT_DOUBLE_EQ(g.sampleFromLogical({1, 1}, {}, 0, c.given, 0).pressure, c.live) << c.given;
  }
  PointerEvent event;
  event.timeStampUs = 2'500'000;
  const MetalPointerSample s = g.sampleFromLogical({10, 20}, event, std::nan(""), 1, 3);
  EXPECT_DOUBLE_EQ(s.x, 26);
  EXPECT_DOUBLE_EQ(s.y, 52);
  EXPECT_EQ(s.tilt, 1);
  EXPECT_EQ(s.azimuth, 0);
  EXPECT_DOUBLE_EQ(s.timestampSec, 2.5);
  EXPECT_EQ(g.sampleFromLogicalScalars({1, 1}, 1, -1, 0.3, 7).tilt, 0);
}

TEST(MetalCanvasGeometry, PointsOutsideAreClampedOnlyWithoutTheInProcessHost) {
  const MetalCanvasGeometry g(100, 100, 1);
  EXPECT_DOUBLE_EQ(g.sampleFromLogicalScalars({-5, 20}).x, 0);
  EXPECT_DOUBLE_EQ(g.sampleFromLogicalScalars({150, 20}).x, 200);
  MetalCanvasController::usaNativoInterno(std::make_shared<testing::RecordingMessenger>());
  EXPECT_DOUBLE_EQ(g.sampleFromLogicalScalars({-5, 20}).x, -10);
  EXPECT_EQ(g.limitaLogico({-5, 20}), QPointF(-5, 20));
  MetalCanvasController::usaNativoInterno(nullptr);
}

TEST(MetalCanvasGeometry, AffinesAndRadiiInNativePixels) {
  // 1001 x 700 at ratio 1: sx = 2002 / 1001 = 2, sy = 1400 / 700 = 2; make them differ.
  const MetalCanvasGeometry g(100.25, 100, 1);  // native 201 x 200
  const double sx = 201 / 100.25;
  const double sy = 2;
  const auto n = g.logicalAffineToNative(1, 0.5, 0.25, 1, 10, 20);
  EXPECT_DOUBLE_EQ(n[1], 0.5 * sy / sx);
  EXPECT_DOUBLE_EQ(n[2], 0.25 * sx / sy);
  EXPECT_DOUBLE_EQ(n[4], 10 * sx);
  EXPECT_DOUBLE_EQ(n[5], 40);
  EXPECT_DOUBLE_EQ(g.nativeScale(), (sx + sy) / 2);
  // A point mapped by the logical affine, then scaled, equals the native affine applied
  // to the scaled point.
  const QPointF p(3, 7);
  const QPointF logical(1 * p.x() + 0.25 * p.y() + 10, 0.5 * p.x() + 1 * p.y() + 20);
  const QPointF q(p.x() * sx, p.y() * sy);
  EXPECT_NEAR(n[0] * q.x() + n[2] * q.y() + n[4], logical.x() * sx, 1e-9);
  EXPECT_NEAR(n[1] * q.x() + n[3] * q.y() + n[5], logical.y() * sy, 1e-9);
  struct Case {
    double scale, factor;
  };
  for (const Case& c : {Case{2.6, 2.6}, Case{1, 1}, Case{0.8, 1}, Case{INFINITY, 1}, Case{std::nan(""), 1}})
    EXPECT_EQ(scalaDelRaggio(c.scale), c.factor) << c.scale;
}

TEST(MetalCanvasGeometry, PackedSamplesAreLittleEndianFloats) {
  const auto bytes =
      packPointerSamplesFloat32({MetalPointerSample{1, 2, 0.5, 0, 0, 0}, MetalPointerSample{}});
  ASSERT_EQ(bytes.size(), 48u);
  // 1.0f = 0x3F800000, 2.0f = 0x40000000.
  EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8)),
            (std::vector<std::uint8_t>{0, 0, 0x80, 0x3F, 0, 0, 0, 0x40}));
}

}  // namespace
}  // namespace orv::metal

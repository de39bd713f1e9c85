#include "orv_design_core/src/canvas/canvas_render_sfumino.h"

#include <gtest/gtest.h>

#include "orv_design_core/src/canvas/geometry/secchiello_tratto.h"
#include "orv_design_core/src/gpu/motore/sfumino_gpu.h"
#include "orv_design_core/src/surface/canvas_picture.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv {
namespace {

// Records what the queue asks of the smudge program and draws nothing.
class FakeSfumino : public SfuminoPerIlPainter {
 public:
  mutable std::vector<std::vector<GpuPointerSample>> calls;
  mutable std::vector<double> radii;
  bool disegna(Canvas&, const std::vector<GpuPointerSample>& campioni, double raggio,
               const QImage&) const override {
    calls.push_back(campioni);
    radii.push_back(raggio);
    return true;
  }
};

class SfuminoQueue : public ::testing::Test {
 protected:
  void TearDown() override { impostaSfuminoPerIlPainter(nullptr); }
  std::shared_ptr<FakeSfumino> installFake() {
    auto fake = std::make_shared<FakeSfumino>();
    impostaSfuminoPerIlPainter(fake);
    return fake;
  }
  DesignCanvasPainter painter{0, 0xFFFFFFFF, {}, 40};
};

DrawStrokePtr dot(QPointF at, double width, quint32 color) {
  auto s = std::make_shared<DrawStroke>();
  s->points = {StrokePoint(at)};
  s->width = width;
  s->color = color;
  return s;
}

DrawStrokePtr smudge(std::vector<StrokePoint> pts, double width = 4) {
  auto s = std::make_shared<DrawStroke>();
  s->brushId = QStringLiteral("stamp.sfumino");
  s->points = std::move(pts);
  s->width = width;
  return s;
}

DrawStrokePtr bucket(const QRectF& r, quint32 color, std::optional<Ricolora> ricolora = std::nullopt) {
  auto s = std::make_shared<DrawStroke>();
  s->brushId = QStringLiteral("stamp.secchiello");
  s->points = puntiDelSecchiello({{r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}}, ricolora);
  s->color = color;
  return s;
}

QImage clearImage(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}

TEST_F(SfuminoQueue, RangesNeedASmudgeOrARecolouringBucket) {
  const std::vector<DrawStrokePtr> strokes{dot({1, 1}, 2, 0xFF000000), bucket({0, 0, 4, 4}, 0xFF0000FF),
                                           smudge({StrokePoint({1, 1})}),
                                           bucket({0, 0, 4, 4}, 0xFF0000FF, Ricolora{{1, 2, 3}, {4, 5, 6}})};
  EXPECT_FALSE(CanvasRenderSfumino::_strokeRangeInFila(strokes, 0, 2));
  EXPECT_TRUE(CanvasRenderSfumino::_strokeRangeInFila(strokes, 1, 3));
  EXPECT_TRUE(CanvasRenderSfumino::_strokeRangeInFila(strokes, 3, 99));
  EXPECT_FALSE(CanvasRenderSfumino::_strokeRangeInFila(strokes, 5, 9));
  EXPECT_EQ(CanvasRenderSfumino::_trattiInFila(strokes, -3, 2).size(), 2u);
  EXPECT_TRUE(CanvasRenderSfumino::_trattiInFila(strokes, 3, 1).empty());
}

TEST_F(SfuminoQueue, DeclinesSmudgesWithoutTheEngineProgram) {
  RecordingCanvas c;
  EXPECT_FALSE(
      CanvasRenderSfumino(painter)._drawStrokesInFila(c, {smudge({StrokePoint({1, 1})})}, {100, 100}));
  EXPECT_TRUE(c.commands().empty());
}

TEST_F(SfuminoQueue, DeclinesSingularTransformsAndOversizedAreas) {
  installFake();
  const std::vector<DrawStrokePtr> strokes{dot({1, 1}, 2, 0xFF000000), smudge({StrokePoint({1, 1})})};
  RecordingCanvas singular;
  singular.scale(0, 1);
  EXPECT_FALSE(CanvasRenderSfumino(painter)._drawStrokesInFila(singular, strokes, {100, 100}));
  RecordingCanvas huge;
  EXPECT_FALSE(CanvasRenderSfumino(painter)._drawStrokesInFila(huge, strokes, {8193, 100}));
  RecordingCanvas zoomed;
  zoomed.scale(100, 100);
  EXPECT_FALSE(CanvasRenderSfumino(painter)._drawStrokesInFila(zoomed, strokes, {100, 100}));
  // The same area clipped to what the screen shows fits again.
  zoomed.clipRect(QRectF(0, 0, 20, 20));
  EXPECT_TRUE(CanvasRenderSfumino(painter)._drawStrokesInFila(zoomed, strokes, {100, 100}));
}

TEST_F(SfuminoQueue, SmudgesOnlyWhatLiesUnderThemInDevicePixels) {
  const auto fake = installFake();
  RecordingCanvas onlySmudges;
  EXPECT_TRUE(CanvasRenderSfumino(painter)._drawStrokesInFila(onlySmudges, {smudge({StrokePoint({1, 1})})},
                                                              {50, 50}));
  EXPECT_TRUE(onlySmudges.commands().empty());
  EXPECT_TRUE(fake->calls.empty());

  RecordingCanvas c(QRectF(0, 0, 200, 200));
  c.translate(10, 20);
  c.scale(2, 2);
  const auto thin = smudge({StrokePoint({5, 5}, 0), StrokePoint({6, 5}, 0.1), StrokePoint({7, 5}, 0.6)}, 0.1);
  EXPECT_TRUE(
      CanvasRenderSfumino(painter)._drawStrokesInFila(c, {dot({5, 5}, 4, 0xFF000000), thin}, {50, 50}));
  ASSERT_EQ(fake->calls.size(), 1u);
  const auto& s = fake->calls[0];
  ASSERT_EQ(s.size(), 3u);
  // Device (20, 30) less the area's top-left (10, 20).
  EXPECT_DOUBLE_EQ(s[0].x, 10);
  EXPECT_DOUBLE_EQ(s[0].y, 10);
  EXPECT_DOUBLE_EQ(s[0].pressure, 0.85);
  EXPECT_DOUBLE_EQ(s[1].pressure, 0.2);
  EXPECT_DOUBLE_EQ(s[2].pressure, 0.6);
  EXPECT_DOUBLE_EQ(s[2].timestampSec, 2 / 120.0);
  EXPECT_DOUBLE_EQ(fake->radii[0], 0.5);
  // The result is laid once, at the area's top-left in device units.
  const auto& cmds = c.commands();
  ASSERT_FALSE(cmds.empty());
  EXPECT_EQ(c.saveCount(), 1);
  const auto img = std::find_if(cmds.begin(), cmds.end(),
                                [](const auto& k) { return k.kind == CanvasOp::Kind::drawImageRect; });
  ASSERT_NE(img, cmds.end());
  EXPECT_EQ(img->image.size(), QSize(100, 100));
  EXPECT_EQ(img->rect->topLeft(), QPointF(10, 20));
}

TEST_F(SfuminoQueue, PlainBucketsInTheBatchGoUnderEarlierStrokes) {
  installFake();
  QImage target = clearImage(20, 20);
  {
    QPainterCanvas c(target);
    const std::vector<DrawStrokePtr> strokes{dot({10, 10}, 8, 0xFFFF0000), bucket({0, 0, 20, 20}, 0xFF0000FF),
                                             smudge({StrokePoint({1, 1})})};
    EXPECT_TRUE(CanvasRenderSfumino(painter)._drawStrokesInFila(c, strokes, {20, 20}));
  }
  EXPECT_EQ(target.pixelColor(10, 10), QColor(255, 0, 0));
  EXPECT_EQ(target.pixelColor(2, 2), QColor(0, 0, 255));
}

TEST_F(SfuminoQueue, RecolouringBucketsMoveTheSeedColourInsideTheirRegion) {
  QImage target = clearImage(20, 20);
  {
    QPainterCanvas c(target);
    const std::vector<DrawStrokePtr> strokes{
        dot({10, 10}, 16, 0xFFFF0000), bucket({0, 0, 10, 20}, 0xFF0000FF, Ricolora{{255, 0, 0}, {0, 0, 0}})};
    EXPECT_TRUE(CanvasRenderSfumino(painter)._drawStrokesInFila(c, strokes, {20, 20}));
  }
  EXPECT_EQ(target.pixelColor(6, 10), QColor(0, 0, 255));
  EXPECT_EQ(target.pixelColor(14, 10), QColor(255, 0, 0));
  EXPECT_EQ(target.pixelColor(1, 1).alpha(), 0);
}

}  // namespace
}  // namespace orv

#include "orv_canvas_ui/src/features/design/gpu/rigioco_dei_tratti.h"

#include <gtest/gtest.h>

#include <numbers>

#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/tests/features/design/metal_brush_test_support.h"

namespace orv::ui {
namespace {

using Samples = std::vector<metal::MetalPointerSample>;

class RigiocoDeiTrattiTest : public testing::MetalBrushFixture {
 protected:
  // 100 × 100 logical at dpr 1: two native pixels per logical one.
  RigiocoDeiTratti builder{std::make_shared<metal::MetalCanvasGeometry>(100, 100, 1), QString(), 3};

  static DrawStrokePtr line(std::vector<QPointF> points) {
    auto s = std::make_shared<DrawStroke>();
    for (const QPointF& p : points) s->points.push_back(StrokePoint(p, 0.5));
    return s;
  }
  // The stroke drawn live: its samples and references at native scale 2.
  static void recordLive(DrawStroke& s) {
    CampioniDalVivo vivo;
    for (const StrokePoint& p : s.points)
      vivo.campioni.insert(vivo.campioni.end(), {p.position().x() * 2, p.position().y() * 2, 0.5, 0, 0.1, 0});
    const std::size_t n = s.points.size();
    for (std::size_t i : {std::size_t(0), n / 2, n - 1})
      vivo.riferimenti[i == 0 ? 0 : i == n - 1 ? 2 : 1] = s.points[i].position() * 2;
    s.vivo = std::make_shared<const CampioniDalVivo>(vivo);
  }
  static void moveBy(DrawStroke& s, QPointF d) {
    std::vector<StrokePoint> moved;
    for (const StrokePoint& p : s.points) moved.push_back(StrokePoint(p.position() + d, p.pressure()));
    s.points = moved;
  }
};

TEST_F(RigiocoDeiTrattiTest, BrushIdsAndNeedles) {
  DrawStroke s;
  s.brushId = QString();
  EXPECT_EQ(RigiocoDeiTratti::pennelloDi(s), "vector.classic");
  for (const auto& [id, needle] : std::vector<std::pair<const char*, bool>>{{"pen.tip.rl7", true},
                                                                            {"machine.tip.rs5", true},
                                                                            {"machine.rotary", false},
                                                                            {"stamp.sumi", false}}) {
    s.brushId = QLatin1String(id);
    s.isEraser = false;
    EXPECT_EQ(RigiocoDeiTratti::isNeedle(s), needle) << id;
    s.isEraser = true;
    EXPECT_FALSE(RigiocoDeiTratti::isNeedle(s));
  }
  s.isEraser = false;
  s.brushId = QStringLiteral("machine.rotary");
  EXPECT_TRUE(builder.configDelLotto(s)->machineSimulation);
}

TEST_F(RigiocoDeiTrattiTest, EraserPressureAndBucketHits) {
  DrawStrokePtr eraser = line({QPointF(1, 1), QPointF(2, 2)});
  eraser->isEraser = true;
  EXPECT_DOUBLE_EQ(builder.campioni(*eraser, false)[0].pressure, 1);
  eraser->pressureWidth = true;
  EXPECT_DOUBLE_EQ(builder.campioni(*eraser, false)[0].pressure, 0.5);

  auto bucket = std::make_shared<DrawStroke>();
  bucket->brushId = QStringLiteral("stamp.secchiello");
  bucket->points = {StrokePoint(QPointF(10, 10), -2.0), StrokePoint(QPointF(20, 10), 0.4)};
  const Samples hits = builder.campioni(*bucket, false);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_DOUBLE_EQ(hits[0].pressure, -2);
  EXPECT_DOUBLE_EQ(hits[1].pressure, 1);
  EXPECT_DOUBLE_EQ(hits[1].x, 40);
  EXPECT_DOUBLE_EQ(hits[0].timestampSec, 0);
  EXPECT_DOUBLE_EQ(hits[1].timestampSec, 1);
}

TEST_F(RigiocoDeiTrattiTest, MachineStrokesTakeTheLargestDot) {
  MachineStroke m({}, 0xFF000000);
  for (double r : {0.0, 2.0, 4.0}) {
    MachineDot d;
    d.position = QPointF(5, 5);
    d.r = r;
    m.dots.push_back(d);
  }
  EXPECT_EQ(RigiocoDeiTratti::raggioMacchina(m), 4);
  const metal::MetalReplayStroke batch = builder.lottoMacchina(m);
  ASSERT_EQ(batch.samples.size(), 3u);
  EXPECT_DOUBLE_EQ(batch.samples[0].pressure, 0.2);
  EXPECT_DOUBLE_EQ(batch.samples[1].pressure, 0.5);
  EXPECT_DOUBLE_EQ(batch.samples[2].pressure, 1);
  EXPECT_DOUBLE_EQ(batch.config.baseRadius, 8);
  EXPECT_TRUE(batch.config.machineSimulation);
  EXPECT_EQ(RigiocoDeiTratti::raggioMacchina(MachineStroke({}, 0)), 0);
}

TEST_F(RigiocoDeiTrattiTest, LiveSamplesReplayAMovedStrokeAndReposeATurnedOne) {
  DrawStrokePtr s = line({QPointF(10, 10), QPointF(20, 10), QPointF(30, 10)});
  recordLive(*s);
  const auto config = builder.configDelLotto(*s);
  ASSERT_TRUE(config);

  // Not moved: the recorded samples as they are, without an offset.
  metal::MetalReplayStroke still = builder.lottoDelTratto(*s, *config, true, false);
  EXPECT_FALSE(still.liveOffset);
  EXPECT_DOUBLE_EQ(still.samples[0].azimuth, 0.1);
  EXPECT_EQ(*still.seedOrigin, QPointF(20, 20));

  moveBy(*s, QPointF(10, 5));
  const metal::MetalReplayStroke moved = builder.lottoDelTratto(*s, *config, true, false);
  ASSERT_TRUE(moved.liveOffset);
  EXPECT_EQ(*moved.liveOffset, QPointF(20, 10));
  EXPECT_DOUBLE_EQ(moved.samples[0].x, 20);  // recorded, moved by the engine
  ASSERT_TRUE(moved.liveSamples);
  // Outside the in-process engine the document points are used.
  EXPECT_DOUBLE_EQ(builder.lottoDelTratto(*s, *config, false, false).samples[0].x, 40);

  // Turned by 90° about its first point: re-posed samples, azimuths turned alike.
  s->points = {StrokePoint(QPointF(10, 10), 0.5), StrokePoint(QPointF(10, 20), 0.5),
               StrokePoint(QPointF(10, 30), 0.5)};
  const metal::MetalReplayStroke turned = builder.lottoDelTratto(*s, *config, true, false);
  EXPECT_FALSE(turned.liveOffset);
  EXPECT_FALSE(turned.liveSamples);
  ASSERT_EQ(turned.samples.size(), 3u);
  EXPECT_NEAR(turned.samples[2].x, 20, 1e-9);
  EXPECT_NEAR(turned.samples[2].y, 60, 1e-9);
  EXPECT_NEAR(turned.samples[2].azimuth, 0.1 + std::numbers::pi / 2, 1e-9);

  // Reshaped: the middle point 1 px off the pose falls back to the points.
  s->points = {StrokePoint(QPointF(10, 10), 0.5), StrokePoint(QPointF(11, 20), 0.5),
               StrokePoint(QPointF(10, 30), 0.5)};
  EXPECT_DOUBLE_EQ(builder.lottoDelTratto(*s, *config, true, false).samples[1].x, 22);
}

TEST_F(RigiocoDeiTrattiTest, OnAGpuWindowPointsAreRelativeToItsOriginAndUnbounded) {
  const auto window = std::make_shared<FinestraGpu>(QRectF(50, 50, 100, 100), 1, 1);
  const RigiocoDeiTratti w(window, QString(), 0);
  EXPECT_FALSE(w._foglioDeiColpi());
  EXPECT_EQ(*builder._foglioDeiColpi(), QSizeF(200, 200));
  DrawStrokePtr s = line({QPointF(60, 60), QPointF(70, 60), QPointF(30, 60)});
  EXPECT_DOUBLE_EQ(w.campioni(*s, false)[0].x, 20);
  EXPECT_DOUBLE_EQ(w.campioni(*s, false)[2].x, -40);
  // A rectangle zone from (60, 60) to (80, 80) on the sheet, edge 1.
  s->zona = ZonaScelta::daNumeri(std::vector<double>{0, 1, 1, 0, 0, 2, 60, 60, 80, 80});
  ASSERT_TRUE(s->zona);
  const auto zone = w.zonaDelTratto(*s);
  ASSERT_TRUE(zone);
  EXPECT_EQ(*zone, (std::vector<float>{0, 2, 1, 0, 0, 2, 20, 20, 60, 60}));
  w.iniziaTratto(*controller, *s);
  EXPECT_EQ(host->last("beginStroke").arguments["zona"].size(), 10u);
}

TEST_F(RigiocoDeiTrattiTest, LiveReplayGoesOutInChunksOf512) {
  std::vector<QPointF> points;
  for (int i = 0; i < 1300; ++i) points.push_back(QPointF(i % 100, i / 100));
  const DrawStrokePtr s = line(points);
  std::vector<std::size_t> sizes;
  for (const Samples& chunk : aPezziDa512(builder.campioni(*s, false))) sizes.push_back(chunk.size());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{512, 512, 276}));
  EXPECT_TRUE(aPezziDa512({}).empty());

  // The live steps: brush, begin (no zone), the chunks.
  EXPECT_FALSE(builder.applicaPennello(*controller, *s));
  builder.iniziaTratto(*controller, *s);
  for (const Samples& chunk : aPezziDa512(builder.campioni(*s, false)))
    controller->appendPointerSamples(chunk);
  EXPECT_EQ(host->methods(),
            (std::vector<std::string>{"setBrushConfig", "beginStroke", "appendPointerSamples",
                                      "appendPointerSamples", "appendPointerSamples"}));
  EXPECT_FALSE(host->last("beginStroke").arguments.contains("zona"));
  EXPECT_DOUBLE_EQ(sent()["anni"], 0);  // a plain pen takes no skin values
}

TEST_F(RigiocoDeiTrattiTest, NeedleStrokesCarryTheirMeasuredWidthAndProjectBrushes) {
  DrawStrokePtr s = line({QPointF(1, 1), QPointF(5, 1)});
  s->brushId = QStringLiteral("pen.tip.rl7");
  s->agoPx = 2;
  s->widthScale = 1.5;
  s->aghi = 9;
  const auto config = builder.configDelLotto(*s);
  ASSERT_TRUE(config);
  EXPECT_EQ(config->needleCount, 9);
  EXPECT_GE(config->footprint, 10);  // true-size footprint from the measured needle
  EXPECT_TRUE(builder.applicaPennello(*controller, *s));
  EXPECT_DOUBLE_EQ(sent()["anni"], 3);

  BrushEngineConfig own;
  own.spacing = 0.4;
  const RigiocoDeiTratti withProject(builder.geometria, QString(), {{QStringLiteral("brush.own"), own}}, 0);
  s->brushId = QStringLiteral("brush.own");
  EXPECT_DOUBLE_EQ(withProject.configDelLotto(*s)->stamp.spacingFrac, 0.4);
}

}  // namespace
}  // namespace orv::ui

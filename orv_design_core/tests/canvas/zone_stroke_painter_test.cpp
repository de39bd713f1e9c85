#include "orv_design_core/src/canvas/zone_stroke_painter.h"

#include <gtest/gtest.h>

#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv {
namespace {

DesignLayerPtr zoneLayer(const char* id, bool visible) {
  auto l = std::make_shared<DesignLayer>();
  l->id = QString::fromLatin1(id);
  l->visible = visible;
  return l;
}

DrawStrokePtr liveStroke() {
  auto s = std::make_shared<DrawStroke>();
  s->points = {StrokePoint(QPointF(2, 2)), StrokePoint(QPointF(30, 30))};
  s->color = 0xFF123456;
  s->smoothness = 0;
  s->penSpeedOpacity = false;
  return s;
}

bool showsLiveStroke(const ZoneStrokePainter& zone) {
  RecordingCanvas canvas;
  zone.paint(canvas, QSizeF(40, 40));
  EXPECT_EQ(canvas.saveCount(), 1);
  return !canvas.log().filter(QStringLiteral("#FF123456")).isEmpty();
}

TEST(ZoneStrokePainter, LiveStrokeGoesOnTheActiveLayerAmongTheVisibleOnes) {
  const auto a = zoneLayer("a", true), hidden = zoneLayer("h", false), b = zoneLayer("b", true);
  struct Case {
    const char* name;
    std::vector<DesignLayerPtr> layers;
    int active;
    int expectedIndex;
    std::vector<DesignLayerPtr> painted;
  };
  const std::vector<Case> cases = {
      {"visible active", {a, hidden, b}, 2, 1, {a, b}},
      {"hidden active falls to the first visible", {a, hidden, b}, 1, 0, {a, b}},
      {"index past the end clamps to the last layer", {a, hidden, b}, 99, 1, {a, b}},
      {"negative index clamps to the first layer", {hidden, a, b}, -3, 0, {a, b}},
      {"one visible layer", {hidden, b}, 0, 0, {b}},
      {"all hidden: every layer is handed over", {hidden}, 0, 0, {hidden}},
      {"no layers", {}, 0, 0, {}},
  };
  for (const Case& c : cases) {
    const DesignCanvasPainter painter = ZoneStrokePainter(c.layers, c.active, liveStroke())._painter();
    EXPECT_EQ(painter.activeLayerIndex(), c.expectedIndex) << c.name;
    EXPECT_EQ(painter.layers(), c.painted) << c.name;
  }
}

TEST(ZoneStrokePainter, PaintsTransparentLightAndAtTheFixedScale) {
  const DesignCanvasPainter painter = ZoneStrokePainter({zoneLayer("a", true)}, 0, liveStroke())._painter();
  EXPECT_EQ(painter.backgroundColor(), 0x00000000u);
  EXPECT_DOUBLE_EQ(painter.pxPerCm(), 37.8);
  EXPECT_TRUE(painter.inputs().isLightBackground);
  EXPECT_FALSE(painter.inputs().showGrid);
  EXPECT_EQ(painter.inputs().canvasPaperGrain, 0);
}

TEST(ZoneStrokePainter, HiddenLayersHideTheLiveStroke) {
  EXPECT_TRUE(
      showsLiveStroke(ZoneStrokePainter({zoneLayer("a", true), zoneLayer("h", false)}, 1, liveStroke())));
  EXPECT_FALSE(
      showsLiveStroke(ZoneStrokePainter({zoneLayer("h", false), zoneLayer("i", false)}, 0, liveStroke())));
  EXPECT_FALSE(showsLiveStroke(ZoneStrokePainter({zoneLayer("a", true)}, 0, nullptr)));
  // No layers: only the transparent background.
  RecordingCanvas canvas;
  ZoneStrokePainter({}, 0, liveStroke()).paint(canvas, QSizeF(40, 40));
  EXPECT_EQ(canvas.log(), QStringList{QStringLiteral("drawRect (0,0 40x40) #00000000")});
}

}  // namespace
}  // namespace orv

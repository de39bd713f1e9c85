#include "orv_canvas_ui/src/features/design/screen/stroke/gomme_sul_pezzo_fuori.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

using testing::StrokeEditor;
using testing::strokeThrough;

const QRectF kSheet(0, 0, 100, 100);

// A copy of the stroke flagged as leaving its sheet.
DrawStrokePtr escaping(const DrawStrokePtr& s) {
  auto out = std::make_shared<DrawStroke>(*s);
  out->escapesSheet = true;
  return out;
}

std::vector<QPointF> positions(const DrawStroke& s) {
  std::vector<QPointF> out;
  for (const StrokePoint& p : s.points) out.push_back(p.position());
  return out;
}

// Mother sheet at (300, 300) of the workspace, free canvas at (0, 0): sheet coordinates
// move by (300, 300) onto the free canvas and back by (-300, -300).
TEST(GommeSulPezzoFuori, PiecesReachOnlyInkBeyondTheEdge) {
  const QPointF toFree(300, 300);
  const QPointF toSheet(-300, -300);
  const DrawStrokePtr crossesRight = strokeThrough({{50, 50}, {150, 50}}, true);
  const DrawStrokePtr inside = strokeThrough({{20, 20}, {80, 80}}, true);
  const DrawStrokePtr pen = strokeThrough({{50, 50}, {150, 50}});
  const DrawStrokePtr freeInkRight = strokeThrough({{430, 340}, {430, 360}});
  const DrawStrokePtr freeInkFar = strokeThrough({{30, 30}, {40, 40}});
  const DrawStrokePtr freeEraser = strokeThrough({{430, 340}, {430, 360}}, true);
  // Drawn on the free canvas: from (420, 350) into the sheet at (380, 350).
  const DrawStrokePtr entersSheet = strokeThrough({{420, 350}, {380, 350}}, true);
  const DrawStrokePtr sheetInkOut = strokeThrough({{110, 40}, {110, 60}});
  struct Case {
    const char* name;
    DrawStrokePtr eraser;
    std::vector<DrawStrokePtr> target;
    QPointF shift;
    VersoDellaGomma verso;
    std::vector<std::vector<QPointF>> pieces;
  };
  const auto fromSheet = VersoDellaGomma::dalFoglioAlGrigio;
  const auto fromFree = VersoDellaGomma::dalGrigioAlFoglio;
  const Case cases[] = {
      {"crosses over free ink", crossesRight, {freeInkRight}, toFree, fromSheet, {{{400, 350}, {450, 350}}}},
      {"crosses over empty free canvas", crossesRight, {freeInkFar}, toFree, fromSheet, {}},
      {"free canvas holds only erasers", crossesRight, {freeEraser}, toFree, fromSheet, {}},
      {"stays inside the sheet", inside, {freeInkRight, freeInkFar}, toFree, fromSheet, {}},
      {"a pen stroke is no eraser", pen, {freeInkRight}, toFree, fromSheet, {}},
      {"free eraser over escaping sheet ink",
       entersSheet,
       {escaping(sheetInkOut)},
       toSheet,
       fromFree,
       {{{120, 50}, {100, 50}}}},
      {"sheet ink that stays on the sheet", entersSheet, {sheetInkOut}, toSheet, fromFree, {}},
  };
  for (const Case& c : cases) {
    const std::vector<DrawStrokePtr> out =
        pezziDiGommaSulPezzoFuori({c.eraser}, c.target, kSheet, c.shift, c.verso);
    ASSERT_EQ(out.size(), c.pieces.size()) << c.name;
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(positions(*out[i]), c.pieces[i]) << c.name;
      EXPECT_TRUE(out[i]->isEraser) << c.name;
      EXPECT_EQ(out[i]->width, c.eraser->width) << c.name;
      EXPECT_EQ(out[i]->seed, c.eraser->seed) << c.name;
      EXPECT_EQ(out[i]->escapesSheet, c.verso == fromFree) << c.name;
      EXPECT_FALSE(out[i]->vivo) << c.name;
    }
  }
}

TEST(GommeSulPezzoFuori, PiecesKeepTheSamplesBesidesTheirPlace) {
  auto eraser = std::make_shared<DrawStroke>();
  eraser->isEraser = true;
  eraser->width = 4;
  eraser->points = {StrokePoint({50, 50}, 0.3, 0.4, 0.5), StrokePoint({150, 50}, 0.7, 0.2, 0.1)};
  const std::vector<DrawStrokePtr> out =
      pezziDiGommaSulPezzoFuori({eraser}, {strokeThrough({{430, 340}, {430, 360}})}, kSheet, {300, 300},
                                VersoDellaGomma::dalFoglioAlGrigio);
  ASSERT_EQ(out.size(), 1u);
  const StrokePoint& last = out[0]->points.back();
  EXPECT_EQ(last.position(), QPointF(450, 350));
  EXPECT_DOUBLE_EQ(last.pressure(), 0.7);
  EXPECT_DOUBLE_EQ(last.tilt(), 0.2);
  EXPECT_DOUBLE_EQ(last.azimuth(), 0.1);
  // The stroke's own samples are not moved.
  EXPECT_EQ(eraser->points.back().position(), QPointF(150, 50));
}

TEST(GommeSulPezzoFuori, WithoutTheGpuDocumentNothingIsCarried) {
  StrokeEditor e;
  DesignScreenGommeFuori gomme(e.state);
  const std::vector<DrawStrokePtr> segments{strokeThrough({{50, 50}, {150, 50}}, true)};
  EXPECT_FALSE(gomme._gommaDelFoglioSulGrigio(segments));
  EXPECT_FALSE(gomme._gommaDelGrigioSulPezzoFuori(segments));
}

TEST(GommeSulPezzoFuori, RecordUndoRedoAndCommand) {
  StrokeEditor e;
  const DesignLayerPtr layer = e.layer();
  const DrawStrokePtr ink = strokeThrough({{10, 10}, {20, 20}});
  layer->strokes.push_back(ink);
  GommeSulPezzoFuori record{
      .foglio = 3,
      .gomme = {escaping(strokeThrough({{1, 1}, {2, 2}}, true)), strokeThrough({{3, 3}, {4, 4}}, true)},
      .livello = layer};
  DesignScreenGommeFuori gomme(e.state);

  gomme._rimettiGommeSulPezzoFuori(record);
  ASSERT_EQ(layer->strokes.size(), 3u);
  EXPECT_NE(layer->strokes[1], record.gomme[0]) << "redo appends copies";
  EXPECT_EQ(positions(*layer->strokes[1]), positions(*record.gomme[0]));
  EXPECT_TRUE(layer->strokes[1]->escapesSheet);
  EXPECT_FALSE(layer->strokes[2]->escapesSheet);

  gomme._togliGommeDalPezzoFuori(record);
  ASSERT_EQ(layer->strokes.size(), 1u);
  EXPECT_EQ(layer->strokes[0], ink);
  // Undo never takes more than the layer holds.
  gomme._togliGommeDalPezzoFuori(record);
  EXPECT_TRUE(layer->strokes.empty());

  const CanvasCommandPtr command = DesignScreenGommeFuori::_comandoGommeSulPezzoFuori(record);
  EXPECT_EQ(command->t(), "stroke.add");
  EXPECT_EQ(command->layerId(), layer->id);
  const Json json = command->toJson();
  EXPECT_EQ(json.dump().find("\"layer\""), std::string::npos) << "no layer header: the layer existed";
  EXPECT_EQ(command->p().at("strokes").size(), 2u);
}

}  // namespace
}  // namespace orv::ui

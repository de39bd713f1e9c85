#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"

namespace orv::ui {
namespace {

// One layer with a stroke, a needle stroke, an image and a text, on a laid-out canvas.
struct ObjectEditor : testing::StrokeEditor {
  DrawStrokePtr stroke = testing::strokeThrough({{10, 10}, {30, 20}});
  MachineStrokePtr needle = std::make_shared<MachineStroke>(
      std::vector<MachineDot>{{.position = {20, 20}, .r = 2, .da = 0.25}}, 0xFF000000);
  ImageElementPtr image = std::make_shared<ImageElement>();
  TextElementPtr text = std::make_shared<TextElement>();

  ObjectEditor() {
    state._activeCanvasSize = QSizeF(400, 400);
    image->position = QPointF(20, 20);
    image->size = QSizeF(10, 6);
    text->text = QStringLiteral("Rosa");
    text->position = QPointF(40, 40);
    layer()->strokes = {stroke};
    layer()->machineStrokes = {needle};
    layer()->images = {image};
    layer()->texts = {text};
    a._selectedLayerBounds(QRectF(0, 0, 100, 100));
  }
  DesignScreenObjectSelect object() { return DesignScreenObjectSelect(state); }
};

const QRectF kFrom(0, 0, 100, 100);

TEST(LayerObjectTransform, WidthScalesAndNeedleRadiiFollowTheFrameWithinTheirLimits) {
  struct Case {
    const char* name;
    QRectF to;
    double widthScaleBefore;
    double widthScale;
    double radius;
  };
  const std::vector<Case> cases = {
      {"doubled both ways", QRectF(0, 0, 200, 200), 1, 2, 4},
      {"a width scale of 15 doubled stops at 20", QRectF(0, 0, 200, 200), 15, 20, 4},
      {"only the width times four", QRectF(0, 0, 400, 100), 1, 2, 2 * 2.5},
      {"shrunk a hundredfold stops at a tenth", QRectF(0, 0, 1, 1), 1, 0.1, 0.02},
  };
  for (const Case& c : cases) {
    ObjectEditor e;
    e.stroke->widthScale = c.widthScaleBefore;
    e.object()._applyLayerBoundsTransform(kFrom, c.to);
    EXPECT_DOUBLE_EQ(e.stroke->widthScale, c.widthScale) << c.name;
    EXPECT_DOUBLE_EQ(e.needle->dots[0].r, c.radius) << c.name;
    const double sx = c.to.width() / kFrom.width();
    const double sy = c.to.height() / kFrom.height();
    EXPECT_EQ(e.stroke->points[1].position(), QPointF(30 * sx, 20 * sy)) << c.name;
    EXPECT_EQ(e.image->size, QSizeF(10 * sx, 6 * sy)) << c.name;
  }
}

TEST(LayerObjectTransform, WhatEachFlagMoves) {
  struct Case {
    const char* name;
    ObjectMoveFlags flags;
    bool escapes;
    bool strokes;
    bool images;
  };
  const std::vector<Case> cases = {
      {"no flag", {}, false, true, true},
      {"engine only: a stroke on the sheet", {.soloGpu = true}, false, true, false},
      {"engine only: a stroke that leaves the sheet", {.soloGpu = true}, true, false, false},
      {"strokes only", {.strokesOnly = true}, false, true, false},
      {"no strokes", {.senzaTratti = true}, false, false, true},
      {"strokes of selected layers only, none selected", {.soloTratti = true}, false, false, false},
  };
  for (const Case& c : cases) {
    ObjectEditor e;
    e.stroke->escapesSheet = c.escapes;
    e.needle->escapesSheet = c.escapes;
    e.object()._applyLayerBoundsTransform(kFrom, kFrom.translated(5, 0), c.flags);
    EXPECT_EQ(e.stroke->points[0].position().x() == 15, c.strokes) << c.name;
    EXPECT_EQ(e.needle->dots[0].position.x() == 25, c.strokes) << c.name;
    EXPECT_EQ(e.image->position.x() == 25, c.images) << c.name;
    EXPECT_EQ(e.text->position, QPointF(40, 40)) << c.name << ": without a selection texts stay";
  }
}

TEST(LayerObjectTransform, ATextMovesOnlyAsAMemberOfTheRectangleSelection) {
  ObjectEditor e;
  e.state._selezioneRett = tuttoIlLayer(*e.layer());
  const QPointF before = e.text->position;
  e.object()._applyLayerBoundsTransform(kFrom, kFrom.translated(7, 3));
  EXPECT_EQ(e.text->position, before + QPointF(7, 3));
  EXPECT_EQ(e.stroke->points[0].position(), QPointF(17, 13));
}

TEST(LayerObjectTransform, AQuarterTurnTurnsDirectionsAndKeepsImageSizes) {
  ObjectEditor e;
  const double quarter = std::numbers::pi / 2;
  e.object()._applyLayerRotation(quarter);
  // About the frame's centre (50, 50): (10, 10) goes to (90, 10).
  EXPECT_NEAR(e.stroke->points[0].position().x(), 90, 1e-9);
  EXPECT_NEAR(e.stroke->points[0].position().y(), 10, 1e-9);
  EXPECT_NEAR(e.stroke->points[0].azimuth(), quarter, 1e-12);
  EXPECT_NEAR(e.needle->dots[0].da, 0.25 + quarter, 1e-12);
  EXPECT_NEAR(e.image->rotation, quarter, 1e-12);
  EXPECT_EQ(e.image->size, QSizeF(10, 6));
  EXPECT_NEAR(e.image->rect().center().x(), 77, 1e-9) << "its centre (25, 23) turned";
  EXPECT_NEAR(e.image->rect().center().y(), 25, 1e-9);
}

TEST(LayerObjectTransform, TooSmallASourceOrTooSmallATurnMovesNothing) {
  const std::vector<std::pair<const char*, std::function<void(ObjectEditor&)>>> cases = {
      {"a source narrower than 1",
       [](ObjectEditor& e) {
         e.object()._applyLayerBoundsTransform({0, 0, 0.5, 100}, {0, 0, 50, 100});
       }},
      {"a source shorter than 1",
       [](ObjectEditor& e) {
         e.object()._applyLayerBoundsTransform({0, 0, 100, 0.5}, {0, 0, 100, 50});
       }},
      {"a turn under a thousandth", [](ObjectEditor& e) { e.object()._applyLayerRotation(0.0009); }},
      {"a turn without a frame",
       [](ObjectEditor& e) {
         e.a._selectedLayerBounds(std::nullopt);
         e.object()._applyLayerRotation(1);
       }},
  };
  for (const auto& [name, act] : cases) {
    ObjectEditor e;
    const std::string before = e.layersJson();
    act(e);
    EXPECT_EQ(e.layersJson(), before) << name;
  }
}

}  // namespace
}  // namespace orv::ui

namespace orv::ui {
namespace {

TEST(LayerObjectBounds, TheSelectionBoundsPreferChosenLayersThenTheRectangleSelection) {
  ObjectEditor e;
  e.layer()->texts.clear();
  auto other = std::make_shared<DesignLayer>();
  other->strokes = {testing::strokeThrough({{300, 300}})};
  e.a._docLayers()->add(other);
  // Only the image: its turned corners as 1 x 1 squares, grown by 2.
  e.state._selezioneRett = SelezioneRettangolo{.layerId = e.layer()->id, .immagini = {e.image->id}};
  EXPECT_EQ(e.object()._computeSelectionBounds(), QRectF(17.5, 17.5, 15, 11));
  e.state._selectedLayerIds = {e.layer()->id, other->id};
  const std::optional<QRectF> both = e.object()._computeSelectionBounds();
  ASSERT_TRUE(both);
  EXPECT_EQ(both->bottomRight(), QPointF(314, 314)) << "the other layer's stroke counts";
  EXPECT_EQ(both, e.object()._computeMultiLayerBounds());
  e.state._selectedLayerIds.clear();
  e.state._selezioneRett.reset();
  EXPECT_EQ(e.object()._computeSelectionBounds(), e.object()._computeActiveLayerBounds());
}

TEST(LayerObjectBounds, TextsCountOnceTheCanvasSizeIsKnown) {
  auto layer = std::make_shared<DesignLayer>();
  auto text = std::make_shared<TextElement>();
  text->text = QStringLiteral("Rosa");
  text->position = QPointF(40, 40);
  layer->texts = {text};
  EXPECT_EQ(DesignScreenObjectSelect::_computeBoundsForLayer(*layer), std::nullopt);
  const std::optional<QRectF> bounds =
      DesignScreenObjectSelect::_computeBoundsForLayer(*layer, QSizeF(400, 400));
  ASSERT_TRUE(bounds);
  EXPECT_EQ(*bounds, text->scatolaNonRuotata(QSizeF(400, 400)).adjusted(-2, -2, 2, 2));
}

TEST(LayerObjectBounds, TheContourBoxNeedsThreePointsAndGrowsByEight) {
  ObjectEditor e;
  e.state._contourPoints = {{10, 10}, {30, 20}};
  EXPECT_EQ(e.object()._boundsFromContourPoints(), std::nullopt);
  e.state._contourPoints.push_back({20, 40});
  EXPECT_EQ(e.object()._boundsFromContourPoints(), QRectF(2, 2, 36, 46));
  e.state._contourPoints.push_back({std::nan(""), 5});
  e.state._contourPoints.front() = {std::nan(""), 5};
  EXPECT_EQ(e.object()._boundsFromContourPoints(), std::nullopt);
}

}  // namespace
}  // namespace orv::ui

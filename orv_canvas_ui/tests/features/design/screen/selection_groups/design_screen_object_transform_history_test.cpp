#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/layer_list_side.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_rettangolo.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/src/json/json.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

using testing::strokeThrough;

// One layer with two strokes and an image, dragged as a whole with the select tool.
struct GestureEditor : testing::StrokeEditor {
  orv::testing::TempDir bundle;
  ImageElementPtr image = std::make_shared<ImageElement>();

  explicit GestureEditor(bool typed, bool withBundle = true) : StrokeEditor(typed) {
    if (withBundle) state._bundleFolder = bundle.path();
    layer()->strokes = {strokeThrough({{10, 10}, {30, 20}}), strokeThrough({{12, 30}, {40, 40}})};
    image->position = QPointF(20, 20);
    image->size = QSizeF(10, 10);
    layer()->images.push_back(image);
  }
  DesignScreenLayersMgmt mgmt() { return DesignScreenLayersMgmt(state); }
  // A frame drag from `from` to `to`, ended.
  void drag(const QRectF& from, const QRectF& to, bool commit = true) {
    DesignScreenObjectSelect object(state);
    a._selectedLayerBounds(from);
    object._beginLayerBoundsGesture(from);
    object._applyLiveLayerBoundsTransform(to);
    if (commit) object._commitLayerBoundsGesture();
  }
  CanvasCommandPtr onlyCommand() const {
    const std::vector<CanvasHistEntry> steps = state._history.undoEntriesForAudit();
    return steps.size() == 1 ? steps[0].command : nullptr;
  }
};

const QRectF kFrame(10, 10, 30, 30);

TEST(ObjectTransformHistory, OneStepThatUndoesAndRedoesAgainAndAgain) {
  const struct {
    bool typed;
    bool bundle;
    bool soloCallbacks;
    bool command;
  } cases[] = {
      {true, true, false, true},
      {true, false, false, false},  // no bundle: no log to hold it
      {false, true, false, false},  // typed history off
      {true, true, true, false},    // asked for callbacks only
  };
  for (const auto& c : cases) {
    GestureEditor e(c.typed, c.bundle);
    const std::string before = e.layersJson();
    e.drag(kFrame, kFrame.translated(25, 5).adjusted(0, 0, 10, 0), false);
    e.mgmt()._commitObjectTransformHistory(c.soloCallbacks);
    const std::string after = e.layersJson();
    ASSERT_NE(after, before);
    ASSERT_EQ(e.state._history.undoEntriesForAudit().size(), 1u) << c.typed << c.bundle << c.soloCallbacks;
    EXPECT_EQ(static_cast<bool>(e.onlyCommand()), c.command) << c.typed << c.bundle << c.soloCallbacks;
    for (int round = 0; round < 2; ++round) {
      e.mgmt()._undoLast();
      EXPECT_EQ(e.layersJson(), before) << c.typed << c.bundle << c.soloCallbacks << round;
      e.mgmt()._redoLast();
      EXPECT_EQ(e.layersJson(), after) << c.typed << c.bundle << c.soloCallbacks << round;
    }
    EXPECT_EQ(e.layer()->images.at(0)->id, e.image->id) << "later steps naming the image still find it";
  }
}

TEST(ObjectTransformHistory, MovedStrokesReplaceTheWholeListAndMovedImagesAreOneGeomItemEach) {
  GestureEditor e(true);
  auto second = std::make_shared<ImageElement>();
  second->position = QPointF(30, 30);
  second->size = QSizeF(5, 5);
  e.layer()->images.push_back(second);
  e.drag(kFrame, kFrame.translated(8, 0));
  const CanvasCommandPtr command = e.onlyCommand();
  ASSERT_TRUE(command);
  ASSERT_EQ(command->t(), "layer.batch");
  const Json& parts = command->p().at("cmds");
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].at("t"), "layer.content");
  const Json& strokes = parts[0].at("p").at("strokes");
  EXPECT_EQ(strokes.at("removed").size(), 2u);
  EXPECT_EQ(strokes.at("added").size(), 2u);
  EXPECT_EQ(strokes.at("added")[1].at("i"), 1);
  EXPECT_FALSE(parts[0].at("p").contains("machine"));
  EXPECT_EQ(parts[1].at("t"), "image.geom");
  const Json& items = parts[1].at("p").at("items");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].at("imageId"), e.image->id.toStdString());
  EXPECT_EQ(items[1].at("imageId"), second->id.toStdString());
  EXPECT_EQ(items[0].at("before").at("x"), 20.0);
  EXPECT_EQ(items[0].at("after").at("x"), 28.0);
  EXPECT_FALSE(items[0].at("after").contains("w")) << "only the keys that changed";
}

TEST(ObjectTransformHistory, ImagesAloneGiveASingleGeomStep) {
  GestureEditor e(true);
  e.layer()->strokes.clear();
  e.drag(kFrame, kFrame.translated(0, 6));
  const CanvasCommandPtr command = e.onlyCommand();
  ASSERT_TRUE(command);
  EXPECT_EQ(command->t(), "image.geom");
}

TEST(ObjectTransformHistory, WhatRecordsNothingOrOnlyCallbacks) {
  {
    GestureEditor e(true);
    e.drag(kFrame, kFrame, true);  // never moved: no change flagged
    EXPECT_FALSE(e.state._history.canUndo());
    EXPECT_TRUE(e.state._livelliPrimaDelGesto.isEmpty()) << "the copies are dropped all the same";
  }
  {
    GestureEditor e(true);
    e.drag(kFrame, kFrame.translated(5, 0), false);
    e.layer()->images.clear();  // the layer no longer holds the images it had
    e.mgmt()._commitObjectTransformHistory();
    ASSERT_EQ(e.state._history.undoEntriesForAudit().size(), 1u);
    EXPECT_FALSE(e.onlyCommand());
  }
}

// A gesture that carried a text along with the layer's content, as a selection would.
struct CarriedText : GestureEditor {
  TextElementPtr text = std::make_shared<TextElement>();

  explicit CarriedText(bool typed) : GestureEditor(typed) {
    text->position = QPointF(5, 5);
    layer()->texts.push_back(text);
    state._livelliPrimaDelGesto.insert(layer()->id, copiaPerLaStoria(*layer()));
    state._testiPresiPrima = QHash<QString, TestoPresoPrima>{{text->id, {0, layer()->id, *text}}};
    for (StrokePoint& p : layer()->strokes[0]->points.modifica())
      p = p.spostato(p.position() + QPointF(7, 0));
    text->position = QPointF(12, 5);
    state._objectTransformChanged = true;
  }
};

TEST(ObjectTransformHistory, ACarriedTextMovesBackAndForthWithTheStep) {
  for (const bool typed : {true, false}) {
    CarriedText e(typed);
    e.mgmt()._commitObjectTransformHistory();
    EXPECT_FALSE(e.state._testiPresiPrima) << "taken by the commit";
    const CanvasCommandPtr command = e.onlyCommand();
    ASSERT_EQ(static_cast<bool>(command), typed);
    if (command) {
      ASSERT_EQ(command->t(), "layer.batch");
      const Json& parts = command->p().at("cmds");
      ASSERT_EQ(parts.size(), 2u);
      EXPECT_EQ(parts[0].at("t"), "layer.content");
      EXPECT_EQ(parts[1].at("t"), "text.replace");
    }
    for (int round = 0; round < 2; ++round) {
      e.mgmt()._undoLast();
      ASSERT_EQ(e.layer()->texts.size(), 1u);
      EXPECT_EQ(e.layer()->texts[0]->position, QPointF(5, 5)) << typed << round;
      EXPECT_EQ(e.layer()->strokes[0]->points[0].position(), QPointF(10, 10)) << typed << round;
      e.mgmt()._redoLast();
      EXPECT_EQ(e.layer()->texts[0]->position, QPointF(12, 5)) << typed << round;
    }
  }
}

TEST(ObjectTransformHistory, ACarriedTextDeletedMeanwhileLeavesOnlyCallbacks) {
  CarriedText e(true);
  e.layer()->texts.clear();
  e.mgmt()._commitObjectTransformHistory();
  ASSERT_EQ(e.state._history.undoEntriesForAudit().size(), 1u);
  EXPECT_FALSE(e.onlyCommand());
  e.mgmt()._undoLast();
  ASSERT_EQ(e.layer()->texts.size(), 1u) << "the text comes back as it was";
  EXPECT_EQ(e.layer()->texts[0]->position, QPointF(5, 5));
  e.mgmt()._redoLast();
  EXPECT_TRUE(e.layer()->texts.empty());
}

// The step belongs to the layer it moved, wherever that layer's sheet is when it is undone.
TEST(ObjectTransformHistory, TheFrameFollowsTheLayersBackAndForth) {
  // Typed steps run as commands, callback steps restore layer copies: the frame follows both.
  for (const bool typed : {true, false}) {
    GestureEditor e(typed);
    e.a._tool(DrawTool::select);
    e.a._selectionWorkflow(SelectionWorkflowMode::objectSelect);
    DesignScreenObjectSelect object(e.state);
    const std::optional<QRectF> before = object._computeSelectionBounds();
    ASSERT_TRUE(before);
    e.drag(*before, before->translated(40, 25));
    const std::optional<QRectF> moved = object._computeSelectionBounds();
    ASSERT_NE(moved, before);
    for (int round = 0; round < 2; ++round) {
      e.mgmt()._undoLast();
      EXPECT_EQ(e.a._selectedLayerBounds(), before) << typed << round;
      e.mgmt()._redoLast();
      EXPECT_EQ(e.a._selectedLayerBounds(), moved) << typed << round;
    }
    // Without a frame on the screen, a step shows none.
    e.a._selectedLayerBounds(std::nullopt);
    e.mgmt()._undoLast();
    EXPECT_FALSE(e.a._selectedLayerBounds()) << typed;
  }
}

TEST(ObjectTransformHistory, AfterUndoingTheMoveOfAWholeLayerSelectionTheFrameIsAroundTheLayer) {
  // The engine's layer gesture holds a selection of the whole layer; the typed step puts new
  // strokes in, so the selection no longer holds and the frame is the layer's own.
  GestureEditor e(true);
  e.a._tool(DrawTool::select);
  e.a._selectionWorkflow(SelectionWorkflowMode::objectSelect);
  DesignScreenObjectSelect object(e.state);
  const std::optional<QRectF> before = object._computeActiveLayerBounds();
  ASSERT_TRUE(before);
  e.state._selezioneRett = tuttoIlLayer(*e.layer());
  e.drag(*before, before->translated(40, 25));
  e.mgmt()._undoLast();
  EXPECT_EQ(e.a._selectedLayerBounds(), before);
}

TEST(ObjectTransformHistory, UndoFindsTheLayerOnASheetThatIsNoLongerActive) {
  for (const bool typed : {true, false}) {
    GestureEditor e(typed);
    const DesignLayerPtr moved = e.layer();
    const QPointF start = moved->strokes[0]->points[0].position();
    e.drag(kFrame, kFrame.translated(12, 0));
    ASSERT_NE(moved->strokes[0]->points[0].position(), start);
    e.state._doc().sheets()->add(std::make_shared<DesignCanvasSheet>());
    e.state._doc().setActiveSheetIndex(1);
    ASSERT_NE(e.layer(), moved);
    e.mgmt()._undoLast();
    EXPECT_EQ(moved->strokes[0]->points[0].position(), start) << typed;
  }
}

}  // namespace
}  // namespace orv::ui

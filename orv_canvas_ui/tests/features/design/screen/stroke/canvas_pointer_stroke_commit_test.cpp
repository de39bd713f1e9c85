#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_commit.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"

namespace orv::ui {
namespace {

using testing::setSymmetry;
using testing::StrokeEditor;
using testing::strokeThrough;

TEST(DesignScreenStroke, SymmetryPredicates) {
  struct Case {
    DrawTool tool;
    bool vertical, horizontal;
    std::int64_t axes;
    bool mandala;
    bool inkEnabled, onCommit, mandalaInConfig;
    size_t copies;
  };
  const Case cases[] = {
      {DrawTool::pen, true, false, 4, false, true, true, false, 4},
      {DrawTool::pen, false, false, 1, true, false, false, false, 1},
      {DrawTool::pen, false, false, 0, true, false, false, false, 1},
      {DrawTool::symmetry, true, true, 0, false, true, true, false, 4},
      {DrawTool::eraser, true, false, 0, false, true, true, false, 2},
      {DrawTool::select, true, false, 0, false, true, false, false, 1},
      {DrawTool::pen, false, false, 3, true, true, true, true, 6},
  };
  for (const Case& c : cases) {
    StrokeEditor e;
    e.a._tool(c.tool);
    setSymmetry(e, c.vertical, c.horizontal, c.axes, c.mandala);
    DesignScreenStroke s(e.state);
    EXPECT_EQ(s._symmetryInkEnabled(), c.inkEnabled) << static_cast<int>(c.tool) << " " << c.axes;
    EXPECT_EQ(s._appliesSymmetryOnCommit(), c.onCommit) << static_cast<int>(c.tool) << " " << c.axes;
    ASSERT_TRUE(s._symmetryConfig());
    EXPECT_EQ(s._symmetryConfig()->mandala, c.mandalaInConfig) << c.axes;
    EXPECT_EQ(s._strokeCommitVariants(strokeThrough({{10, 10}, {50, 60}})).size(), c.copies)
        << static_cast<int>(c.tool) << " " << c.axes;
  }
  StrokeEditor e;
  EXPECT_EQ(DesignScreenStroke(e.state)._symmetryCenterScene(), QPointF(200, 200));
  e.state._symmetryCenter = QPointF(30, 40);
  EXPECT_EQ(DesignScreenStroke(e.state)._symmetryCenterScene(), QPointF(30, 40));
  e.state._activeCanvasSize.reset();
  EXPECT_EQ(DesignScreenStroke(e.state)._symmetryCenterScene(), QPointF());
  EXPECT_FALSE(DesignScreenStroke(e.state)._symmetryConfig());
}

TEST(DesignScreenStroke, CloneDropsMeasureFieldsAndFlags) {
  DrawStroke measure = *strokeThrough({{0, 0}, {5, 5}});
  measure.isMeasureQuote = true;
  measure.etichettaMisura = QStringLiteral("3 cm");
  measure.escapesSheet = true;
  measure.seed = 42;
  const DrawStrokePtr copy = DesignScreenStroke::_cloneStroke(measure);
  EXPECT_FALSE(copy->isMeasureQuote);
  EXPECT_FALSE(copy->etichettaMisura);
  EXPECT_FALSE(copy->escapesSheet);
  EXPECT_EQ(copy->seed, 42);
  EXPECT_EQ(copy->points.size(), 2u);
}

TEST(CanvasPointerStrokeCommit, UndoRestoresTheLayerExactlyAndRedoPutsItBack) {
  for (bool typed : {true, false}) {
    StrokeEditor e(typed);
    e.a._tool(DrawTool::pen);
    setSymmetry(e, true, false, 0);
    // A stroke already on the layer stays through undo and redo.
    e.layer()->strokes.push_back(strokeThrough({{70, 70}, {80, 90}}));
    const std::string before = e.layersJson();
    // Two segments the long stroke already left in the layer, then the final part.
    for (int i = 0; i < 2; ++i) {
      DrawStrokePtr segment = strokeThrough({{double(i), 0}, {double(i), 9}});
      e.layer()->strokes.push_back(segment);
      e.state._gestureStrokeSegments.push_back(segment);
    }
    CanvasPointerStrokeCommit(e.state)._commitPenStrokeFromGesture(strokeThrough({{10, 10}, {50, 60}}),
                                                                   false);
    EXPECT_EQ(e.layer()->strokes.size(), 5u) << typed;  // two segments, the stroke and its mirror
    EXPECT_TRUE(e.state._gestureStrokeSegments.empty());
    const std::string after = e.layersJson();
    ASSERT_TRUE(e.state._history.canUndo());
    EXPECT_EQ(e.state._history.undoEntriesForAudit().size(), 1u);
    EXPECT_EQ(e.state._history.undoEntriesForAudit().back().isCallbackOnly(), !typed);

    DesignScreenLayersMgmt(e.state)._undoLast();
    EXPECT_EQ(e.layersJson(), before) << typed;
    DesignScreenLayersMgmt(e.state)._redoLast();
    EXPECT_EQ(e.layersJson(), after) << typed;
  }
}

TEST(CanvasPointerStrokeCommit, DraftLayerOverAReferenceLayerGoesWithUndo) {
  struct Case {
    const char* name;
    bool secondLayer;
    bool contentAdded;
    size_t layersAfterUndo;
  };
  const Case cases[] = {
      {"draft goes", true, false, 2},
      {"only layer stays", false, false, 1},
      {"layer with content stays", true, true, 3},
  };
  for (const Case& c : cases) {
    for (bool typed : {true, false}) {
      StrokeEditor e(typed);
      e.a._tool(DrawTool::pen);
      e.layer()->isReferenceLayer = true;
      e.layer()->layerKind = DesignLayerKind::reference;
      if (c.secondLayer) {
        auto other = std::make_shared<DesignLayer>();
        other->name = QStringLiteral("Layer 1");
        e.a._docLayers()->add(other);
        e.a._docActiveLayerIdx(0);
      }
      const size_t layersBefore = e.a._docLayers()->length();
      CanvasPointerStrokeCommit(e.state)._commitPenStrokeFromGesture(strokeThrough({{1, 1}, {9, 9}}), false);
      ASSERT_EQ(e.a._docLayers()->length(), layersBefore + 1) << c.name;
      const DesignLayerPtr draft = e.layer(layersBefore);
      EXPECT_EQ(draft->strokes.size(), 1u) << c.name;
      EXPECT_TRUE(e.layer(0)->strokes.empty()) << c.name;
      EXPECT_EQ(draft->name, QStringLiteral("Layer 2")) << c.name;  // "Layer 1" is taken
      if (!c.secondLayer) e.a._docLayers()->removeAt(0);            // the draft is now the only layer
      if (c.contentAdded) draft->texts.push_back(std::make_shared<TextElement>());
      DesignScreenLayersMgmt(e.state)._undoLast();
      EXPECT_EQ(e.a._docLayers()->length(), c.layersAfterUndo) << c.name << " typed " << typed;
      EXPECT_TRUE(draft->strokes.empty()) << c.name;
      if (c.layersAfterUndo == 2) {
        DesignScreenLayersMgmt(e.state)._redoLast();
        ASSERT_EQ(e.a._docLayers()->length(), 3u) << c.name;
        EXPECT_EQ(e.layer(2)->id, draft->id);  // the same layer comes back
        EXPECT_EQ(e.layer(2)->strokes.size(), 1u);
      }
    }
  }
}

TEST(CanvasPointerStrokeCommit, EmptyStrokesAndErasers) {
  // An empty stroke alone changes nothing and records nothing.
  StrokeEditor e;
  const int ticks = e.state._layerRepaintTick.value();
  CanvasPointerStrokeCommit(e.state)._commitPenStrokeFromGesture(std::make_shared<DrawStroke>(), false);
  EXPECT_FALSE(e.state._history.canUndo());
  EXPECT_GT(e.state._layerRepaintTick.value(), ticks);

  // An empty final stroke still makes the segments of the gesture one undoable step.
  DrawStrokePtr segment = strokeThrough({{0, 0}, {3, 3}});
  e.layer()->strokes.push_back(segment);
  e.state._gestureStrokeSegments.push_back(segment);
  CanvasPointerStrokeCommit(e.state)._commitPenStrokeFromGesture(std::make_shared<DrawStroke>(), false);
  ASSERT_TRUE(e.state._history.canUndo());
  DesignScreenLayersMgmt(e.state)._undoLast();
  EXPECT_TRUE(e.layer()->strokes.empty());

  // An eraser on a reference layer never makes a layer; with symmetry it takes its copies.
  StrokeEditor eraser;
  eraser.a._tool(DrawTool::eraser);
  setSymmetry(eraser, false, false, 4);
  eraser.layer()->isReferenceLayer = true;
  CanvasPointerStrokeCommit(eraser.state)
      ._commitPenStrokeFromGesture(strokeThrough({{1, 1}, {9, 9}}, true), true);
  EXPECT_EQ(eraser.a._docLayers()->length(), 1u);
  EXPECT_EQ(eraser.layer()->strokes.size(), 4u);
  EXPECT_TRUE(eraser.layer()->strokes.front()->isEraser);
}

}  // namespace
}  // namespace orv::ui

#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/appunti_dell_editor.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selection_hud.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/measure_line_preview_painter.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"

namespace orv::ui {
namespace {

using Typed = DesignScreenLayersTyped;

std::vector<QPointF> semicircle(QPointF centre, double radius, int n, double side) {
  std::vector<QPointF> out;
  for (int i = 0; i <= n; ++i) {
    const double t = M_PI * i / n;
    out.emplace_back(centre.x() - radius * std::cos(t), centre.y() + side * radius * std::sin(t));
  }
  return out;
}

TEST(DesignScreenMisure, GeometryByShape) {
  testing::StrokeEditor e;
  Typed typed(e.state);
  struct Case {
    const char* what;
    MeasureShapeMode shape;
    std::vector<QPointF> path;
    QPointF end;
    QString label;
    std::size_t points;
  };
  const std::vector<QPointF> half = semicircle({50, 0}, 50, 20, 1);
  const std::vector<Case> cases = {
      {"a straight drag", MeasureShapeMode::line, {}, {100, 0}, "2.0 cm", 2},
      {"a curve of two path points", MeasureShapeMode::curve, {{0, 0}, {40, 30}}, {100, 0}, "2.0 cm", 2},
      {"a curve along the path", MeasureShapeMode::curve, {{0, 0}, {30, 40}, {60, 0}}, {60, 0}, "2.0 cm", 3},
      {"a semicircle", MeasureShapeMode::arc, half, {100, 0}, QStringLiteral("180") + QChar(0x00B0), 29},
      {"a bulge under 4", MeasureShapeMode::arc, {{0, 0}, {50, 3.5}, {100, 0}}, {100, 0}, "2.0 cm", 2},
  };
  for (const Case& c : cases) {
    e.state._measureShapeMode = c.shape;
    e.state._measureDragPoints = c.path;
    const Typed::MeasureGeometry g = typed._measureGeometryFor({0, 0}, c.end, 50);
    EXPECT_EQ(g.label, c.label) << c.what;
    EXPECT_EQ(g.points.size(), c.points) << c.what;
  }
}

TEST(DesignScreenMisure, TheArcPassesThroughTheSideThePathBulgedTo) {
  for (const double side : {1.0, -1.0}) {
    const std::optional<Typed::MeasureArc> arc =
        Typed::_measureFitArc({0, 0}, {100, 0}, semicircle({50, 0}, 50, 12, side));
    ASSERT_TRUE(arc);
    EXPECT_NEAR(arc->degrees, 180, 1e-9);
    EXPECT_NEAR(arc->points[14].y(), side * 50, 1e-9);
    EXPECT_NEAR(arc->points.back().x(), 100, 1e-9);
  }
  // Most of a circle: the path bulges far below a short chord.
  std::vector<QPointF> path;
  for (int i = 0; i <= 20; ++i) {
    const double t = -M_PI / 3 - (4 * M_PI / 3) * i / 20;  // from 300° down to -60° the long way
    path.emplace_back(50 * std::cos(t + M_PI / 2), 50 * std::sin(t + M_PI / 2));
  }
  const std::optional<Typed::MeasureArc> big = Typed::_measureFitArc(path.front(), path.back(), path);
  ASSERT_TRUE(big);
  EXPECT_NEAR(big->degrees, 240, 1e-6);
  EXPECT_FALSE(Typed::_measureCircleThrough({0, 0}, {1, 1}, {2, 2}));
  EXPECT_FALSE(Typed::_measureFitArc({0, 0}, {0.5, 0}, path)) << "a chord under 1";
  EXPECT_DOUBLE_EQ(Typed::_measurePathLength({{0, 0}, {3, 4}, {3, 10}}), 11);
}

TEST(DesignScreenMisure, PixelsPerCentimetreFollowTheSheetOrAreForty) {
  testing::StrokeEditor e;
  e.state._activeCanvasSize = QSizeF(1000, 800);
  e.state._docWidthMm = 200;
  EXPECT_DOUBLE_EQ(Typed(e.state)._measurePxPerCm(), 50);
  e.state._activeCanvasSize.reset();
  EXPECT_DOUBLE_EQ(Typed(e.state)._measurePxPerCm(), 40);
  e.state._activeCanvasSize = QSizeF(1000, 800);
  e.state._docWidthMm = 0;
  EXPECT_DOUBLE_EQ(Typed(e.state)._measurePxPerCm(), 40);
}

TEST(DesignScreenMisure, ThePromotionTurnsAnEmptyLayerOrAddsOneAboveAsAnUndoableStep) {
  testing::StrokeEditor e;
  e.a._docLayers()->clear();
  e.a._docLayers()->add(std::make_shared<DesignLayer>());
  e.layer(0)->name = QStringLiteral("Bozza 1");
  Typed(e.state)._promoteActiveLayerToMeasures();
  EXPECT_EQ(e.layer(0)->layerKind, DesignLayerKind::measures);
  EXPECT_EQ(e.layer(0)->name, QStringLiteral("Misure 1"));
  EXPECT_TRUE(e.state._rulerMode);

  testing::StrokeEditor named;
  named.layer(0)->name = QStringLiteral("Le MISURE");
  Typed(named.state)._promoteActiveLayerToMeasures();
  EXPECT_EQ(named.layer(0)->name, QStringLiteral("Le MISURE"));

  testing::StrokeEditor full;
  full.a._docLayers()->clear();
  full.a._docLayers()->addAll(testing::numberedLayers(2));
  full.a._docActiveLayerIdx(0);
  Typed(full.state)._promoteActiveLayerToMeasures();
  ASSERT_EQ(full.a._docLayers()->length(), 3u);
  EXPECT_EQ(full.layer(1)->layerKind, DesignLayerKind::measures);
  EXPECT_EQ(full.layer(1)->name, QStringLiteral("Misure 1"));
  EXPECT_EQ(full.a._docActiveLayerIdx(), 1);
  // The added layer is a step of its own, so undoing the measures leaves no stray layer.
  DesignScreenLayersMgmt(full.state)._undoLast();
  EXPECT_EQ(full.a._docLayers()->length(), 2u);
}

TEST(DesignScreenMisure, TheRulerGoesOnWithTheLineOnTheLowestMeasuresLayer) {
  testing::StrokeEditor e;
  e.a._docLayers()->clear();
  e.a._docLayers()->addAll(testing::numberedLayers(4));
  for (int i : {1, 3}) e.layer(i)->layerKind = DesignLayerKind::measures;
  e.a._docActiveLayerIdx(2);
  e.a._tool(DrawTool::pen);
  e.state._measureShapeMode = MeasureShapeMode::arc;
  Typed(e.state)._toggleMeasuresRulerMode();
  EXPECT_TRUE(e.state._rulerMode);
  EXPECT_EQ(e.a._docActiveLayerIdx(), 1);
  EXPECT_EQ(e.a._tool(), DrawTool::pan);
  EXPECT_EQ(e.state._measureShapeMode, MeasureShapeMode::line);
  Typed(e.state)._toggleMeasuresRulerMode();
  EXPECT_FALSE(e.state._rulerMode);
  EXPECT_EQ(e.a._docLayers()->length(), 4u) << "switching the ruler never adds a layer";
}

// The ruler on the pen road: a finger drag measures, a tap does not, another finger is ignored.
TEST(DesignScreenMisure, ADragOnThePointerRoadLeavesOneMeasureThatUndoesAlone) {
  testing::Canvas c;
  c.state._rulerMode = true;
  c.state._activeCanvasSize = QSizeF(1000, 800);
  c.state._docWidthMm = 200;
  c.layer->strokes.push_back(testing::strokeThrough({{1, 1}, {2, 2}}));
  c.down(1, {3200, 3200});
  ASSERT_EQ(c.state._measureDragPointerId, 1);
  c.down(2, {3300, 3300});
  c.up(2, {3300, 3300});
  QWidget parent;
  EXPECT_EQ(Typed(c.state)._buildMeasureDragPreview(&parent), nullptr) << "nothing under 2";
  for (int i = 1; i <= 10; ++i) c.move(1, {3200.0 + 10 * i, 3200});
  QWidget* preview = Typed(c.state)._buildMeasureDragPreview(&parent);
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->objectName(), QStringLiteral("anteprima_misura"));
  c.up(1, {3300, 3200});

  ASSERT_EQ(c.a._docLayers()->length(), 2u);
  const DesignLayerPtr measures = c.a._activeLayer();
  EXPECT_EQ(measures->layerKind, DesignLayerKind::measures);
  ASSERT_EQ(measures->strokes.size(), 1u);
  const DrawStroke& m = *measures->strokes[0];
  EXPECT_TRUE(m.isMeasureQuote);
  EXPECT_EQ(m.etichettaMisura, QStringLiteral("2.0 cm"));
  EXPECT_EQ(m.color, MeasureLinePreviewPainter::kColore);
  EXPECT_EQ(c.layer->strokes.size(), 1u) << "the ink layer keeps its own strokes";

  c.drag(3, {3400, 3400}, {3404, 3400});  // a tap
  EXPECT_EQ(measures->strokes.size(), 1u);

  DesignScreenLayersMgmt(c.state)._undoLast();
  EXPECT_TRUE(measures->strokes.empty());
  DesignScreenLayersMgmt(c.state)._redoLast();
  ASSERT_EQ(measures->strokes.size(), 1u);
  EXPECT_EQ(measures->strokes.back()->etichettaMisura, QStringLiteral("2.0 cm"));
}

// Exports leave a measures layer out whole: ink that went there would be missing from
// the print, so once the ruler is off nothing but measures lands on it.
TEST(DesignScreenMisure, InkAfterTheRulerGoesOffLandsWhereItWasGoingBefore) {
  struct Case {
    const char* what;
    bool inkBefore;  // the layer in use held ink, so the measures go on a layer above it
    void (*rulerOff)(DesignScreenState&);
  };
  const auto button = [](DesignScreenState& s) { Typed(s)._toggleMeasuresRulerMode(); };
  const auto tool = [](DesignScreenState& s) {
    Typed(s)._spegniRighelloPerCambioStrumento();
    CanvasStateAccessors(s)._tool(DrawTool::pen);
  };
  const std::vector<Case> cases = {
      {"the ruler button over a layer with ink", true, button},
      {"another tool over a layer with ink", true, tool},
      {"the ruler button over the only, empty layer", false, button},
      {"another tool over the only, empty layer", false, tool},
  };
  for (const Case& c : cases) {
    testing::Canvas e;
    if (c.inkBefore) e.layer->strokes.push_back(testing::strokeThrough({{1, 1}, {2, 2}}));
    Typed(e.state)._toggleMeasuresRulerMode();
    e.drag(1, {3200, 3200}, {3300, 3200});
    const DesignLayerPtr measures = e.a._activeLayer();
    ASSERT_EQ(measures->layerKind, DesignLayerKind::measures) << c.what;
    c.rulerOff(e.state);
    EXPECT_FALSE(e.state._rulerMode) << c.what;
    e.a._tool(DrawTool::pen);
    e.drag(2, {3250, 3250}, {3350, 3300});

    ASSERT_EQ(measures->strokes.size(), 1u) << c.what;
    EXPECT_TRUE(measures->strokes[0]->isMeasureQuote) << c.what;
    const DesignLayerPtr inked = e.a._activeLayer();
    EXPECT_NE(inked, measures) << c.what;
    EXPECT_EQ(inked->layerKind, DesignLayerKind::draft) << c.what;
    EXPECT_EQ(inked == e.layer, c.inkBefore) << c.what << ": back on the layer in use, else a new draft";
    ASSERT_FALSE(inked->strokes.empty()) << c.what;
    EXPECT_FALSE(inked->strokes.back()->isMeasureQuote) << c.what;
  }
}

TEST(DesignScreenMisure, WhatIsPastedOnTheMeasuresLayerGoesOnALayerThatTakesInk) {
  for (const bool otherLayer : {true, false}) {
    testing::Canvas e;
    e.layer->layerKind = DesignLayerKind::measures;
    e.layer->name = QStringLiteral("Misure 1");
    DesignLayerPtr ink;
    if (otherLayer) {
      ink = std::make_shared<DesignLayer>();
      e.a._docLayers()->insert(0, ink);
      e.a._docActiveLayerIdx(1);
    }
    auto image = std::make_shared<ImageElement>();
    image->image = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
    image->size = {40, 40};
    editorSideRecord<AppuntiDellEditor>(e.state)->_immagineCopiata = image;
    DesignScreenSelectionHud(e.state)._pasteFromClipboard();

    EXPECT_TRUE(e.layer->images.empty()) << otherLayer;
    const DesignLayerPtr target = e.a._activeLayer();
    EXPECT_EQ(target->layerKind, DesignLayerKind::draft) << otherLayer;
    EXPECT_EQ(target->images.size(), 1u) << otherLayer;
    if (otherLayer) {
      EXPECT_EQ(target, ink);
    }
    EXPECT_EQ(e.a._docLayers()->length(), 2u) << "a new draft only when no other layer takes it";
  }
}

}  // namespace
}  // namespace orv::ui

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <set>

#include "orv_canvas_ui/src/features/design/pointer/object_drag_geometry.h"
#include "orv_canvas_ui/src/features/design/pointer/pointer_geometry.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_toolbar_commands.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_core_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_canvas_area.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_prospettiva.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/selection/contorno_al_dito.h"
#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo.h"
#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo_distorc.h"
#include "orv_canvas_ui/tests/features/design/screen/point_distance_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"
#include "orv_design_core/src/canvas/geometry/griglia_deformazione.h"

namespace orv::ui {
namespace {

using PointerCanvas = testing::Canvas;
using testing::kMs;

using testing::kMouse;

// The editor on a 1000 x 1000 sheet; the view shows sheet points one to one.
struct SelectCanvas : PointerCanvas {
  SelectCanvas() { state._activeCanvasSize = QSizeF(1000, 1000); }
  void line(QPointF from, QPointF to) {
    a._tool(DrawTool::pen);
    drag(1, from, to, kMouse);
    a._tool(DrawTool::select);
  }
  // A press, moves in ten steps and a release, all with the mouse.
  void mouseDrag(QPointF from, QPointF to) { drag(1, from, to, kMouse); }
  void tap(QPointF at) {
    down(1, at, kMouse);
    up(1, at, kMouse);
  }
  // An image of the active layer, selected in the select tool.
  ImageElementPtr selectedImage(QRectF box) {
    auto image = std::make_shared<ImageElement>();
    image->position = box.topLeft();
    image->size = box.size();
    layer->images.push_back(image);
    a._tool(DrawTool::select);
    a._selectedImageId(image->id);
    return image;
  }
  std::optional<QRectF> bounds() const { return a._selectedLayerBounds(); }
  QPointF firstPoint(size_t stroke = 0) const { return layer->strokes[stroke]->points[0].position(); }
  // The whole layer selected, as a marquee on the sheet that takes a stroke leaves it.
  QRectF selectLayer(QRectF over) {
    mouseDrag(over.topLeft(), over.bottomRight());
    EXPECT_TRUE(bounds().has_value());
    return bounds().value_or(QRectF());
  }
};

using testing::distance;

TEST(SelectMarquee, OnTheSheetItSelectsTheWholeLayerAndBecomesAZonePiece) {
  SelectCanvas c;
  c.line({100, 100}, {200, 100});
  c.line({600, 600}, {700, 600});
  c.mouseDrag({80, 80}, {220, 120});
  EXPECT_EQ(c.bounds(), DesignScreenObjectSelect(c.state)._computeActiveLayerBounds())
      << "one stroke taken on the sheet selects the whole layer";
  EXPECT_TRUE(c.bounds()->contains(QPointF(700, 600)));
  EXPECT_FALSE(c.state._marqueePointer || c.state._marqueeStart || c.state._marqueeCurrent);
  const ZonaScelta& zone = c.state._zonaDellaSelezione.zona();
  ASSERT_EQ(zone.pezzi().size(), 1u);
  EXPECT_EQ(zone.pezzi()[0].forma, FormaZona::rettangolo);
  EXPECT_EQ(zone.pezzi()[0].punti, (std::vector<QPointF>{{80, 80}, {220, 120}}));
}

TEST(SelectMarquee, OverNothingItSelectsNothingAndATapClearsTheZone) {
  SelectCanvas c;
  c.line({100, 100}, {200, 100});
  c.mouseDrag({500, 500}, {600, 650});
  EXPECT_FALSE(c.bounds());
  EXPECT_TRUE(c.state._zonaDellaSelezione.haZona());
  // Under 4 x 4 the marquee is a tap on empty space.
  c.mouseDrag({800, 800}, {803, 803});
  EXPECT_FALSE(c.state._zonaDellaSelezione.haZona());
  EXPECT_FALSE(c.bounds());
}

TEST(SelectMarquee, OffTheSheetItKeepsWhatItTookTextsTooAndAMoveCarriesOnlyThat) {
  SelectCanvas c;
  c.line({100, 100}, {200, 100});
  c.line({600, 600}, {700, 600});
  auto text = std::make_shared<TextElement>();
  text->position = {250, 80};
  text->text = QStringLiteral("Rosa");
  text->fontSize = 20;
  c.layer->texts.push_back(text);
  const QRectF box = text->scatolaNonRuotata(c.state._sheetPaintSize);
  // Begun left of the sheet, the marquee keeps exactly what lies inside it.
  c.mouseDrag({-50, 40}, {box.right() + 20, 160});
  ASSERT_TRUE(c.state._selezioneRett);
  EXPECT_EQ(c.state._selezioneRett->tratti, std::vector<DrawStrokePtr>{c.layer->strokes[0]});
  EXPECT_EQ(c.state._selezioneRett->testi, std::vector<QString>{text->id});
  ASSERT_TRUE(c.bounds());
  EXPECT_TRUE(c.bounds()->contains(box)) << "the frame holds the text's box";
  EXPECT_FALSE(c.bounds()->contains(QPointF(600, 600)));

  const QRectF frame = *c.bounds();
  const QPointF textAt = text->position;
  const QPointF other = c.firstPoint(1);
  c.mouseDrag(frame.center(), frame.center() + QPointF(30, 20));
  EXPECT_EQ(c.firstPoint(), QPointF(130, 120));
  EXPECT_EQ(c.firstPoint(1), other) << "a stroke the marquee did not take stays";
  EXPECT_NEAR(text->position.x(), textAt.x() + 30, 1e-9);
  EXPECT_NEAR(text->position.y(), textAt.y() + 20, 1e-9);
  ASSERT_TRUE(c.state._history.canUndo());
  c.state._history.undo();
  EXPECT_EQ(c.firstPoint(), QPointF(100, 100));
  ASSERT_EQ(c.layer->texts.size(), 1u);
  EXPECT_EQ(c.layer->texts[0]->position, textAt) << "undo puts the carried text back";
  c.state._history.redo();
  EXPECT_NEAR(c.layer->texts[0]->position.x(), textAt.x() + 30, 1e-9);

  // After the undo replaced the strokes, the next build of the canvas lets the selection go.
  c.state._history.undo();
  c.a._selectedLayerBounds(frame);
  const DesignScreenCanvasArea area(c.state);
  [[maybe_unused]] const auto painter = area.makePainter(area._viewportInputs());
  EXPECT_FALSE(c.state._selezioneRett);
}

TEST(SelectMarquee, WhatARectangleTakesFromALayer) {
  const auto stroke = [](std::vector<QPointF> at, bool eraser = false) {
    auto s = std::make_shared<DrawStroke>();
    for (QPointF p : at) s->points.emplace_back(p, 1, 0, 0);
    s->isEraser = eraser;
    return s;
  };
  const auto image = [](QRectF r, bool locked = false) {
    auto e = std::make_shared<ImageElement>();
    e->position = r.topLeft();
    e->size = r.size();
    e->locked = locked;
    return e;
  };
  const QRectF rect(0, 0, 100, 100);
  struct Case {
    const char* name;
    std::vector<DrawStrokePtr> strokes;
    std::vector<ImageElementPtr> images;
    size_t strokesTaken;
    size_t imagesTaken;
  };
  const std::vector<Case> cases = {
      {"60 % of the length inside", {stroke({{40, 50}, {140, 50}})}, {}, 1, 0},
      {"59.9 % inside", {stroke({{40.1, 50}, {140.1, 50}})}, {}, 0, 0},
      {"a single point inside", {stroke({{10, 10}})}, {}, 1, 0},
      {"eraser strokes alone", {stroke({{10, 10}, {20, 10}}, true)}, {}, 0, 0},
      {"an eraser beside a stroke",
       {stroke({{10, 10}, {20, 10}}, true), stroke({{10, 30}, {20, 30}})},
       {},
       2,
       0},
      {"an image 60 % inside", {}, {image({40, 0, 100, 100})}, 0, 1},
      {"a locked image", {}, {image({10, 10, 20, 20}, true)}, 0, 0},
      {"an image of no width", {}, {image({10, 10, 0, 20})}, 0, 0},
  };
  for (const Case& k : cases) {
    DesignLayer layer;
    layer.strokes = k.strokes;
    layer.images = k.images;
    const SelezioneRettangolo pick = sceltaNelRettangolo(layer, rect);
    EXPECT_EQ(pick.tratti.size(), k.strokesTaken) << k.name;
    EXPECT_EQ(pick.immagini.size(), k.imagesTaken) << k.name;
  }
  EXPECT_DOUBLE_EQ(frazioneAreaDentro({{50, -50}, {150, 50}, {50, 150}, {-50, 50}}, rect), 0.5)
      << "a turned square half inside";
}

TEST(SelectLayerFrame, TheGripUnderAPointFollowsTheScreenSize) {
  const QRectF frame(100, 100, 200, 100);
  const MisureManiglie atTwo(2);
  const double a = 0;
  struct Case {
    const char* name;
    QPointF at;
    std::optional<HandleType> grip;
    double angle = 0;
  };
  const std::vector<Case> cases = {
      {"5 units outside a corner", {95, 100}, HandleType::topLeft},
      {"inside, 6 along from the corner", {106, 103}, HandleType::body},
      {"10 units above the top edge's middle", {200, 90}, HandleType::topCenter},
      {"15 units above", {200, 85}, HandleType::rotate},
      {"22.5 units above", {200, 77.5}, HandleType::rotate},
      {"32.5 units above", {200, 67.5}, std::nullopt},
      {"a tiny angle counts as upright", {95, 100}, HandleType::topLeft, 0.0005},
      {"far outside", {600, 600}, std::nullopt},
  };
  for (const Case& k : cases)
    EXPECT_EQ(DesignScreenObjectSelect::_hitTestLayerBoundsHandle(frame, k.at, atTwo, a + k.angle), k.grip)
        << k.name;
  EXPECT_TRUE(DesignScreenObjectSelect::_scenePointInsideLayerBounds({95, 95}, frame, 0)) << "10 of slop";
  EXPECT_FALSE(DesignScreenObjectSelect::_scenePointInsideLayerBounds({89, 150}, frame, 0));
  EXPECT_TRUE(DesignScreenObjectSelect::_scenePointInsideLayerBounds({200, 240}, frame, std::numbers::pi / 2))
      << "the frame turned a quarter reaches 100 below its centre";
}

TEST(SelectLayerFrame, DraggingTheBodyMovesTheLayerAndUndoPutsItBack) {
  SelectCanvas c;
  c.line({100, 100}, {300, 100});
  const QRectF frame = c.selectLayer({90, 90, 220, 20});
  const QPointF before = c.firstPoint();
  c.mouseDrag(frame.center(), frame.center() + QPointF(30, 20));
  EXPECT_EQ(c.firstPoint(), before + QPointF(30, 20));
  EXPECT_EQ(c.bounds(), frame.translated(30, 20));
  EXPECT_FALSE(c.state._layerDragHandle) << "the release ends the gesture";
  ASSERT_TRUE(c.state._history.canUndo());
  c.state._history.undo();
  EXPECT_EQ(c.firstPoint(), before);
}

TEST(SelectLayerFrame, HandlesScaleTheBoxKeepingItsAspectAndNeverUnderTwenty) {
  struct Case {
    const char* name;
    bool uniform;
    HandleType grip;
    QPointF delta;
  };
  const std::vector<Case> cases = {
      {"bottom-right, uniform, wider", true, HandleType::bottomRight, {100, 10}},
      {"top-left, far past the other corner", false, HandleType::topLeft, {5000, 5000}},
      {"right edge pulled inside out", false, HandleType::middleRight, {-5000, 0}},
  };
  for (const Case& k : cases) {
    SelectCanvas c;
    c.line({100, 100}, {300, 160});
    const QRectF frame = c.selectLayer({90, 90, 220, 80});
    c.state._selectUniform = k.uniform;
    const QPointF grip = k.grip == HandleType::bottomRight ? frame.bottomRight()
                         : k.grip == HandleType::topLeft   ? frame.topLeft()
                                                           : QPointF(frame.right(), frame.center().y());
    c.mouseDrag(grip, grip + k.delta);
    ASSERT_TRUE(c.bounds()) << k.name;
    const QRectF box = *c.bounds();
    EXPECT_EQ(box, layerBoundsForDrag(frame, k.grip, k.delta, k.uniform)) << k.name;
    EXPECT_GE(box.width(), 20 - 1e-9) << k.name;
    EXPECT_GE(box.height(), 20 - 1e-9) << k.name;
    if (k.uniform) {
      EXPECT_NEAR(box.width() / box.height(), frame.width() / frame.height(), 1e-9) << k.name;
    }
  }
}

TEST(SelectLayerFrame, TheKnobTurnsTheLayerAtAFractionOfThePointersTurn) {
  SelectCanvas c;
  c.line({200, 300}, {400, 300});
  const QRectF frame = c.selectLayer({190, 290, 220, 20});
  const QPointF centre = frame.center();
  const QPointF knob(centre.x(), frame.top() - 40);
  const QPointF before = c.firstPoint();
  // A sixth of a turn of the pointer about the centre, clockwise on screen.
  const double r = centre.y() - knob.y();
  const double turn = std::numbers::pi / 3;
  const auto at = [&](double t) { return centre + QPointF(std::cos(t), std::sin(t)) * r; };
  c.down(1, knob, kMouse);
  for (int i = 1; i <= 10; ++i) c.move(1, at(-std::numbers::pi / 2 + turn * i / 10.0), kMouse);
  const double expected = snapRotationRadians(turn * 0.55);
  EXPECT_NEAR(c.a._layerSelectionAngle(), expected, 1e-9);
  // The canvas shows the angle in whole degrees beside the frame's centre.
  const DesignScreenCanvasArea area(c.state);
  const DesignCanvasPainterInputs shown = area.makePainter(area._viewportInputs()).inputs();
  ASSERT_TRUE(shown.liveTransformLayerIds) << "the turning layer is drawn from its strokes";
  EXPECT_EQ(*shown.liveTransformLayerIds, std::set<QString>{c.layer->id});
  EXPECT_EQ(shown.rotationHudLabel, QStringLiteral("33°"));
  EXPECT_EQ(shown.rotationHudScenePoint, c.bounds()->center());
  c.up(1, at(-std::numbers::pi / 2 + turn), kMouse);
  EXPECT_NEAR(distance(c.firstPoint(), centre), distance(before, centre), 1e-6) << "turned about the centre";
  const QPointF was = before - centre;
  const QPointF now = c.firstPoint() - centre;
  EXPECT_NEAR(
      std::remainder(std::atan2(now.y(), now.x()) - std::atan2(was.y(), was.x()), 2 * std::numbers::pi),
      expected, 1e-6);
  EXPECT_FALSE(area.makePainter(area._viewportInputs()).inputs().rotationHudLabel)
      << "the release hides the angle";
}

TEST(SelectLayerFrame, AScaleGripOnATurnedFrameFirstMakesItUprightAndTheContentFollowsTheDrag) {
  SelectCanvas c;
  c.line({200, 300}, {400, 300});
  const QRectF frame = c.selectLayer({190, 290, 220, 20});
  // The frame and its content turned a twelfth of a turn, as the knob leaves them.
  const double turn = std::numbers::pi / 6;
  DesignScreenObjectSelect(c.state)._applyLayerRotation(turn);
  c.a._layerSelectionAngle(turn);
  std::vector<QPointF> turned;
  for (const StrokePoint& p : c.layer->strokes[0]->points) turned.push_back(p.position());
  const QRectF upright = DesignScreenObjectSelect::_axisAlignedBoundsForRotatedRect(frame, turn);
  // The bottom-right grip where the turned frame shows it.
  const QPointF d = frame.bottomRight() - frame.center();
  const QPointF grip = frame.center() + QPointF(d.x() * std::cos(turn) - d.y() * std::sin(turn),
                                                d.x() * std::sin(turn) + d.y() * std::cos(turn));
  c.state._selectUniform = false;

  c.down(1, grip, kMouse);
  EXPECT_EQ(c.state._layerDragHandle, HandleType::bottomRight);
  EXPECT_EQ(c.bounds(), upright) << "the frame becomes the upright box around the turned one";
  EXPECT_EQ(c.a._layerSelectionAngle(), 0);
  EXPECT_EQ(c.state._layerGestureStartBounds, upright);
  EXPECT_EQ(c.layer->strokes[0]->points[0].position(), turned[0]) << "the content keeps its turn";

  const QPointF delta(60, 40);
  for (int i = 1; i <= 10; ++i) c.move(1, grip + delta * (i / 10.0), kMouse);
  c.up(1, grip + delta, kMouse);
  const QRectF box = layerBoundsForDrag(upright, HandleType::bottomRight, delta, false).value();
  EXPECT_EQ(c.bounds(), box);
  EXPECT_EQ(c.a._layerSelectionAngle(), 0);
  const double sx = box.width() / upright.width();
  const double sy = box.height() / upright.height();
  const StrokePoints& now = c.layer->strokes[0]->points;
  ASSERT_EQ(now.size(), turned.size());
  for (size_t i = 0; i < now.size(); ++i) {
    EXPECT_NEAR(now[i].position().x(), box.left() + (turned[i].x() - upright.left()) * sx, 1e-9) << i;
    EXPECT_NEAR(now[i].position().y(), box.top() + (turned[i].y() - upright.top()) * sy, 1e-9) << i;
  }
}

TEST(SelectLayerFrame, TheUprightBoxOfATurnedRectangle) {
  const QRectF r(0, 0, 40, 20);
  struct Case {
    const char* name;
    double angle;
    QRectF box;
  };
  const std::vector<Case> cases = {
      {"upright", 0, r},
      {"under a millionth counts as upright", 5e-7, r},
      {"a quarter turn swaps the sides about the centre", std::numbers::pi / 2, QRectF(10, -10, 20, 40)},
      {"a half turn", std::numbers::pi, r},
  };
  for (const Case& k : cases) {
    const QRectF got = DesignScreenObjectSelect::_axisAlignedBoundsForRotatedRect(r, k.angle);
    EXPECT_NEAR(got.left(), k.box.left(), 1e-9) << k.name;
    EXPECT_NEAR(got.top(), k.box.top(), 1e-9) << k.name;
    EXPECT_NEAR(got.width(), k.box.width(), 1e-9) << k.name;
    EXPECT_NEAR(got.height(), k.box.height(), 1e-9) << k.name;
  }
  const QRectF eighth = DesignScreenObjectSelect::_axisAlignedBoundsForRotatedRect(r, std::numbers::pi / 4);
  EXPECT_NEAR(eighth.width(), 60 / std::sqrt(2.0), 1e-9);
  EXPECT_EQ(eighth.center(), r.center());
}

TEST(SelectLayerFrame, APressBesideTheFrameMovesItOnlyBeyondSixAndATapThereLetsItGo) {
  SelectCanvas c;
  c.line({100, 100}, {300, 100});
  const QRectF frame = c.selectLayer({90, 90, 220, 20});
  const QPointF beside(600, 600);
  const QPointF before = c.firstPoint();
  c.down(1, beside, kMouse);
  c.move(1, beside + QPointF(5, 0), kMouse);
  EXPECT_EQ(c.firstPoint(), before);
  c.move(1, beside + QPointF(7, 0), kMouse);
  EXPECT_EQ(c.firstPoint(), before + QPointF(7, 0)) << "the move that crosses six already moves the box";
  c.up(1, beside + QPointF(7, 0), kMouse);
  EXPECT_EQ(c.bounds(), frame.translated(7, 0));
  c.tap(beside);
  EXPECT_FALSE(c.bounds()) << "a tap beside the frame over nothing clears it";
  EXPECT_EQ(c.firstPoint(), before + QPointF(7, 0));
}

TEST(SelectImage, ABodyPressDragsAtOnceAPressBesideOnlyBeyondSixAndCornersResize) {
  SelectCanvas c;
  const ImageElementPtr image = c.selectedImage({100, 100, 100, 100});
  c.down(1, {150, 150}, kMouse);
  c.move(1, {153, 150}, kMouse);
  c.up(1, {153, 150}, kMouse);
  EXPECT_EQ(image->position, QPointF(103, 100)) << "the body drags at once";
  EXPECT_TRUE(c.state._history.canUndo()) << "the move is a step";
  // 40 beside the left edge, beyond the grips' reach.
  c.down(1, {63, 150}, kMouse);
  c.move(1, {68, 150}, kMouse);
  EXPECT_EQ(image->position, QPointF(103, 100)) << "five units beside the image are still a tap";
  c.move(1, {70, 150}, kMouse);
  c.up(1, {70, 150}, kMouse);
  EXPECT_EQ(image->position, QPointF(110, 100));
  c.mouseDrag({210, 200}, {260, 250});
  EXPECT_EQ(image->position, QPointF(110, 100));
  EXPECT_EQ(image->size, QSizeF(150, 150));
  // A tap on the image keeps it; a tap beside it over nothing lets it go.
  c.tap({150, 150});
  EXPECT_EQ(c.a._selectedImageId(), image->id);
  c.tap({800, 800});
  EXPECT_FALSE(c.a._selectedImageId());
}

// A loop around (200, 100) that starts and ends at (100, 100).
std::vector<QPointF> loop() {
  std::vector<QPointF> out;
  for (int i = 0; i <= 36; ++i) {
    const double t = std::numbers::pi + 2 * std::numbers::pi * i / 36.0;
    out.emplace_back(200 + 100 * std::cos(t), 100 + 60 * std::sin(t));
  }
  return out;
}

TEST(SelectContour, ALoopBackToTheStartClosesItAndBecomesAZonePiece) {
  SelectCanvas c;
  c.a._tool(DrawTool::select);
  c.a._selectionWorkflow(SelectionWorkflowMode::drawContour);
  const std::vector<QPointF> path = loop();
  c.down(1, path.front(), kMouse);
  for (size_t i = 1; i < path.size(); ++i) c.move(1, path[i], kMouse);
  c.up(1, path.back(), kMouse);
  EXPECT_TRUE(c.state._contourClosed);
  EXPECT_EQ(c.state._contourPoints.front(), c.state._contourPoints.back());
  const ZonaScelta& zone = c.state._zonaDellaSelezione.zona();
  ASSERT_EQ(zone.pezzi().size(), 1u);
  EXPECT_EQ(zone.pezzi()[0].forma, FormaZona::contorno);
  EXPECT_TRUE(dentroIlContorno(c.state._contourPoints, {200, 100}));
  EXPECT_FALSE(dentroIlContorno(c.state._contourPoints, {400, 100}));
}

TEST(SelectContour, JittersAddNothingATapClearsItAndALiftFarFromTheStartLeavesItOpen) {
  SelectCanvas c;
  c.a._tool(DrawTool::select);
  c.a._selectionWorkflow(SelectionWorkflowMode::drawContour);
  c.down(1, {100, 100}, kMouse);
  c.move(1, {101, 100.9}, kMouse);
  EXPECT_EQ(c.state._contourPoints.size(), 1u) << "1.4 units or less add no point";
  c.move(1, {101, 101}, kMouse);
  EXPECT_EQ(c.state._contourPoints.size(), 2u) << "1.414 adds one";
  c.up(1, {101, 101}, kMouse);
  EXPECT_TRUE(c.state._contourPoints.empty()) << "a finger that never left the start is a tap";
  const std::vector<QPointF> path = loop();
  c.down(1, path.front(), kMouse);
  for (size_t i = 1; i < path.size() / 2; ++i) c.move(1, path[i], kMouse);
  c.up(1, path[path.size() / 2 - 1], kMouse);
  EXPECT_FALSE(c.state._contourClosed);
  EXPECT_FALSE(c.state._contourPoints.empty());
  EXPECT_FALSE(c.state._zonaDellaSelezione.haZona());
  EXPECT_DOUBLE_EQ(raggioZonaPartenzaContorno(2), 14);
  EXPECT_DOUBLE_EQ(raggioZonaPartenzaContorno(0.0005), 28);
  EXPECT_FALSE(dentroIlContorno({{0, 0}, {10, 10}}, {5, 5}));
}

TEST(SymmetryHandles, TheCentreAndTheKnobFollowThePointerAndDrawNothing) {
  SelectCanvas c;
  c.a._symmetryVertical(true);
  c.a._symmetryEditMode(true);
  const QPointF middle(500, 500);
  c.mouseDrag(middle, {600, 550});
  EXPECT_EQ(c.state._symmetryCenter, QPointF(600, 550));
  c.mouseDrag({600, 550}, {503, 501});
  EXPECT_EQ(c.state._symmetryCenter, middle) << "the centre snaps to the middle within 10";
  // The knob stands 84 along the first axis; a quarter turn of the pointer turns it.
  c.down(1, middle + QPointF(84, 0), kMouse);
  for (int i = 1; i <= 10; ++i) {
    const double t = std::numbers::pi / 2 * i / 10.0;
    c.move(1, middle + QPointF(std::cos(t), std::sin(t)) * 84, kMouse);
  }
  c.up(1, middle + QPointF(0, 84), kMouse);
  EXPECT_NEAR(c.a._symmetryAngle(), std::numbers::pi / 2, 1e-9);
  EXPECT_TRUE(c.layer->strokes.empty()) << "a handle drag draws no stroke";
  EXPECT_FALSE(c.state._symmetryDragHandle);
  EXPECT_FALSE(c.state._drawingPointerId);
}

TEST(PerspectiveGuides, AVanishingPointWithinTwentySixScreenPixelsFollowsOnePointerThatDrawsNothing) {
  SelectCanvas c;
  c.a._tool(DrawTool::pen);
  c.state._guideProspettiva.setValue(
      GuideProspettiva(ModoProspettiva::duePunti, {{300, 300}, {700, 300}}, false));
  // At zoom 2 the grab reaches 13 sheet units: 12 away grabs, 14 away draws instead.
  ViewMatrix view = identityViewMatrix();
  view[0] = view[5] = 2;
  view[12] = view[13] = -6400;
  c.state._viewport().transformController().setValue(view);
  const auto onScreen = [](QPointF sheet) { return sheet * 2; };
  c.down(1, onScreen({312, 300}), kMouse);
  EXPECT_FALSE(c.registered(1)) << "the held point's pointer stays out of the cluster";
  c.move(1, onScreen({350, 320}), kMouse);
  c.up(1, onScreen({350, 320}), kMouse);
  EXPECT_EQ(c.state._guideProspettiva.value()->punti(), (std::vector<QPointF>{{350, 320}, {700, 300}}));
  EXPECT_TRUE(c.layer->strokes.empty());
  EXPECT_FALSE(c.state._prospettivaPuntatore);
  c.drag(1, onScreen({686, 300}), onScreen({600, 200}), kMouse);
  EXPECT_EQ(c.state._guideProspettiva.value()->punti()[1], QPointF(700, 300));
  EXPECT_EQ(c.layer->strokes.size(), 1u) << "beyond the reach the pen draws";
  EXPECT_EQ(puntoSotto(GuideProspettiva(ModoProspettiva::duePunti, {{0, 0}, {20, 0}}, false), {10, 0}, 10), 1)
      << "a tie goes to the later point";
}

TEST(SelectPinch, TwoFingersInTheFrameScaleAndTurnTheLayerInOneStep) {
  SelectCanvas c;
  c.line({100, 100}, {300, 100});
  const QRectF frame = c.selectLayer({90, 90, 220, 20});
  const QPointF centre = frame.center();
  const QPointF before = c.firstPoint();
  c.down(1, centre - QPointF(30, 0));
  c.down(2, centre + QPointF(30, 0));
  // The fingers spread to twice their distance, then turn a sixth of a turn about the centre.
  c.move(2, centre + QPointF(90, 0));
  ASSERT_TRUE(c.bounds());
  EXPECT_NEAR(c.bounds()->width(), std::clamp(frame.width() * 2, 20.0, 4096.0), 1e-9);
  EXPECT_NEAR(c.bounds()->height(), std::clamp(frame.height() * 2, 20.0, 4096.0), 1e-9);
  const double t = std::numbers::pi / 3;
  const QPointF mid = centre + QPointF(30, 0);
  c.move(1, mid - QPointF(std::cos(t), std::sin(t)) * 60);
  c.move(2, mid + QPointF(std::cos(t), std::sin(t)) * 60);
  EXPECT_NEAR(c.a._layerSelectionAngle(), std::numbers::pi / 6, 1e-9) << "half the fingers' turn";
  c.up(2, mid + QPointF(std::cos(t), std::sin(t)) * 60);
  c.up(1, mid - QPointF(std::cos(t), std::sin(t)) * 60);
  EXPECT_FALSE(c.state._objectPinchActive);
  EXPECT_FALSE(c.state._twoFingerNavActive) << "a pinch is no navigation";
  EXPECT_NE(c.firstPoint(), before);
  ASSERT_TRUE(c.state._history.canUndo());
  c.state._history.undo();
  EXPECT_EQ(c.firstPoint(), before) << "the whole pinch is one step";
}

TEST(SelectPinch, ASecondFingerDuringAScaleDragCommitsItAndTheFrameGoesRoundTheContent) {
  SelectCanvas c;
  c.line({100, 100}, {300, 100});
  const QRectF frame = c.selectLayer({90, 90, 220, 20});
  c.state._selectUniform = false;
  const QPointF before = c.firstPoint();
  c.down(1, frame.bottomRight());
  c.move(1, frame.bottomRight() + QPointF(40, 60));
  ASSERT_EQ(c.state._layerDragHandle, HandleType::bottomRight);
  ASSERT_TRUE(c.state._objectGestureActive);
  const QRectF dragged = c.bounds().value();
  c.down(2, {700, 700});
  c.move(2, {720, 700});
  EXPECT_TRUE(c.state._twoFingerNavActive);
  EXPECT_FALSE(c.state._layerDragHandle);
  EXPECT_FALSE(c.state._objectGestureActive) << "the drag was committed";
  EXPECT_EQ(c.bounds(), DesignScreenObjectSelect(c.state)._computeSelectionBounds());
  EXPECT_NE(c.bounds(), dragged);
  ASSERT_TRUE(c.state._history.canUndo());
  c.state._history.undo();
  EXPECT_EQ(c.firstPoint(), before) << "the cut drag is one step";
}

TEST(SelectPinch, AnImageKeepsItsShortSideAtTwentyAndFingersUnderTwelveApartNavigate) {
  SelectCanvas c;
  const ImageElementPtr image = c.selectedImage({100, 100, 100, 50});
  c.down(1, {130, 125});
  c.down(2, {170, 125});
  c.move(1, {149.9, 125});
  c.move(2, {150.1, 125});
  EXPECT_EQ(image->size, QSizeF(40, 20)) << "the lowest scale is 20 / 50";
  c.up(2, {150.1, 125});
  c.up(1, {149.9, 125});
  EXPECT_TRUE(c.state._history.canUndo());
  c.down(1, {145, 125});
  c.down(2, {155, 125});
  EXPECT_FALSE(c.state._objectPinchActive);
  EXPECT_TRUE(c.state._twoFingerNavActive);
}

TEST(SelectImageWarp, InDistortModeACornerDragBakesTheImageThroughItsQuadAsOneStep) {
  SelectCanvas c;
  const ImageElementPtr image = c.selectedImage({100, 100, 100, 100});
  QImage pixels(100, 100, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::red);
  image->image = pixels;
  image->rotation = 0.3;
  DesignScreenObjectSelect(c.state)._setMeshDeformEnabled(true);
  EXPECT_FALSE(c.state._selectUniform);
  const ImageWarpQuad start = DesignScreenObjectSelect::_warpQuadForImage(*image);

  // Half a unit of travel bakes nothing and drops the quad.
  c.mouseDrag(start.bottomRight(), start.bottomRight() + QPointF(0.3, 0));
  EXPECT_FALSE(c.state._imageWarpQuad);
  EXPECT_FALSE(c.state._history.canUndo());
  EXPECT_EQ(image->size, QSizeF(100, 100));

  const QPointF to = start.bottomRight() + QPointF(60, 30);
  c.down(1, start.bottomRight(), kMouse);
  c.move(1, to, kMouse);
  ASSERT_TRUE(c.state._imageWarpQuad) << "the drag shapes the quad from the turned corners";
  const ImageWarpQuad pulled = start.withCornerMoved(HandleType::bottomRight, to);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(c.state._imageWarpQuad->corners()[i].x(), pulled.corners()[i].x(), 1e-9) << i;
    EXPECT_NEAR(c.state._imageWarpQuad->corners()[i].y(), pulled.corners()[i].y(), 1e-9) << i;
  }
  EXPECT_EQ(image->size, QSizeF(100, 100)) << "until the release only the quad changes";
  c.up(1, to, kMouse);
  const QRectF baked = pulled.bounds();
  EXPECT_FALSE(c.state._imageWarpQuad);
  EXPECT_NEAR(image->rect().right(), baked.right(), 1e-9);
  EXPECT_NEAR(image->rect().bottom(), baked.bottom(), 1e-9);
  EXPECT_NEAR(image->rect().left(), baked.left(), 1e-9);
  EXPECT_EQ(image->rotation, 0) << "the turn now lives in the pixels";
  EXPECT_EQ(image->image->pixelColor(image->image->width() / 2, image->image->height() / 2), QColor(Qt::red));
  ASSERT_TRUE(c.state._history.canUndo());
  c.state._history.undo();
  EXPECT_EQ(image->rect(), QRectF(100, 100, 100, 100));
  EXPECT_EQ(image->rotation, 0.3);
  EXPECT_EQ(image->image->size(), QSize(100, 100));
  c.state._history.redo();
  EXPECT_NEAR(image->rect().right(), baked.right(), 1e-9);

  DesignScreenObjectSelect(c.state)._setMeshDeformEnabled(false);
  EXPECT_TRUE(c.state._selectUniform);
}

TEST(SelectDistortion, TheMapIsBilinearOverTheStartBoxAndAZeroSideCountsAsOne) {
  DistorsioneSelezione d;
  d.rettangolo = QRectF(10, 20, 100, 50);
  const ImageWarpQuad same = ImageWarpQuad::fromRect(d.rettangolo);
  for (const QPointF p : {QPointF(10, 20), QPointF(60, 45), QPointF(-30, 200)})
    EXPECT_EQ(d.mappa(p, same), p) << "the start box onto itself leaves every point";
  const ImageWarpQuad pulled = same.withCornerMoved(HandleType::bottomRight, QPointF(150, 70));
  EXPECT_EQ(d.mappa({110, 70}, pulled), QPointF(150, 70));
  EXPECT_EQ(d.mappa({60, 45}, pulled), QPointF(70, 45)) << "the centre moves by a quarter of the pull";
  EXPECT_EQ(d.mappa({10, 70}, pulled), QPointF(10, 70));
  d.rettangolo = QRectF(10, 20, 0, 0);
  const QPointF mapped = d.mappa({11, 21}, ImageWarpQuad::fromRect(QRectF(10, 20, 1, 1)));
  EXPECT_EQ(mapped, QPointF(11, 21));
}

TEST(SelectDistortion, ACornerPulledInDistortModeBendsTheSelectionAsOneStep) {
  SelectCanvas c;
  c.line({100, 100}, {200, 100});
  c.line({600, 600}, {700, 600});
  auto text = std::make_shared<TextElement>();
  text->position = {120, 120};
  text->text = QStringLiteral("Rosa");
  text->fontSize = 20;
  c.layer->texts.push_back(text);
  c.mouseDrag({-50, 40}, {300, 200});
  ASSERT_TRUE(c.state._selezioneRett);
  DesignScreenObjectSelect(c.state)._setMeshDeformEnabled(true);
  const QRectF frame = *c.bounds();
  const std::vector<StrokePoint> before(c.layer->strokes[0]->points.begin(),
                                        c.layer->strokes[0]->points.end());
  const QPointF textAt = text->position;
  const QPointF other = c.firstPoint(1);

  c.down(1, frame.bottomRight(), kMouse);
  for (int i = 1; i <= 4; ++i) c.move(1, frame.bottomRight() + QPointF(10 * i, 0), kMouse);
  ASSERT_TRUE(c.state._distorsioneSelezione);
  c.up(1, frame.bottomRight() + QPointF(40, 0), kMouse);
  EXPECT_FALSE(c.state._distorsioneSelezione || c.state._quadDistorsione);
  const auto pulled = [&](QPointF p) {
    const double u = (p.x() - frame.left()) / frame.width();
    const double v = (p.y() - frame.top()) / frame.height();
    return p + QPointF(40 * u * v, 0);
  };
  const auto& now = c.layer->strokes[0]->points;
  ASSERT_EQ(now.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_NEAR(now[i].position().x(), pulled(before[i].position()).x(), 1e-9) << i;
    EXPECT_NEAR(now[i].position().y(), before[i].position().y(), 1e-9) << i;
  }
  EXPECT_EQ(c.firstPoint(1), other) << "what the marquee did not take stays";
  EXPECT_GT(text->position.x(), textAt.x()) << "the text goes with the map";
  EXPECT_NEAR(text->position.y(), textAt.y(), 1e-9);
  ASSERT_TRUE(c.state._history.canUndo());
  c.state._history.undo();
  EXPECT_EQ(c.firstPoint(), before[0].position());
  EXPECT_EQ(c.layer->strokes[0]->points.back().position(), before.back().position());
  EXPECT_EQ(c.layer->texts[0]->position, textAt);
  c.state._history.redo();
  EXPECT_NEAR(c.layer->strokes[0]->points.back().position().x(), pulled(before.back().position()).x(), 1e-9)
      << "the distortion was one step";
}

TEST(SelectDeformationGrid, AToolThatDropsTheSelectionDropsTheGridAndLeavesTheImage) {
  SelectCanvas c;
  const ImageElementPtr image = c.selectedImage({100, 100, 100, 100});
  const auto live = [&] { return c.state._imageWarpGrigliaNotifier.value() != nullptr; };
  const auto bend = [&] {
    c.state._imageWarpGrigliaNotifier.setValue(std::make_shared<const GrigliaDeformazione>(
        GrigliaDeformazione::dalRettangolo({100, 100, 100, 100}).conPuntoSpostato(0, {90, 90})));
  };
  bend();
  DesignScreenToolbarCommands toolbar(c.state);
  toolbar._selectCraftTool(QStringLiteral("undo"));
  toolbar._selectCraftTool(QStringLiteral("lasso"));
  EXPECT_TRUE(live()) << "undo and a selecting tool keep it";
  toolbar._selectCraftTool(QStringLiteral("brush"));
  EXPECT_FALSE(live());
  EXPECT_EQ(image->position, QPointF(100, 100));
  EXPECT_EQ(image->size, QSizeF(100, 100));
  bend();
  DesignScreenMetalPointer(c.state)._applyDrawTool(DrawTool::select);
  EXPECT_TRUE(live());
  DesignScreenMetalPointer(c.state)._applyDrawTool(DrawTool::eraser);
  EXPECT_FALSE(live());
}

TEST(SelectDeformationGrid, ATouchDragsTheNearestPointAndTheGridIsHeldByOnePointer) {
  SelectCanvas c;
  c.selectedImage({100, 100, 100, 100});
  const GrigliaDeformazione even = GrigliaDeformazione::dalRettangolo({100, 100, 100, 100});
  c.state._imageWarpGrigliaNotifier.setValue(std::make_shared<const GrigliaDeformazione>(even));
  const auto grid = [&] { return *c.state._imageWarpGrigliaNotifier.value(); };

  c.down(1, {128, 121}, kMouse);
  EXPECT_EQ(c.state._grigliaIndice, even.puntoVicino({125, 125}, 1)) << "the nearest point is grabbed";
  c.down(2, {180, 180});
  EXPECT_EQ(c.state._grigliaPuntatore, 1) << "a second pointer does not take the grid";
  c.up(2, {180, 180});
  c.move(1, {140, 130}, kMouse);
  EXPECT_EQ(grid().conPuntoSpostato(*c.state._grigliaIndice, {140, 130}).punti(), grid().punti());
  EXPECT_NE(grid().punti(), even.punti());
  c.up(1, {140, 130}, kMouse);
  EXPECT_FALSE(c.state._grigliaPuntatore || c.state._grigliaIndice);

  // Away from every point the touch is still the grid's, and its moves change nothing.
  const GrigliaDeformazione bent = grid();
  c.down(1, {300, 300}, kMouse);
  EXPECT_EQ(c.state._grigliaPuntatore, 1);
  EXPECT_FALSE(c.state._grigliaIndice);
  c.move(1, {320, 320}, kMouse);
  EXPECT_EQ(grid().punti(), bent.punti());
  EXPECT_FALSE(c.state._marqueePointer) << "the select tool never saw the press";
  // A cancelled touch lets the grid go, so the next touch can take it.
  CanvasPointerCoreHelpers(c.state)._onPointerCancel(c.event(1, {320, 320}, kMouse));
  EXPECT_FALSE(c.state._grigliaPuntatore);

  // Sculpting with no strength leaves the grid as it is.
  c.state._gestoModella = GestoModella::gonfia;
  c.state._grigliaDiPartenza = std::make_shared<const GrigliaDeformazione>(bent);
  c.state._modellingStrength = 0;
  c.down(1, {150, 150}, kMouse);
  c.move(1, {160, 150}, kMouse);
  EXPECT_EQ(grid().punti(), bent.punti());
  ASSERT_TRUE(c.state._modellingBrushCircle.value());
  EXPECT_EQ(c.state._modellingBrushCircle.value()->center, QPointF(160, 150));
  c.up(1, {160, 150}, kMouse);
  EXPECT_FALSE(c.state._modellingBrushCircle.value());
}

}  // namespace
}  // namespace orv::ui

#include "orv_design_core/src/canvas/canvas_render_chrome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv {
namespace {

const QSizeF kChromeSheet(72, 72);

std::vector<CanvasOp> commandsOf(const std::function<void(Canvas&)>& draw) {
  RecordingCanvas canvas;
  draw(canvas);
  return canvas.commands();
}

std::vector<CanvasOp> only(const std::vector<CanvasOp>& all, CanvasOp::Kind kind) {
  std::vector<CanvasOp> out;
  for (const CanvasOp& c : all) {
    if (c.kind == kind) out.push_back(c);
  }
  return out;
}

QStringList describe(const std::vector<CanvasOp>& commands) {
  QStringList out;
  for (const CanvasOp& c : commands) out << c.describe();
  return out;
}

DesignCanvasPainter painterWith(const DesignCanvasPainterInputs& in, std::vector<DesignLayerPtr> layers = {},
                                double pxPerCm = 37.8) {
  return DesignCanvasPainter(0, 0xFFFFFFFF, std::move(layers), pxPerCm, in);
}

TEST(CanvasRenderChrome, LightGridEvery36Units) {
  const DesignCanvasPainter painter = painterWith({});
  const auto lines =
      only(commandsOf([&](Canvas& c) { CanvasRenderChrome(painter)._drawLightGrid(c, kChromeSheet); }),
           CanvasOp::Kind::drawLine);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2].p0, QPointF(72, 0));
  EXPECT_EQ(lines[2].p1, QPointF(72, 72));
  EXPECT_EQ(lines[0].paint.color, 0x14FFFFFFu);
  EXPECT_EQ(lines[0].paint.strokeWidth, 0.35);
  DesignCanvasPainterInputs light;
  light.isLightBackground = true;
  const DesignCanvasPainter onLight = painterWith(light);
  const auto lightLines =
      only(commandsOf([&](Canvas& c) { CanvasRenderChrome(onLight)._drawLightGrid(c, kChromeSheet); }),
           CanvasOp::Kind::drawLine);
  EXPECT_EQ(lightLines[0].paint.color, 0x26000000u);
  EXPECT_EQ(lightLines[0].paint.strokeWidth, 0.4);
}

TEST(CanvasRenderChrome, SymmetryGuidesMirrorsOrSpokes) {
  DesignCanvasPainterInputs in;
  in.symmetryVertical = in.symmetryHorizontal = true;
  in.symmetryAxes = 1;
  in.symmetryAngle = 0.3;
  auto guides = [&](const DesignCanvasPainterInputs& inputs) {
    const DesignCanvasPainter painter = painterWith(inputs);
    return commandsOf([&](Canvas& c) { CanvasRenderChrome(painter)._drawSymmetryGuides(c, kChromeSheet); });
  };
  const auto cross = guides(in);
  const auto crossLines = only(cross, CanvasOp::Kind::drawLine);
  ASSERT_EQ(crossLines.size(), 2u);
  // Both lines cross at the middle of the canvas, the horizontal one turned by the angle.
  EXPECT_NEAR((crossLines[1].p0 + crossLines[1].p1).x() / 2, 36, 1e-9);
  EXPECT_NEAR(
      std::atan2(crossLines[1].p1.y() - crossLines[1].p0.y(), crossLines[1].p1.x() - crossLines[1].p0.x()),
      0.3, 1e-9);
  EXPECT_EQ(only(cross, CanvasOp::Kind::clipRect).size(), 1u);
  in.symmetryAxes = 6;
  const auto spokes = only(guides(in), CanvasOp::Kind::drawLine);
  ASSERT_EQ(spokes.size(), 6u);
  auto angleOf = [](const CanvasOp& l) { return std::atan2(l.p1.y() - l.p0.y(), l.p1.x() - l.p0.x()); };
  EXPECT_NEAR(angleOf(spokes[1]) - angleOf(spokes[0]), std::numbers::pi / 6, 1e-9);
}

TEST(CanvasRenderChrome, SymmetryHandlesKeepTheirScreenSize) {
  DesignCanvasPainterInputs in;
  in.symmetryVertical = true;
  in.symmetryEditMode = true;
  in.symmetryViewScale = 4;
  in.symmetryCenter = QPointF(10, 10);
  const DesignCanvasPainter painter = painterWith(in);
  const auto all =
      commandsOf([&](Canvas& c) { CanvasRenderChrome(painter)._drawSymmetryGuides(c, kChromeSheet); });
  EXPECT_EQ(only(all, CanvasOp::Kind::drawLine)[0].paint.strokeWidth, 0.25);
  EXPECT_EQ(only(all, CanvasOp::Kind::drawPath).size(), 36u);  // the dotted ring
  const auto discs = only(all, CanvasOp::Kind::drawCircle);
  ASSERT_EQ(discs.size(), 3u);
  EXPECT_EQ(discs[0].p0, QPointF(10, 10));
  EXPECT_EQ(discs[0].radius, 2.5);
  EXPECT_NEAR(discs[1].p0.x(), 10 + 21, 1e-9);
  EXPECT_EQ(discs[1].radius, 9.0 / 4);
}

TEST(CanvasRenderChrome, ImageHandlesAtAViewScale) {
  auto image = std::make_shared<ImageElement>();
  image->position = QPointF(10, 20);
  image->size = QSizeF(40, 30);
  for (double scale : {2.0, 0.0}) {
    DesignCanvasPainterInputs in;
    in.symmetryViewScale = scale;
    const DesignCanvasPainter painter = painterWith(in);
    const auto circles =
        only(commandsOf([&](Canvas& c) { CanvasRenderChrome(painter)._drawSelectionHandles(c, *image); }),
             CanvasOp::Kind::drawCircle);
    ASSERT_EQ(circles.size(), 18u);  // four corners, four edges, the knob: disc and ring each
    const double s = scale > 0 ? scale : 1;
    EXPECT_EQ(circles[0].radius, 11 / s) << scale;
    EXPECT_EQ(circles[8].radius, 8 / s) << scale;
    EXPECT_EQ(circles[16].radius, 13 / s) << scale;
    EXPECT_EQ(circles[16].p0, QPointF(30, 20 - 40 / s)) << scale;
  }
}

TEST(CanvasRenderChrome, RotatedHandlesTurnAboutTheImageCentreButTheLabelDoesNot) {
  auto image = std::make_shared<ImageElement>();
  image->size = QSizeF(378, 189);
  image->rotation = std::numbers::pi / 6;
  auto layer = std::make_shared<DesignLayer>();
  layer->images = {image};
  DesignCanvasPainterInputs in;
  in.selectedImageId = image->id;
  in.chromeOverlayOnly = true;
  const DesignCanvasPainter painter = painterWith(in, {layer});
  RecordingCanvas canvas;
  painter.paint(canvas, kChromeSheet);
  EXPECT_EQ(only(canvas.commands(), CanvasOp::Kind::concat).size(), 3u);  // to the centre, turn, back
  EXPECT_EQ(CanvasRenderChrome::cmLabelText(image->size, 37.8), QStringLiteral("10.0 × 5.0 cm"));
  // The label box lies below the unrotated bottom-left corner, drawn after the restore.
  const auto all = canvas.commands();
  int lastRestore = -1, box = -1;
  for (int i = 0; i < static_cast<int>(all.size()); ++i) {
    if (all[i].kind == CanvasOp::Kind::restore) lastRestore = i;
    if (all[i].kind == CanvasOp::Kind::drawPath && box < 0 && lastRestore >= 0) box = i;
  }
  ASSERT_GE(box, 0);
  EXPECT_NEAR(all[box].path.boundingRect().top(), 189 + 14, 1e-6);
  EXPECT_NEAR(all[box].path.boundingRect().left(), 0, 1e-6);
}

TEST(CanvasRenderChrome, NoLabelWithoutCentimetres) {
  const DesignCanvasPainter painter = painterWith({}, {}, 0.0000001);
  EXPECT_TRUE(commandsOf([&](Canvas& c) {
                CanvasRenderChrome(painter)._drawCmLabelForRect(c, QRectF(0, 0, 5, 5), QSizeF(5, 5));
              }).empty());
}

TEST(CanvasRenderChrome, MarqueeDashesAlternateAndSkipShortSides) {
  const auto dashes = marqueeDashes(QPointF(0, 0), QPointF(15, 0));
  ASSERT_EQ(dashes.size(), 3u);
  EXPECT_TRUE(dashes[0].dark);
  EXPECT_FALSE(dashes[1].dark);
  EXPECT_EQ(dashes[1].from, QPointF(7, 0));
  EXPECT_EQ(dashes[2].to, QPointF(15, 0));  // cut at the side's end
  EXPECT_TRUE(marqueeDashes(QPointF(0, 0), QPointF(0.4, 0)).empty());

  auto marquee = [](QRectF r) {
    DesignCanvasPainterInputs in;
    in.selectionMarquee = r;
    in.chromeOverlayOnly = true;
    const DesignCanvasPainter painter = painterWith(in);
    RecordingCanvas canvas;
    painter.paint(canvas, kChromeSheet);
    return only(canvas.commands(), CanvasOp::Kind::drawLine).size();
  };
  EXPECT_EQ(marquee(QRectF(0, 0, 1, 10)), 0u);
  EXPECT_GT(marquee(QRectF(0, 0, 1.5, 10)), 0u);
}

TEST(CanvasRenderChrome, ContourAntsCarryThePatternAcrossSegments) {
  const auto ants = contourAnts({{0, 0}, {5, 0}, {5, 0}, {5, 10}}, 0);
  // 5 of the first dark dash, the zero-length segment skipped, 2 more dark, 4 light, 4 dark.
  ASSERT_EQ(ants.size(), 4u);
  EXPECT_TRUE(ants[0].dark);
  EXPECT_EQ(ants[1].from, QPointF(5, 0));
  EXPECT_EQ(ants[1].to, QPointF(5, 2));
  EXPECT_TRUE(ants[1].dark);
  EXPECT_FALSE(ants[2].dark);
  EXPECT_EQ(ants[3].to, QPointF(5, 10));
  // An offset of 8 starts one unit into the light dash.
  const auto shifted = contourAnts({{0, 0}, {10, 0}}, 8);
  EXPECT_FALSE(shifted[0].dark);
  EXPECT_EQ(shifted[0].to, QPointF(3, 0));
}

TEST(CanvasRenderChrome, AClosedContourDimsTheOutsideAndMovesItsAnts) {
  auto contour = [](std::vector<QPointF> points, double phase) {
    DesignCanvasPainterInputs in;
    in.selectionContourPreview = points;
    in.contourBlinkPhase = phase;
    in.chromeOverlayOnly = true;
    const DesignCanvasPainter painter = painterWith(in);
    RecordingCanvas canvas;
    painter.paint(canvas, kChromeSheet);
    return canvas.commands();
  };
  const std::vector<QPointF> open{{0, 0}, {30, 0}, {30, 30}};
  const auto openCommands = contour(open, 0.3);
  EXPECT_TRUE(only(openCommands, CanvasOp::Kind::saveLayer).empty());
  EXPECT_EQ(describe(only(openCommands, CanvasOp::Kind::drawLine)),
            describe(only(contour(open, 0.7), CanvasOp::Kind::drawLine)));
  const std::vector<QPointF> closed{{0, 0}, {30, 0}, {30, 30}, {0, 0}};
  const auto closedCommands = contour(closed, 0.3);
  EXPECT_EQ(only(closedCommands, CanvasOp::Kind::saveLayer).size(), 1u);
  EXPECT_EQ(only(closedCommands, CanvasOp::Kind::drawColor)[0].color, 0x55000000u);
  EXPECT_NE(only(closedCommands, CanvasOp::Kind::drawLine)[0].p1,
            only(contour(closed, 0.0), CanvasOp::Kind::drawLine)[0].p1);
  // The closing hint: the last point within 28 of the first.
  const auto hints = only(closedCommands, CanvasOp::Kind::drawCircle);
  EXPECT_EQ(hints.back().radius, 9);
}

TEST(CanvasRenderChrome, QuickShapePreviewAndEraserCursor) {
  QuickShapeGeometry shape;
  shape.controlPoints = {QPointF(5, 5), QPointF(20, 20)};
  DesignCanvasPainterInputs in;
  in.quickShapePreviewPoints = std::vector<QPointF>{QPointF(5, 5)};
  const DesignCanvasPainter painter = painterWith(in);
  const auto one =
      commandsOf([&](Canvas& c) { CanvasRenderChrome(painter)._drawQuickShapePreview(c, shape); });
  EXPECT_TRUE(only(one, CanvasOp::Kind::drawPath).empty());
  EXPECT_EQ(only(one, CanvasOp::Kind::drawCircle).size(), 4u);
  in.quickShapePreviewPoints.reset();
  const DesignCanvasPainter sampled = painterWith(in);
  EXPECT_EQ(only(commandsOf([&](Canvas& c) { CanvasRenderChrome(sampled)._drawQuickShapePreview(c, shape); }),
                 CanvasOp::Kind::drawPath)
                .size(),
            1u);

  auto eraser = std::make_shared<DrawStroke>();
  eraser->isEraser = true;
  eraser->width = 500;
  DesignCanvasPainterInputs erasing;
  erasing.activeStroke = eraser;
  erasing.chromeOverlayOnly = true;
  auto cursor = [&] {
    RecordingCanvas canvas;
    painterWith(erasing).paint(canvas, kChromeSheet);
    return only(canvas.commands(), CanvasOp::Kind::drawCircle);
  };
  EXPECT_TRUE(cursor().empty());
  eraser->points.emplace_back(QPointF(9, 9));
  const auto rings = cursor();
  ASSERT_EQ(rings.size(), 2u);
  EXPECT_EQ(rings[0].radius, 240);
}

}  // namespace
}  // namespace orv

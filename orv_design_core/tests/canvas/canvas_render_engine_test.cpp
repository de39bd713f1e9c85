#include "orv_design_core/src/canvas/canvas_render_engine.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "orv_design_core/src/canvas/geometry/secchiello_tratto.h"
#include "orv_design_core/src/surface/canvas_picture.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "orv_design_core/tests/canvas/canvas_test_support.h"

namespace orv {
namespace {

const QSizeF kEngineSheet(40, 40);

DrawStrokePtr fill(quint32 colour, QRectF r = QRectF(0, 0, 40, 40)) {
  auto s = std::make_shared<DrawStroke>();
  s->brushId = QStringLiteral("stamp.secchiello");
  s->color = colour;
  s->points =
      puntiDelSecchiello({{r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}}, std::nullopt);
  return s;
}

QStringList paintLog(const DesignCanvasPainter& painter) {
  RecordingCanvas canvas;
  painter.paint(canvas, kEngineSheet);
  EXPECT_EQ(canvas.saveCount(), 1);
  return canvas.log();
}

// The first bounded save-layer whose paint reads `paint`, whatever its bounds.
int boundedLayer(const QStringList& log, const QString& paint) {
  for (int i = 0; i < log.size(); ++i) {
    if (log[i].startsWith(QStringLiteral("saveLayer (")) && log[i].endsWith(QStringLiteral(") ") + paint))
      return i;
  }
  return -1;
}

int countOf(const QStringList& log, const QString& prefix) {
  return static_cast<int>(
      std::count_if(log.begin(), log.end(), [&](const QString& l) { return l.startsWith(prefix); }));
}

TEST(DesignCanvasPainterPass, PenFillPenFillIsDrawnInEngineOrder) {
  const auto pen1 = pen({1, 1}, {9, 9}, 0xFF000001), pen2 = pen({2, 2}, {8, 8}, 0xFF000002);
  const auto fillA = fill(0xFFAA0000), fillB = fill(0xFFBB0000);
  const DesignCanvasPainter painter(0, 0xFFFFFFFF, {layerWith({pen1, fillA, pen2, fillB})}, 37.8);
  QStringList draws;
  for (const QString& line : paintLog(painter)) {
    if (line.startsWith(QStringLiteral("drawPath")) || line.startsWith(QStringLiteral("drawLine")))
      draws << line;
  }
  ASSERT_EQ(draws.size(), 4);
  EXPECT_TRUE(draws[0].contains(QStringLiteral("#FFBB0000")));
  EXPECT_TRUE(draws[1].contains(QStringLiteral("#FFAA0000")));
  EXPECT_TRUE(draws[2].startsWith(QStringLiteral("drawLine (1,1)")));
  EXPECT_TRUE(draws[3].startsWith(QStringLiteral("drawLine (2,2)")));
}

TEST(DesignCanvasPainterPass, GroupsOpenOneLayerPerRunOfTheirKey) {
  auto member = [](const char* group, double opacity, bool visible = true) {
    auto l = layerWith({pen({1, 1}, {5, 5})});
    l->groupId = QString::fromLatin1(group);
    l->opacitaGruppo = opacity;
    l->visible = visible;
    return l;
  };
  const QString groupLayer = QStringLiteral("saveLayer unbounded #80FFFFFF");
  EXPECT_EQ(countOf(paintLog(DesignCanvasPainter(
                        0, 0, {member("g", 0.5), member("g", 0.5, false), member("g", 0.5)}, 1)),
                    groupLayer),
            1);
  // Another group between them: g, h and g again each open their own.
  EXPECT_EQ(
      countOf(paintLog(DesignCanvasPainter(0, 0, {member("g", 0.5), member("h", 0.5), member("g", 0.5)}, 1)),
              groupLayer),
      3);
  EXPECT_EQ(
      countOf(paintLog(DesignCanvasPainter(0, 0, {member("g", 0.5), member("", 1), member("g", 0.5)}, 1)),
              groupLayer),
      2);
  EXPECT_EQ(countOf(paintLog(DesignCanvasPainter(0, 0, {member("g", 0.9999)}, 1)),
                    QStringLiteral("saveLayer unbounded")),
            0);
  auto multiplied = member("g", 1.0);
  multiplied->fusioneGruppo = ImageBlendMode::multiply;
  EXPECT_EQ(countOf(paintLog(DesignCanvasPainter(0, 0, {multiplied}, 1)),
                    QStringLiteral("saveLayer unbounded #FFFFFFFF multiply")),
            1);
}

TEST(DesignCanvasPainterPass, BlendedLayersAreIsolatedUnlessAnImageBlendsOnItsOwn) {
  auto layer = layerWith({pen({1, 1}, {5, 5})});
  layer->blendMode = ImageBlendMode::multiply;
  layer->opacity = 0.5;
  const QStringList isolated = paintLog(DesignCanvasPainter(0, 0, {layer}, 1));
  EXPECT_EQ(countOf(isolated, QStringLiteral("saveLayer unbounded #80FFFFFF multiply")), 1);
  // Inside the isolated layer the layer's own layer takes opacity 1 and normal blend.
  EXPECT_GE(boundedLayer(isolated, QStringLiteral("#FFFFFFFF")), 0);
  auto image = std::make_shared<ImageElement>();
  image->size = QSizeF(4, 4);
  QImage pixels(1, 1, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(0xFFFFFFFF);
  image->image = pixels;
  image->blendMode = ImageBlendMode::screen;
  layer->images = {image};
  EXPECT_EQ(countOf(paintLog(DesignCanvasPainter(0, 0, {layer}, 1)), QStringLiteral("saveLayer unbounded")),
            0);
}

TEST(DesignCanvasPainterPass, ClippingMasksNeedALayerBelow) {
  auto base = layerWith({pen({1, 1}, {5, 5})});
  base->visible = false;  // masks even when hidden
  auto clipped = layerWith({pen({2, 2}, {6, 6})});
  clipped->clippingMask = true;
  EXPECT_EQ(
      boundedLayer(paintLog(DesignCanvasPainter(0, 0, {clipped}, 1)), QStringLiteral("#FF000000 dstIn")), -1);
  const QStringList log = paintLog(DesignCanvasPainter(1, 0, {base, clipped}, 1));
  const int mask = boundedLayer(log, QStringLiteral("#FF000000 dstIn"));
  ASSERT_GE(mask, 0);
  EXPECT_TRUE(log[mask + 1].startsWith(QStringLiteral("drawLine (1,1)")));
}

TEST(DesignCanvasPainterPass, AlphaLockedLiveInkLandsOnExistingPixels) {
  auto layer = layerWith({pen({1, 1}, {5, 5})});
  layer->alphaLock = true;
  DesignCanvasPainterInputs inputs;
  inputs.activeStroke = pen({0, 0}, {30, 30}, 0xFF00FF00);
  const QStringList log = paintLog(DesignCanvasPainter(0, 0, {layer}, 1, inputs));
  const int atop = static_cast<int>(log.indexOf(QStringLiteral("saveLayer (0,0 40x40) #FF000000 srcATop")));
  ASSERT_GE(atop, 0);
  EXPECT_TRUE(log[atop + 1].contains(QStringLiteral("#FF00FF00")));
}

// A stroke drawn with the layer's alpha lock stays on the layer's ink beneath it once it is
// committed, as it did while live: whether the layer is still locked, drawn flat or from a
// bitmap that holds the ink beneath it.
TEST(DesignCanvasPainterPass, ACommittedStrokeInsideTheLinePaintsOnlyOverTheLayersInk) {
  for (const bool locked : {true, false}) {
    for (const bool flat : {true, false}) {
      for (const bool cached : {false, true}) {
        auto base = pen({0, 20}, {40, 20}, 0xFF0000FF);
        base->width = 6;
        auto inside = pen({20, 0}, {20, 40}, 0xFF00FF00);
        inside->width = 4;
        inside->dentroLaLinea = true;
        auto layer = layerWith({base, inside});
        layer->alphaLock = locked;
        DesignCanvasPainterInputs inputs;
        inputs.skipBackgroundFill = true;
        inputs.flatStampLayerPaint = flat;
        if (cached) {
          // A bitmap of the base stroke alone, with a cursor before the stroke inside the line.
          QImage bitmap(40, 40, QImage::Format_ARGB32_Premultiplied);
          bitmap.fill(Qt::transparent);
          {
            QPainterCanvas c(bitmap);
            DesignCanvasPainterInputs bake;
            bake.skipBackgroundFill = true;
            DesignCanvasPainter(-1, 0, {layerWith({base})}, 1, bake).paint(c, kEngineSheet);
          }
          inputs.layerRasterCache =
              std::make_shared<std::map<QString, QImage>>(std::map<QString, QImage>{{layer->id, bitmap}});
          inputs.layerRasterBakeCursor = std::make_shared<std::map<QString, LayerRasterBakeCursor>>(
              std::map<QString, LayerRasterBakeCursor>{{layer->id, {0, 1, 0}}});
        }
        QImage out(40, 40, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        {
          QPainterCanvas c(out);
          DesignCanvasPainter(-1, 0, {layer}, 1, inputs).paint(c, kEngineSheet);
        }
        const std::string what = std::string(locked ? "locked" : "unlocked") + (flat ? " flat" : " layered") +
                                 (cached ? " cached" : "");
        // The pen's grain leaves each segment at 0.94..1 of its ink.
        const QRgb over = out.pixel(20, 20), off = out.pixel(20, 5), elsewhere = out.pixel(5, 20);
        EXPECT_TRUE(qAlpha(over) > 230 && qGreen(over) > 230 && qBlue(over) < 20) << what;
        EXPECT_EQ(qAlpha(off), 0) << what;
        EXPECT_TRUE(qAlpha(elsewhere) > 230 && qBlue(elsewhere) > 230 && qGreen(elsewhere) == 0) << what;
      }
    }
  }
}

TEST(DesignCanvasPainterPass, BitmapCacheDecision) {
  std::vector<DrawStrokePtr> nine;
  for (int i = 0; i < 9; ++i) nine.push_back(pen({double(i), 0}, {double(i), 9}));
  auto layer = layerWith(nine);
  QImage bitmap(40, 40, QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(0);
  DesignCanvasPainterInputs inputs;
  inputs.layerRasterCache =
      std::make_shared<std::map<QString, QImage>>(std::map<QString, QImage>{{layer->id, bitmap}});
  auto cursorOf = [&](int strokes) {
    return std::make_shared<std::map<QString, LayerRasterBakeCursor>>(
        std::map<QString, LayerRasterBakeCursor>{{layer->id, {0, strokes, 0}}});
  };
  inputs.layerRasterBakeCursor = cursorOf(10);  // more than the layer holds: stale
  QStringList log = paintLog(DesignCanvasPainter(1, 0, {layer}, 1, inputs));
  EXPECT_EQ(countOf(log, QStringLiteral("drawImageRect 40x40")), 0);
  EXPECT_EQ(countOf(log, QStringLiteral("drawLine")), 9);

  inputs.layerRasterBakeCursor = cursorOf(8);  // a new plain stroke after the cursor
  inputs.layerRasterPendingIds = std::make_shared<std::set<QString>>(std::set<QString>{layer->id});
  log = paintLog(DesignCanvasPainter(1, 0, {layer}, 1, inputs));
  EXPECT_EQ(countOf(log, QStringLiteral("drawImageRect 40x40")), 1);
  EXPECT_EQ(countOf(log, QStringLiteral("drawLine")), 1);

  inputs.layerRasterPendingIds.reset();  // neither pending nor live: the bitmap is complete
  log = paintLog(DesignCanvasPainter(1, 0, {layer}, 1, inputs));
  EXPECT_EQ(countOf(log, QStringLiteral("drawLine")), 0);

  auto eraser = pen({0, 0}, {3, 3});
  eraser->isEraser = true;
  layer->strokes.push_back(eraser);
  inputs.layerRasterBakeCursor = cursorOf(9);
  // An eraser after the cursor cuts the bitmap in the layer's own layer, the strokes it
  // holds are not drawn again.
  log = paintLog(DesignCanvasPainter(1, 0, {layer}, 1, inputs));
  EXPECT_EQ(countOf(log, QStringLiteral("drawImageRect 40x40")), 1);
  EXPECT_EQ(countOf(log, QStringLiteral("drawLine")), 0);
  const auto firstOf = [&](const QString& prefix) {
    const auto at =
        std::find_if(log.begin(), log.end(), [&](const QString& l) { return l.startsWith(prefix); });
    return at == log.end() ? -1 : static_cast<int>(at - log.begin());
  };
  EXPECT_GE(firstOf(QStringLiteral("saveLayer (")), 0) << log.join('\n').toStdString();
  EXPECT_LT(firstOf(QStringLiteral("saveLayer (")), firstOf(QStringLiteral("drawImageRect 40x40")));

  // A text is baked over the strokes and no eraser cuts it: the layer is drawn from its vectors.
  layer->texts = {std::make_shared<TextElement>()};
  inputs.layerRasterBakeCursor = std::make_shared<std::map<QString, LayerRasterBakeCursor>>(
      std::map<QString, LayerRasterBakeCursor>{{layer->id, {0, 9, 1}}});
  log = paintLog(DesignCanvasPainter(1, 0, {layer}, 1, inputs));
  EXPECT_EQ(countOf(log, QStringLiteral("drawImageRect 40x40")), 0);
  EXPECT_EQ(countOf(log, QStringLiteral("drawLine")), 9);
}

TEST(DesignCanvasPainterPass, LayersWaitingForTheirFirstBitmapLeaveTheirInkOutButTheActiveOne) {
  auto below = layerWith({pen({1, 0}, {1, 9}), pen({2, 0}, {2, 9})});
  auto active = layerWith({pen({5, 0}, {5, 9})});
  DesignCanvasPainterInputs inputs;
  inputs.layerRasterFirstBakeIds =
      std::make_shared<std::set<QString>>(std::set<QString>{below->id, active->id});
  QStringList log = paintLog(DesignCanvasPainter(1, 0, {below, active}, 1, inputs));
  EXPECT_EQ(countOf(log, QStringLiteral("drawLine")), 1) << "only the active layer is drawn";

  // Its bitmap came in while the pass still runs: the layer shows from it.
  QImage bitmap(40, 40, QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(0);
  inputs.layerRasterCache =
      std::make_shared<std::map<QString, QImage>>(std::map<QString, QImage>{{below->id, bitmap}});
  inputs.layerRasterBakeCursor = std::make_shared<std::map<QString, LayerRasterBakeCursor>>(
      std::map<QString, LayerRasterBakeCursor>{{below->id, {0, 2, 0}}});
  log = paintLog(DesignCanvasPainter(1, 0, {below, active}, 1, inputs));
  EXPECT_EQ(countOf(log, QStringLiteral("drawImageRect 40x40")), 1);
  EXPECT_EQ(countOf(log, QStringLiteral("drawLine")), 1);

  // Outside a pass a layer without a bitmap is drawn from its strokes.
  inputs = {};
  log = paintLog(DesignCanvasPainter(1, 0, {below, active}, 1, inputs));
  EXPECT_EQ(countOf(log, QStringLiteral("drawLine")), 3);
}

TEST(DesignCanvasPainterPass, RendersLayerOpacityAndBlendToPixels) {
  auto layer = layerWith({fill(0xFFFF0000)});
  layer->opacity = 0.5;
  QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
  {
    QPainterCanvas canvas(image);
    DesignCanvasPainter(0, 0xFFFFFFFF, {layer}, 1).paint(canvas, kEngineSheet);
  }
  const QRgb p = image.pixel(20, 20);
  EXPECT_EQ(qRed(p), 255);
  EXPECT_NEAR(qGreen(p), 128, 1);
  layer->opacity = 1;
  layer->blendMode = ImageBlendMode::multiply;
  auto below = layerWith({fill(0xFF00FF00)});
  {
    QPainterCanvas canvas(image);
    DesignCanvasPainter(0, 0xFFFFFFFF, {below, layer}, 1).paint(canvas, kEngineSheet);
  }
  EXPECT_EQ(image.pixel(20, 20), 0xFF000000u);  // red times green
}

class FailingCanvas : public RecordingCanvas {
 public:
  void drawLine(QPointF, QPointF, const CanvasPaint&) override {
    throw std::runtime_error("renderer failed");
  }
};

TEST(DesignCanvasPainterPass, EverySaveIsRestoredWhenARendererFails) {
  auto layer = layerWith({pen({1, 1}, {5, 5})});
  layer->blendMode = ImageBlendMode::screen;
  layer->groupId = QStringLiteral("g");
  layer->opacitaGruppo = 0.5;
  const DesignCanvasPainter painter(0, 0, {layer}, 1);
  FailingCanvas canvas;
  canvas.save();
  EXPECT_THROW(painter.paint(canvas, kEngineSheet), std::runtime_error);
  EXPECT_EQ(canvas.saveCount(), 2);
  // The isolated layer is cleared: a later paint applies the layer's blend again.
  RecordingCanvas again;
  painter.paint(again, kEngineSheet);
  EXPECT_EQ(countOf(again.log(), QStringLiteral("saveLayer unbounded #FFFFFFFF screen")), 1);
}

TEST(DesignCanvasPainterRepaint, RuleTable) {
  auto layer = layerWith({pen({1, 1}, {5, 5})});
  auto text = std::make_shared<TextElement>();
  layer->texts = {text};
  const std::vector<DesignLayerPtr> layers{layer};
  const DesignCanvasPainter base(0, 0, layers, 37.8);
  struct Case {
    const char* name;
    std::function<DesignCanvasPainter()> make;
    bool repaints;
  };
  auto copyOf = [&](std::function<void(DesignLayer&)> edit) {
    auto l = std::make_shared<DesignLayer>(*layer);
    auto t = std::make_shared<TextElement>(*text);
    l->texts = {t};
    edit(*l);
    return std::vector<DesignLayerPtr>{l};
  };
  const std::vector<Case> cases = {
      {"same inputs", [&] { return DesignCanvasPainter(0, 0, layers, 37.8); }, false},
      {"live stroke",
       [&] {
         DesignCanvasPainterInputs in;
         in.activeStroke = pen({0, 0}, {1, 1});
         return DesignCanvasPainter(0, 0, layers, 37.8, in);
       },
       true},
      {"opacity within 1e-6",
       [&] {
         return DesignCanvasPainter(0, 0, copyOf([](DesignLayer& l) { l.opacity -= 0.0000005; }), 37.8);
       },
       false},
      {"group opacity at all",
       [&] {
         return DesignCanvasPainter(0, 0, copyOf([](DesignLayer& l) { l.opacitaGruppo -= 0.0000005; }), 37.8);
       },
       true},
      {"text rotated",
       [&] {
         return DesignCanvasPainter(0, 0, copyOf([](DesignLayer& l) { l.texts[0]->rotation = 1; }), 37.8);
       },
       false},
      {"text moved",
       [&] {
         return DesignCanvasPainter(0, 0, copyOf([](DesignLayer& l) {
                                      l.texts[0]->position = {3, 3};
                                    }),
                                    37.8);
       },
       true},
      {"stroke added",
       [&] {
         return DesignCanvasPainter(0, 0, copyOf([](DesignLayer& l) {
                                      l.strokes.push_back(pen({0, 0}, {2, 2}));
                                    }),
                                    37.8);
       },
       true},
      {"background", [&] { return DesignCanvasPainter(0, 0xFF000000, layers, 37.8); }, true},
      {"px per cm", [&] { return DesignCanvasPainter(0, 0, layers, 38); }, true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.make().shouldRepaint(base), c.repaints) << c.name;
  EXPECT_FALSE(base.shouldRepaint(base));
}

TEST(DesignCanvasPainterRepaint, ChromeSplitRepaintsOnlyTheSideThatChanged) {
  auto layer = layerWith({pen({1, 1}, {5, 5})});
  auto grown = std::make_shared<DesignLayer>(*layer);
  grown->strokes.push_back(pen({0, 0}, {2, 2}));
  DesignCanvasPainterInputs documentSide, chromeSide;
  documentSide.chromeSplit = chromeSide.chromeSplit = true;
  chromeSide.chromeOverlayOnly = true;
  EXPECT_TRUE(DesignCanvasPainter(0, 0, {grown}, 1, documentSide)
                  .shouldRepaint(DesignCanvasPainter(0, 0, {layer}, 1, documentSide)));
  EXPECT_FALSE(DesignCanvasPainter(0, 0, {grown}, 1, chromeSide)
                   .shouldRepaint(DesignCanvasPainter(0, 0, {layer}, 1, chromeSide)));
  DesignCanvasPainterInputs moved = chromeSide;
  moved.finestraGpu = QRectF(0, 0, 10, 10);
  EXPECT_TRUE(DesignCanvasPainter(0, 0, {layer}, 1, moved)
                  .shouldRepaint(DesignCanvasPainter(0, 0, {layer}, 1, chromeSide)));
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(DesignCanvasPainterLiveInk, SymmetryCopiesAreMadeOncePerNewPoint) {
  DesignCanvasPainterInputs inputs;
  inputs.activeStroke = pen({1, 1}, {5, 5});
  CanvasSymmetryConfig mirror;
  mirror.center = QPointF(20, 20);
  mirror.vertical = true;
  inputs.liveInkSymmetry = mirror;
  const DesignCanvasPainter painter(0, 0, {}, 1, inputs);
  const auto first = painter._liveStrokeVariants();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(painter._liveStrokeVariants()[1], first[1]);  // the same copy, not rebuilt
  inputs.activeStroke->points.emplace_back(QPointF(7, 7));
  EXPECT_NE(painter._liveStrokeVariants()[1], first[1]);
  const DesignCanvasPainter plain(0, 0, {}, 1);
  EXPECT_TRUE(plain._liveStrokeVariants().empty());
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(DesignCanvasPainterEngineOrder, StrokeRangesAreClampedAndKeepTheirOrderWithoutFills) {
  std::vector<DrawStrokePtr> ten;
  for (int i = 0; i < 10; ++i) ten.push_back(pen({double(i), 0}, {double(i), 9}));
  const auto layer = layerWith(ten);
  EXPECT_TRUE(DesignCanvasPainter::_trattiNellOrdineDelMotore(*layer, 5, 3).empty());
  EXPECT_EQ(DesignCanvasPainter::_trattiNellOrdineDelMotore(*layer, -2, 20), ten);
  EXPECT_EQ(DesignCanvasPainter::_trattiNellOrdineDelMotore(*layer, 2, 4),
            (std::vector<DrawStrokePtr>{ten[2], ten[3]}));
  EXPECT_EQ(DesignCanvasPainter::_strokeDrawEnd(*layer, 4), 10);
}

TEST(DesignCanvasPainterEngineOrder, FillsOfARangeGoUnderItsInk) {
  const auto penStroke = pen({1, 1}, {9, 9});
  const auto fillA = fill(0xFFAA0000);
  auto recolour = fill(0xFFCC0000);
  recolour->points = puntiDelSecchiello({{{0, 0}, {9, 0}, {9, 9}}}, Ricolora{});
  const auto fillB = fill(0xFFBB0000);
  const auto layer = layerWith({fillA, recolour, penStroke, fillB});
  EXPECT_EQ(DesignCanvasPainter::_trattiNellOrdineDelMotore(*layer, 0, 3),
            (std::vector<DrawStrokePtr>{fillA, recolour, penStroke}));
  EXPECT_EQ(DesignCanvasPainter::_trattiNellOrdineDelMotore(*layer, 0, 4),
            (std::vector<DrawStrokePtr>{fillB, fillA, recolour, penStroke}));
  // The fill outside the range does not move the strokes inside it.
  EXPECT_FALSE(DesignCanvasPainter::_strokeRangeHasSecchiello(*layer, 2, 3));
  EXPECT_TRUE(DesignCanvasPainter::_strokeRangeHasSecchiello(*layer, 2, 99));
  EXPECT_FALSE(DesignCanvasPainter::_strokeRangeHasSecchiello(*layer, 4, 2));
}

TEST(DesignCanvasPainterLiveInk, SymmetryOfOneAxisIsTheStrokeAloneAndSixAxesMakeCopies) {
  DesignCanvasPainterInputs inputs;
  inputs.activeStroke = pen({1, 1}, {5, 5});
  CanvasSymmetryConfig single;
  single.center = QPointF(20, 20);
  single.axes = 1;
  inputs.liveInkSymmetry = single;
  EXPECT_EQ(DesignCanvasPainter(0, 0, {}, 1, inputs)._liveStrokeVariants(),
            std::vector<DrawStrokePtr>{inputs.activeStroke});
  CanvasSymmetryConfig radial = single;
  radial.axes = 6;
  inputs.liveInkSymmetry = radial;
  const DesignCanvasPainter painter(0, 0, {}, 1, inputs);
  const std::vector<DrawStrokePtr> first = painter._liveStrokeVariants();
  ASSERT_GT(first.size(), 1u);
  EXPECT_EQ(painter._liveStrokeVariants(), first);  // nothing changed: not rebuilt
  inputs.activeStroke->points.emplace_back(QPointF(6, 6));
  const std::vector<DrawStrokePtr> grown = painter._liveStrokeVariants();
  ASSERT_EQ(grown.size(), first.size());
  EXPECT_NE(grown.back(), first.back());
}

TEST(DesignCanvasPainterLiveInk, LockedOrClippedLayersAlwaysGetABoundedLiveLayer) {
  struct Case {
    bool alphaLock, clipping, flatLayer, flatInk;
    bool skips;
  };
  const std::vector<Case> cases = {
      {false, false, false, false, false}, {false, false, true, false, true},
      {false, false, false, true, true},   {true, false, true, true, false},
      {false, true, true, false, false},   {false, true, false, true, false},
  };
  for (const Case& c : cases) {
    auto layer = layerWith({});
    layer->alphaLock = c.alphaLock;
    layer->clippingMask = c.clipping;
    DesignCanvasPainterInputs inputs;
    inputs.flatStampLayerPaint = c.flatLayer;
    inputs.stampInkFlatCompositing = c.flatInk;
    inputs.activeStroke = pen({10, 10}, {14, 12});
    const DesignCanvasPainter painter(0, 0, {layer}, 1, inputs);
    EXPECT_EQ(painter._liveInkSkipsSaveLayer(*layer), c.skips);
    RecordingCanvas canvas;
    painter._paintActiveLiveInk(canvas, *layer, kEngineSheet);
    const QStringList log = canvas.log();
    EXPECT_EQ(countOf(log, QStringLiteral("saveLayer")), c.skips ? 0 : 1);
    if (!c.skips) {
      // The live points (10,10) to (14,12) grown by width + 8 and then by 12 more.
      EXPECT_TRUE(log[0].startsWith(QStringLiteral("saveLayer (0,0 35x33)"))) << log[0].toStdString();
    }
  }
}

}  // namespace
}  // namespace orv

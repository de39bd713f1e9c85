#include "orv_canvas_ui/src/features/design/gpu/inchiostro_del_foglio_pittore.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTransform>
#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/gpu/schermo_del_foglio.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {
namespace {

DrawStrokePtr through(std::vector<QPointF> points) {
  auto s = std::make_shared<DrawStroke>();
  for (QPointF p : points) s->points.emplace_back(p, 1.0);
  return s;
}

MachineStrokePtr hitsAt(std::vector<QPointF> points) {
  std::vector<MachineDot> dots;
  for (QPointF p : points) dots.push_back(MachineDot{.position = p});
  return std::make_shared<MachineStroke>(std::move(dots), 0xFF000000u);
}

TEST(InchiostroDelFoglio, OnlyStrokesReachingPastTheGrownWindowArePaintedOutsideIt) {
  // The window (0, 0, 100, 100) grown by 2 reaches from -2 to 102.
  auto layer = std::make_shared<DesignLayer>();
  const DrawStrokePtr within = through({{-2, 50}, {102, 50}, {50, 102}});
  const DrawStrokePtr past = through({{50, 50}, {102.5, 50}});
  const DrawStrokePtr above = through({{10, -2.5}});
  layer->strokes = {within, past, above};
  const MachineStrokePtr hitsWithin = hitsAt({{1, 1}, {101, 101}});
  const MachineStrokePtr hitsPast = hitsAt({{1, 1}, {-3, 40}});
  layer->machineStrokes = {hitsWithin, hitsPast};
  layer->texts.push_back(std::make_shared<TextElement>());
  layer->images.push_back(std::make_shared<ImageElement>());
  layer->maschera = std::make_shared<MascheraLivello>();
  layer->opacity = 0.4;

  InchiostroDelFoglio ink{.finestra = QRectF(0, 0, 100, 100), .zoomFinestra = 2};
  const std::vector<DesignLayerPtr> out = fuoriDallaFinestra(ink, {layer});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(out[0], layer) << "the document's layer is left as it is";
  EXPECT_EQ(out[0]->id, layer->id);
  EXPECT_EQ(out[0]->strokes, (std::vector<DrawStrokePtr>{past, above}));
  EXPECT_EQ(out[0]->machineStrokes, (std::vector<MachineStrokePtr>{hitsPast}));
  EXPECT_EQ(out[0]->texts, layer->texts);
  EXPECT_EQ(out[0]->images, layer->images);
  EXPECT_EQ(out[0]->maschera, layer->maschera) << "what the mask hides stays hidden outside the window";
  EXPECT_EQ(out[0]->opacity, 0.4);
  EXPECT_EQ(layer->strokes.size(), 3u);

  // The choice is kept with the ink, which lives only while the layers' signature holds.
  ASSERT_TRUE(ink.trattiFuori.contains(layer->id));
  EXPECT_EQ(ink.trattiFuori.value(layer->id).first.size(), 2u);

  const InchiostroDelFoglio whole{};
  InchiostroDelFoglio copy = whole;
  EXPECT_EQ(fuoriDallaFinestra(copy, {layer}), (std::vector<DesignLayerPtr>{layer}));
}

TEST(InchiostroDelFoglio, TheWindowIsEveryKeptLayersRectangleAndTheInkGoesToThePainter) {
  InchiostroDelFoglio ink;
  ink.cache.insert(QStringLiteral("a"), QImage(4, 4, QImage::Format_ARGB32_Premultiplied));
  ink.cache.insert(QStringLiteral("b"), QImage(4, 4, QImage::Format_ARGB32_Premultiplied));
  ink.cursor.insert(QStringLiteral("a"), LayerRasterBakeCursor{1, 2, 0});
  EXPECT_FALSE(rettangoliDi(ink)) << "a whole-sheet ink lies over the whole sheet";
  DesignCanvasPainterInputs whole;
  conInchiostroDelFoglio(whole, ink);
  EXPECT_FALSE(whole.layerRasterCacheRect);
  ASSERT_TRUE(whole.layerRasterCache && whole.layerRasterBakeCursor);
  EXPECT_EQ(whole.layerRasterCache->size(), 2u);
  EXPECT_EQ(whole.layerRasterBakeCursor->at(QStringLiteral("a")), (LayerRasterBakeCursor{1, 2, 0}));
  EXPECT_EQ(whole.layerRasterViewScale, ink.scalaDelloSchermo);

  ink.finestra = QRectF(5, 6, 7, 8);
  const auto rects = rettangoliDi(ink);
  ASSERT_TRUE(rects);
  EXPECT_EQ(*rects, (std::map<QString, QRectF>{{QStringLiteral("a"), QRectF(5, 6, 7, 8)},
                                               {QStringLiteral("b"), QRectF(5, 6, 7, 8)}}));
  DesignCanvasPainterInputs window;
  conInchiostroDelFoglio(window, ink);
  ASSERT_TRUE(window.layerRasterCacheRect);
  EXPECT_EQ(*window.layerRasterCacheRect, *rects);
}

TEST(SchermoDelFoglio, EveryPaintRecordsTheSheetsScaleOnScreenBeforeItsChildPaints) {
  const auto holder = std::make_shared<ScalaDelloSchermo>();
  EXPECT_FALSE(holder->value()) << "nothing before the first paint";
  QImage frame(20, 20, QImage::Format_ARGB32_Premultiplied);
  QPainterCanvas canvas(frame);
  const SchermoDelFoglio screen(holder);
  std::optional<double> seenByChild;
  canvas.scale(1.5, 1.5);  // the device ratio
  canvas.scale(2, 3);
  screen.paint(canvas, [&] { seenByChild = holder->value(); });
  EXPECT_EQ(seenByChild, 3.0) << "the smaller axis";
  canvas.rotate(std::numbers::pi / 2);
  canvas.scale(0.5, 0.5);
  screen.paint(canvas, [] {});
  ASSERT_TRUE(holder->value());
  EXPECT_NEAR(*holder->value(), 1.5, 1e-12) << "a turn does not change the scale";
  EXPECT_DOUBLE_EQ(SchermoDelFoglio::scalaSulloSchermo(QTransform(0, -4, 3, 0, 7, 9)), 3.0);
}

}  // namespace
}  // namespace orv::ui

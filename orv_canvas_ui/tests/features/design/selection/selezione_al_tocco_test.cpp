#include "orv_canvas_ui/src/features/design/selection/selezione_al_tocco.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/selection/canvas_selection_invariants.h"

namespace orv::ui {
namespace {

DrawStrokePtr stroke(std::vector<QPointF> points, double width = 1, bool eraser = false) {
  auto s = std::make_shared<DrawStroke>();
  for (QPointF p : points) s->points.emplace_back(p);
  s->width = width;
  s->isEraser = eraser;
  return s;
}

ImageElementPtr image(QRectF rect, bool locked = false) {
  auto e = std::make_shared<ImageElement>();
  e->position = rect.topLeft();
  e->size = rect.size();
  e->locked = locked;
  return e;
}

TEST(SelezioneAlTocco, AStrokeIsReachedByItsWidthWhateverTheZoomAndNeverAnEraser) {
  const struct {
    const char* what;
    double width;
    double distance;
    bool hit;
  } cases[] = {
      {"thin, at 10", 1, 10, true},
      {"thin, past 10", 1, 10.01, false},
      {"wide, at 20", 20, 20, true},  // 20 x 0.8 + 4
      {"wide, past 20", 20, 20.01, false},
  };
  for (const auto& c : cases) {
    DesignLayer layer;
    layer.strokes = {stroke({{0, 0}, {100, 0}}, c.width)};
    EXPECT_EQ(toccaUnTratto(layer, QPointF(50, c.distance)), c.hit) << c.what;
    DesignLayer dot;
    dot.strokes = {stroke({{0, 0}}, c.width)};
    EXPECT_EQ(toccaUnTratto(dot, QPointF(0, c.distance)), c.hit) << c.what << ", one point";
  }
  DesignLayer layer;
  const DrawStrokePtr older = stroke({{0, 0}, {100, 0}});
  const DrawStrokePtr newer = stroke({{0, 2}, {100, 2}});
  layer.strokes = {older, newer, stroke({{0, 1}, {100, 1}}, 1, true), stroke({})};
  EXPECT_EQ(trattoToccato(layer, QPointF(50, 1)), newer) << "the newest drawn stroke, erasers passed";
  layer.strokes = {stroke({{0, 0}, {100, 0}}, 1, true)};
  EXPECT_FALSE(toccaUnTratto(layer, QPointF(50, 0)));
}

TEST(SelezioneAlTocco, TheLayerInUseIsTouchedByItsImagesAndStrokesOnlyWhileShown) {
  auto below = std::make_shared<DesignLayer>();
  below->images = {image(QRectF(0, 0, 50, 50))};
  auto active = std::make_shared<DesignLayer>();
  active->strokes = {stroke({{200, 200}, {220, 200}})};
  active->images = {image(QRectF(300, 300, 20, 20)), image(QRectF(400, 400, 20, 20), true)};
  const std::vector<DesignLayerPtr> layers = {below, active};
  EXPECT_TRUE(toccaIlLayerAttivo(layers, 1, QPointF(310, 310)));
  EXPECT_TRUE(toccaIlLayerAttivo(layers, 1, QPointF(210, 205)));
  EXPECT_FALSE(toccaIlLayerAttivo(layers, 1, QPointF(10, 10))) << "an image of another layer";
  EXPECT_FALSE(toccaIlLayerAttivo(layers, 1, QPointF(410, 410))) << "a locked image";
  EXPECT_FALSE(toccaIlLayerAttivo(layers, 2, QPointF(310, 310)));
  EXPECT_FALSE(toccaIlLayerAttivo(layers, -1, QPointF(310, 310)));
  EXPECT_EQ(layerDaPrendereAlTocco(layers, 1), 1);
  EXPECT_EQ(layerDaPrendereAlTocco(layers, 2), std::nullopt);
  active->visible = false;
  EXPECT_FALSE(toccaIlLayerAttivo(layers, 1, QPointF(310, 310)));
  EXPECT_EQ(layerDaPrendereAlTocco(layers, 1), std::nullopt);
}

TEST(SelezioneAlTocco, RecordsOfOneStrokeOrOfAWholeLayerWithItsErasers) {
  DesignLayer layer;
  const DrawStrokePtr ink = stroke({{0, 0}});
  const DrawStrokePtr eraser = stroke({{1, 1}}, 1, true);
  layer.strokes = {ink, eraser};
  layer.images = {image(QRectF(0, 0, 10, 10)), image(QRectF(0, 0, 10, 10), true), image(QRectF(0, 0, 0, 10))};
  layer.texts = {std::make_shared<TextElement>()};
  const SelezioneRettangolo one = soloIlTratto(layer, ink);
  EXPECT_EQ(one.layerId, layer.id);
  EXPECT_EQ(one.tratti, std::vector<DrawStrokePtr>{ink});
  EXPECT_TRUE(one.trattiMacchina.empty() && one.immagini.empty() && one.testi.empty());
  const SelezioneRettangolo all = tuttoIlLayer(layer);
  EXPECT_EQ(all.tratti, (std::vector<DrawStrokePtr>{ink, eraser}));
  EXPECT_EQ(all.immagini, std::vector<QString>{layer.images[0]->id}) << "locked and empty images stay out";
  EXPECT_EQ(all.testi, std::vector<QString>{layer.texts[0]->id});
  EXPECT_TRUE(stessaSelezione(all, tuttoIlLayer(layer)));
  SelezioneRettangolo copy = all;
  copy.tratti[0] = stroke({{0, 0}});
  EXPECT_FALSE(stessaSelezione(all, copy)) << "a copy of a member is not the member";
}

TEST(SelezioneAlTocco, TwoFingersOnASheetTakeOnlyTheSelectedImageOffTheSheetsAnyImage) {
  auto layer = std::make_shared<DesignLayer>();
  const ImageElementPtr shown = image(QRectF(0, 0, 100, 100));
  layer->images = {shown, image(QRectF(0, 0, 100, 100), true)};
  const std::vector<DesignLayerPtr> layers = {layer};
  EXPECT_EQ(immagineDaPrendereConDueDita(layers, QPointF(50, 50), false, std::nullopt), shown)
      << "the locked one on top is passed";
  EXPECT_EQ(immagineDaPrendereConDueDita(layers, QPointF(50, 50), true, std::nullopt), nullptr);
  EXPECT_EQ(immagineDaPrendereConDueDita(layers, QPointF(50, 50), true, shown->id), shown);
  EXPECT_EQ(immagineDaPrendereConDueDita(layers, QPointF(150, 50), false, shown->id), nullptr);
}

TEST(SelezioneAlTocco, TheSheetUnderAPointIsTheHighestWithEveryEdgeInside) {
  const std::vector<std::optional<QRectF>> sheets = {QRectF(0, 0, 100, 100), std::nullopt,
                                                     QRectF(50, 50, 100, 100), QRectF(0, 0, 0, 100)};
  EXPECT_EQ(foglioSottoIlPunto(sheets, QPointF(60, 60)), 2);
  EXPECT_EQ(foglioSottoIlPunto(sheets, QPointF(10, 10)), 0);
  EXPECT_EQ(foglioSottoIlPunto(sheets, QPointF(150, 150)), 2) << "the right and bottom edges are inside";
  EXPECT_EQ(foglioSottoIlPunto(sheets, QPointF(0, 50)), 0) << "an empty rectangle holds nothing";
  EXPECT_EQ(foglioSottoIlPunto(sheets, QPointF(151, 60)), std::nullopt);
}

TEST(SelezioneAlTocco, TheScopeIsTheActiveLayerOnlyInsideNonEmptyBounds) {
  const QRectF bounds(10, 10, 100, 50);
  struct Case {
    QRectF area;
    std::optional<QRectF> bounds;
    CanvasSelectionScope scope;
    const char* why;
  };
  const Case cases[] = {
      {QRectF(QPointF(100, 50), QPointF(20, 20)), bounds, CanvasSelectionScope::activeLayerOnly,
       "corners from bottom-right to top-left"},
      {QRectF(10, 10, 100, 50), bounds, CanvasSelectionScope::activeLayerOnly, "the bounds themselves"},
      {QRectF(5, 20, 20, 20), bounds, CanvasSelectionScope::anyLayer, "sticks out on the left"},
      {QRectF(20, 20, 20, 20), std::nullopt, CanvasSelectionScope::anyLayer, "no bounds"},
      {QRectF(20, 20, 20, 20), QRectF(10, 10, 0, 50), CanvasSelectionScope::anyLayer, "empty bounds"},
      {QRectF(20, 20, 0, 0), QRectF(QPointF(110, 60), QPointF(10, 10)), CanvasSelectionScope::anyLayer,
       "reversed bounds are empty"},
  };
  for (const Case& c : cases) EXPECT_EQ(selectionScopeForArea(c.area, c.bounds), c.scope) << c.why;
  EXPECT_EQ(selectionScopeForPoint(bounds, QPointF(110, 60)), CanvasSelectionScope::activeLayerOnly)
      << "the bottom-right corner is inside";
  EXPECT_EQ(selectionScopeForPoint(bounds, QPointF(110.01, 60)), CanvasSelectionScope::anyLayer);
  EXPECT_EQ(canvasSelectionScopeText(CanvasSelectionScope::anyLayer),
            QStringLiteral("CanvasSelectionScope.anyLayer"));
}

}  // namespace
}  // namespace orv::ui

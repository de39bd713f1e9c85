#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo_azioni.h"

#include <gtest/gtest.h>

#include <numbers>
#include <set>

#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo_distorc.h"
#include "orv_canvas_ui/tests/features/design/selection/elementi_di_prova.h"

namespace orv::ui {
namespace {

using testing::immagineIn;
using testing::testoIn;

DrawStrokePtr strokeAt(std::vector<QPointF> points, double azimuth = 0) {
  auto s = std::make_shared<DrawStroke>();
  for (QPointF p : points) s->points.emplace_back(p, 0.7, 0.2, azimuth);
  return s;
}

// A layer with one element of each kind taken and one stroke left out of the selection.
struct Held {
  DesignLayerPtr layer = std::make_shared<DesignLayer>();
  DrawStrokePtr stroke = strokeAt({{100, 100}, {110, 100}});
  DrawStrokePtr leftOut = strokeAt({{0, 0}});
  MachineStrokePtr machine = std::make_shared<MachineStroke>(
      std::vector<MachineDot>{MachineDot{QPointF(30, 40), 3, 0.5, true}}, 0xFF112233u);
  ImageElementPtr image = immagineIn(QRectF(10, 10, 20, 20));
  TextElementPtr text = testoIn({50, 60});
  SelezioneRettangolo selection;

  Held() {
    layer->strokes = {leftOut, stroke};
    layer->machineStrokes = {machine};
    layer->images = {image};
    layer->texts = {text};
    selection.layerId = layer->id;
    selection.tratti = {stroke};
    selection.trattiMacchina = {machine};
    selection.immagini = {image->id};
    selection.testi = {text->id};
  }
};

TEST(SelezioneRettangoloAzioni, ACopyHoldsNewObjectsWhereTheOriginalsWere) {
  Held h;
  const AppuntiRettangolo copy = copiaSelezione(h.selection, *h.layer);
  ASSERT_EQ(copy.tratti.size(), 1u);  // the stroke left out is not copied
  EXPECT_NE(copy.tratti[0], h.stroke);
  EXPECT_NE(copy.tratti[0]->identita.valore(), h.stroke->identita.valore());
  EXPECT_EQ(copy.tratti[0]->points[0], h.stroke->points[0]);
  ASSERT_EQ(copy.aghi.size(), 1u);
  EXPECT_NE(copy.aghi[0], h.machine);
  EXPECT_EQ(copy.aghi[0]->dots, h.machine->dots);
  EXPECT_EQ(copy.aghi[0]->ink, 0xFF112233u);
  ASSERT_EQ(copy.immagini.size(), 1u);
  EXPECT_NE(copy.immagini[0]->id, h.image->id);
  EXPECT_EQ(copy.immagini[0]->position, h.image->position);
  ASSERT_EQ(copy.testi.size(), 1u);
  EXPECT_EQ(copy.testi[0]->id, h.text->id);
  EXPECT_NE(copy.testi[0], h.text);
  EXPECT_FALSE(copy.vuoti());
  EXPECT_TRUE(AppuntiRettangolo{}.vuoti());

  // Changing the document later leaves the clipboard as it was.
  h.stroke->points.modifica()[0] = StrokePoint(QPointF(0, 0));
  h.machine->dots[0].position = QPointF(0, 0);
  EXPECT_EQ(copy.tratti[0]->points[0].position(), QPointF(100, 100));
  EXPECT_EQ(copy.aghi[0]->dots[0].position, QPointF(30, 40));
}

TEST(SelezioneRettangoloAzioni, EveryPasteLandsFreshCopiesAtTheSameOffsetAboveTheLayer) {
  Held h;
  h.stroke->zona = ZonaScelta({PezzoZona{FormaZona::rettangolo, {QPointF(0, 0), QPointF(10, 10)}}});
  const AppuntiRettangolo copy = copiaSelezione(h.selection, *h.layer);
  const auto target = std::make_shared<DesignLayer>();
  target->strokes = {strokeAt({{1, 1}})};
  target->texts = {testoIn({0, 0})};

  const SelezioneRettangolo first = incollaNelLayer(copy, *target);
  const SelezioneRettangolo second = incollaNelLayer(copy, *target);
  EXPECT_EQ(first.layerId, target->id);
  ASSERT_EQ(target->strokes.size(), 3u);
  for (const SelezioneRettangolo* pasted : {&first, &second}) {
    ASSERT_EQ(pasted->tratti.size(), 1u);
    const DrawStroke& s = *pasted->tratti[0];
    EXPECT_EQ(s.points[0].position(), QPointF(124, 124));
    EXPECT_DOUBLE_EQ(s.points[0].pressure(), 0.7);
    EXPECT_DOUBLE_EQ(s.points[0].tilt(), 0.2);
    ASSERT_TRUE(s.zona);
    ASSERT_EQ(s.zona->pezzi().size(), 1u);
    EXPECT_EQ(s.zona->pezzi()[0].forma, FormaZona::rettangolo);  // still a rectangle
    EXPECT_EQ(s.zona->pezzi()[0].punti[0], QPointF(24, 24));
    ASSERT_EQ(pasted->trattiMacchina.size(), 1u);
    EXPECT_EQ(pasted->trattiMacchina[0]->dots[0].position, QPointF(54, 64));
    EXPECT_TRUE(pasted->trattiMacchina[0]->dots[0].b);
  }
  EXPECT_NE(first.tratti[0], second.tratti[0]);
  EXPECT_EQ(target->strokes[1], first.tratti[0]);  // above what the layer held
  EXPECT_EQ(target->strokes[2], second.tratti[0]);
  EXPECT_EQ(copy.tratti[0]->points[0].position(), QPointF(100, 100));  // the clipboard is kept

  // Images and texts get ids of their own, different at every paste.
  std::set<QString> ids = {h.image->id, h.text->id, copy.immagini[0]->id, target->texts[0]->id};
  for (const SelezioneRettangolo* pasted : {&first, &second}) {
    ASSERT_EQ(pasted->immagini.size(), 1u);
    ASSERT_EQ(pasted->testi.size(), 1u);
    EXPECT_TRUE(ids.insert(pasted->immagini[0]).second);
    EXPECT_TRUE(ids.insert(pasted->testi[0]).second);
  }
  ASSERT_EQ(target->images.size(), 2u);
  EXPECT_EQ(target->images[0]->position, QPointF(34, 34));
  ASSERT_EQ(target->texts.size(), 3u);
  EXPECT_EQ(target->texts[1]->position, QPointF(74, 84));
  EXPECT_TRUE(target->texts[1]->id.startsWith(QStringLiteral("txt_")));
}

TEST(SelezioneRettangoloAzioni, AMirrorTurnsHeldElementsAboutTheCentreLine) {
  Held h;
  h.stroke->points = {StrokePoint(QPointF(100, 100), 1, 0, 0.5)};
  h.machine->dots[0].da = 0.25;
  h.image->rotation = 0.3;
  h.leftOut->points = {StrokePoint(QPointF(0, 0), 1, 0, 0.5)};
  specchiaSelezione(h.selection, *h.layer, std::nullopt, true, QPointF(50, 0));
  EXPECT_EQ(h.stroke->points[0].position(), QPointF(0, 100));
  EXPECT_DOUBLE_EQ(h.stroke->points[0].azimuth(), std::numbers::pi - 0.5);
  EXPECT_EQ(h.machine->dots[0].position, QPointF(70, 40));
  EXPECT_DOUBLE_EQ(h.machine->dots[0].da, std::numbers::pi - 0.25);
  EXPECT_EQ(h.image->position, QPointF(70, 10));  // x 10, width 20, about 50
  EXPECT_DOUBLE_EQ(h.image->rotation, -0.3);
  EXPECT_TRUE(h.image->flipX);
  EXPECT_FALSE(h.image->flipY);
  EXPECT_EQ(h.text->position, QPointF(50, 60)) << "without a canvas size texts stay";
  EXPECT_EQ(h.leftOut->points[0].position(), QPointF(0, 0));
  EXPECT_DOUBLE_EQ(h.leftOut->points[0].azimuth(), 0.5);

  specchiaSelezione(h.selection, *h.layer, std::nullopt, false, QPointF(0, 50));
  EXPECT_EQ(h.stroke->points[0].position(), QPointF(0, 0));
  EXPECT_DOUBLE_EQ(h.stroke->points[0].azimuth(), -(std::numbers::pi - 0.5));
  EXPECT_EQ(h.image->position, QPointF(70, 70));
  EXPECT_TRUE(h.image->flipY);
  EXPECT_DOUBLE_EQ(h.image->rotation, 0.3);
}

TEST(SelezioneRettangoloAzioni, AMirroredTextMovesItsBoxAndFreezesItsWrapWidth) {
  Held h;
  h.text->rotation = 0.2;
  const QSizeF canvas(800, 600);
  const QPointF before = centroDelTesto(*h.text, canvas);
  specchiaSelezione(h.selection, *h.layer, canvas, true, QPointF(400, 0));
  ASSERT_TRUE(h.text->wrapWidth);
  EXPECT_DOUBLE_EQ(*h.text->wrapWidth, 560);  // 800 - 50, held to 560
  const QPointF after = centroDelTesto(*h.text, canvas);
  EXPECT_NEAR(after.x(), 800 - before.x(), 1e-9);
  EXPECT_NEAR(after.y(), before.y(), 1e-9);
  EXPECT_DOUBLE_EQ(h.text->rotation, -0.2);
}

}  // namespace
}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_prospettiva.h"

#include <gtest/gtest.h>

#include <limits>

namespace orv::ui {
namespace {

void circa(QPointF visto, QPointF atteso, const char* cosa) {
  EXPECT_NEAR(visto.x(), atteso.x(), 0.01) << cosa;
  EXPECT_NEAR(visto.y(), atteso.y(), 0.01) << cosa;
}

TEST(Prospettiva, AOnePointBoxShowsTheSidesTheVanishingPointLiesStrictlyBeyond) {
  // The first box of a 1600 × 900 plate, the vanishing point where the plate starts it.
  const QRectF fronte(QPointF(128, 558), QPointF(416, 774));
  const QPointF v(800, 378);
  const std::vector<Polilinea> linee = scatolaUnPunto(fronte, v, 0.35);
  ASSERT_EQ(linee.size(), 6u) << "face, three receding edges, two back edges";
  EXPECT_EQ(linee[0], (Polilinea{{128, 558}, {416, 558}, {416, 774}, {128, 774}, {128, 558}}));
  circa(linee[1][1], {363.2, 495}, "top-left's back corner");
  circa(linee[2][1], {550.4, 495}, "top-right's");
  circa(linee[3][1], {550.4, 635.4}, "bottom-right's");
  EXPECT_EQ(linee[1][0], QPointF(128, 558));
  EXPECT_EQ(linee[3][0], QPointF(416, 774));
  EXPECT_EQ(linee[4], (Polilinea{linee[1][1], linee[2][1]})) << "the top back edge first";
  EXPECT_EQ(linee[5], (Polilinea{linee[2][1], linee[3][1]}));

  EXPECT_EQ(scatolaUnPunto(fronte, QPointF(200, 600), 0.35).size(), 1u) << "inside the face: the face alone";
  const std::vector<Polilinea> aSinistra = scatolaUnPunto(fronte, QPointF(20, 650), 0.35);
  ASSERT_EQ(aSinistra.size(), 4u);
  EXPECT_EQ(aSinistra[1][0], QPointF(128, 558));
  EXPECT_EQ(aSinistra[2][0], QPointF(128, 774));
  const std::vector<Polilinea> aLivello = scatolaUnPunto(fronte, QPointF(800, 558), 0.35);
  ASSERT_EQ(aLivello.size(), 4u) << "level with the top edge: only the right side";
  EXPECT_EQ(aLivello[1][0], QPointF(416, 558));
  EXPECT_EQ(aLivello[2][0], QPointF(416, 774));
}

TEST(Prospettiva, ATwoPointBoxShowsItsFarCornerOnlyWhenTheHorizonMissesItsNearEdge) {
  const QPointF s(32, 378);
  const QPointF d(1568, 378);
  const std::vector<Polilinea> sotto = scatolaDuePunti({352, 540}, {352, 810}, d, s, 0.22, 0.22);
  ASSERT_EQ(sotto.size(), 6u);
  EXPECT_EQ(sotto[0], (Polilinea{{352, 540}, {352, 810}}));
  ASSERT_EQ(sotto[5].size(), 3u);
  circa(sotto[5][1], {513.57, 481.57}, "the far top corner of the box below the horizon");
  EXPECT_EQ(sotto[5][0], sotto[3][0]) << "from the far left top corner";
  EXPECT_EQ(sotto[5][2], sotto[3][2]);

  EXPECT_EQ(scatolaDuePunti({800, 180}, {800, 594}, d, s, 0.22, 0.22).size(), 5u) << "across the horizon";

  const std::vector<Polilinea> sopra = scatolaDuePunti({1248, 54}, {1248, 270}, d, s, 0.22, 0.22);
  ASSERT_EQ(sopra.size(), 6u);
  circa(sopra[5][1], {1086.43, 308.95}, "the far bottom corner of the box above");
  EXPECT_EQ(sopra[5][0], sopra[4][0]);
  EXPECT_EQ(sopra[5][2], sopra[4][2]);
}

TEST(Prospettiva, LinesMeetWhereTheyCrossAndParallelsAnswerTheSecondPoint) {
  EXPECT_EQ(incrocio({0, 0}, {2, 2}, {0, 2}, {2, 0}), QPointF(1, 1));
  EXPECT_EQ(incrocio({0, 0}, {1, 0}, {0, 1}, {5, 1}), QPointF(1, 0));
  EXPECT_EQ(incrocio({0, 0}, {0, 0}, {0, 1}, {5, 1}), QPointF(0, 0)) << "a line of no length";
  EXPECT_EQ(_verso({0, 0}, {10, 20}, 0.25), QPointF(2.5, 5));
}

TEST(Prospettiva, APointerBecomesTheVanishingPointKeptOffTheEdges) {
  const QSizeF taglia(1600, 900);
  EXPECT_EQ(puntoDiFuga({0, 0}, taglia), QPointF(0.06, 0.08));
  EXPECT_EQ(puntoDiFuga({1600, 900}, taglia), QPointF(0.94, 0.92));
  EXPECT_EQ(puntoDiFuga({3000, -50}, taglia), QPointF(0.94, 0.08));
  EXPECT_EQ(puntoDiFuga({800, 450}, taglia), QPointF(0.5, 0.5));
  EXPECT_EQ(puntoDiFuga({10, 10}, {0, 900}), std::nullopt) << "no width, no NaN point";
  EXPECT_EQ(puntoDiFuga({10, 10}, {1600, 0}), std::nullopt);
  EXPECT_EQ(puntoDiFuga({std::numeric_limits<double>::quiet_NaN(), 10}, taglia), std::nullopt);
}

}  // namespace
}  // namespace orv::ui

#include "orv_canvas_ui/src/features/mannequin/articola_sulla_vista.h"

#include <gtest/gtest.h>

#include <QTest>

#include "orv_canvas_ui/tests/features/mannequin/maglie_di_prova.h"
#include "orv_design_core/src/corpo/manichino_interact_mode.h"
#include "orv_design_core/src/surface/canvas_picture.h"
#include "orv_design_core/tests/corpo/corpi_di_prova.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;

struct ArticolaTest : ::testing::Test {
  ManualTimerService timers;
  MagliaInterna vista{timers};
  void TearDown() override { vista.dispose(); }
  void corpo() {
    ASSERT_TRUE(caricaIlCorpoDelBundle(vista));
    vista.impostaCamera({0, 0, 1});
    vista.misuraRiquadro(QSizeF(400, 800));
  }
};

TEST_F(ArticolaTest, TheBuiltInBodyGetsAHandlePerJointAndADragOnOneBendsIt) {
  corpo();
  const auto articola = ArticolaSullaVista::di(vista);
  ASSERT_TRUE(articola);
  EXPECT_EQ(ArticolaSullaVista::di(vista), articola) << "one articulation per view and mesh";
  const std::vector<Maniglia> maniglie = ArticolaSullaVista::maniglie(vista);
  EXPECT_EQ(maniglie.size(), vista.maglia()->ossa->size());
  const auto gomito =
      std::find_if(maniglie.begin(), maniglie.end(), [](const Maniglia& m) { return m.osso == "l_elbow"; });
  ASSERT_NE(gomito, maniglie.end());

  ArticolaSullaVista sopra(vista);
  sopra.resize(400, 800);
  // A tap far from every handle picks none, and the drag after it moves nothing.
  QTest::mousePress(&sopra, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(sopra.scelta(), std::nullopt);
  QTest::mouseMove(&sopra, QPoint(2, 102));
  QTest::mouseRelease(&sopra, Qt::LeftButton, {}, QPoint(2, 102));
  EXPECT_FALSE(vista.magliaInPosa());

  const QPoint su = gomito->punto.toPoint();
  QTest::mousePress(&sopra, Qt::LeftButton, {}, su);
  EXPECT_EQ(sopra.scelta(), "l_elbow");
  QTest::mouseMove(&sopra, su - QPoint(0, 100));
  EXPECT_TRUE(vista.magliaInPosa()) << "the view shows the bent arm";
  EXPECT_FALSE(vista.posaCorpo().identita());
  QTest::mouseRelease(&sopra, Qt::LeftButton, {}, su - QPoint(0, 100));
  EXPECT_EQ(sopra.scelta(), std::nullopt);

  ArticolaSullaVista::azzera(vista);
  EXPECT_TRUE(vista.posaCorpo().identita());
  EXPECT_FALSE(vista.magliaInPosa());
  EXPECT_TRUE(articola->posa().identita());

  // Another mesh: a fresh articulation, here none, since it has no skin.
  ASSERT_TRUE(waitTask(vista.caricaByte(glbDiProva(bracioDavantiAlTorso()), "memoria:/senza_ossa.glb")));
  EXPECT_EQ(ArticolaSullaVista::di(vista), nullptr);
  EXPECT_TRUE(ArticolaSullaVista::maniglie(vista).empty());
  ASSERT_TRUE(caricaIlCorpoDelBundle(vista));
  const auto di_nuovo = ArticolaSullaVista::di(vista);
  ASSERT_TRUE(di_nuovo);
  EXPECT_NE(di_nuovo, articola) << "the body read again is another mesh: a fresh articulation";
}

TEST_F(ArticolaTest, ResetWithoutAnArticulationStillRestsTheView) {
  corpo();
  vista.impostaPosaCorpo(
      PosaCorpo({{QStringLiteral("head"), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1}}}));
  ASSERT_TRUE(vista.magliaInPosa());
  MagliaInterna altra(timers);
  ArticolaSullaVista::azzera(vista);
  EXPECT_FALSE(vista.magliaInPosa());
  altra.dispose();
}

TEST(ArticolaSullaVistaPicking, TheNearestWithin72PxTheLaterOnATie) {
  const std::vector<Maniglia> m = {{"a", {100, 100}}, {"b", {140, 100}}, {"c", {300, 300}}};
  EXPECT_EQ(ArticolaSullaVista::vicina(m, {120, 100}), "b") << "equal distances: the later";
  EXPECT_EQ(ArticolaSullaVista::vicina(m, {101, 100}), "a");
  EXPECT_EQ(ArticolaSullaVista::vicina(m, {100, 172}), "a") << "72 px still grabs";
  EXPECT_EQ(ArticolaSullaVista::vicina(m, {100, 173}), std::nullopt);
  EXPECT_EQ(ArticolaSullaVista::vicina({}, {0, 0}), std::nullopt);
}

TEST(ArticolaSullaVistaPicking, HandlesAreRedDotsTheChosenOneLargerInYellow) {
  RecordingCanvas canvas;
  Maniglie({{"a", {10, 10}}, {"b", {40, 10}}}, QString("b")).paint(canvas);
  EXPECT_EQ(canvas.log(),
            (QStringList{"drawCircle (10,10) r=7 #F0FF2D55", "drawCircle (10,10) r=7 #D9FFFFFF stroke=1.5",
                         "drawCircle (40,10) r=9 #FAFFCC00", "drawCircle (40,10) r=9 #D9FFFFFF stroke=1.5"}));
  EXPECT_TRUE(
      Maniglie({{"a", {10, 10}}}, std::nullopt).shouldRepaint(Maniglie({{"a", {10, 11}}}, std::nullopt)));
  EXPECT_FALSE(
      Maniglie({{"a", {10, 10}}}, std::nullopt).shouldRepaint(Maniglie({{"a", {10, 10}}}, std::nullopt)));
  EXPECT_TRUE(Maniglie({}, QString("a")).shouldRepaint(Maniglie({}, std::nullopt)));
}

TEST(ManichinoInteractMode, TheStoredBodyName) {
  const QString female = "female", other = "Female";
  EXPECT_EQ(corpoDaNome(&female), BodySex::female);
  EXPECT_EQ(corpoDaNome(&other), BodySex::neutral);
  EXPECT_EQ(corpoDaNome(nullptr), BodySex::neutral);
  EXPECT_EQ(MagliaInterna::nomeProgetto(corpoDaNome(&female)), "female");
}

}  // namespace
}  // namespace orv::ui

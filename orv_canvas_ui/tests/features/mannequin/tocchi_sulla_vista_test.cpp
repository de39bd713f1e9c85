#include "orv_canvas_ui/src/features/mannequin/tocchi_sulla_vista.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/mannequin/tocchi_sul_corpo_interno.h"
#include "orv_canvas_ui/tests/features/mannequin/maglie_di_prova.h"
#include "orv_design_core/tests/corpo/corpi_di_prova.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;

struct TocchiTest : ::testing::Test {
  ManualTimerService timers;
  MagliaInterna modello{timers};
  TocchiSullaVista tocchi{modello};
  void TearDown() override { modello.dispose(); }
  void caricaIlBraccio() {
    ASSERT_TRUE(waitTask(modello.caricaByte(glbDiProva(bracioDavantiAlTorso()), "memoria:/t.glb")));
    modello.impostaCamera({0, 0, 1});
    modello.misuraRiquadro(QSizeF(200, 200));
  }
  float u(float x, float y) { return tocchi.mappa({x, y})[0]; }
};

TEST_F(TocchiTest, AStrokeMapsThroughTheCurrentProjectionAndATurnBuildsANewIndex) {
  EXPECT_FALSE(waitTask(tocchi.prepara())) << "no mesh";
  EXPECT_EQ(tocchi.mappa({100, 100, 3, 3}), std::vector<float>(6, 0.0f));
  EXPECT_EQ(tocchi.atlante(), nullptr);
  caricaIlBraccio();
  ASSERT_TRUE(waitTask(tocchi.prepara()));
  const auto primo = tocchi.indice();
  ASSERT_TRUE(waitTask(tocchi.prepara()));
  EXPECT_EQ(tocchi.indice(), primo) << "the same projection keeps its index";
  EXPECT_EQ(tocchi.mappa({100, 100, 5, 5}), (std::vector<float>{0.75f, 0.5f, 1, 0, 0, 0}));
  // Right of the arm the torso shows; turned by 0.5 the arm, nearer, slides over that point.
  EXPECT_LT(u(122, 100), 0.5);
  modello.gira(0.5, 0);
  ASSERT_TRUE(waitTask(tocchi.prepara()));
  EXPECT_NE(tocchi.indice(), primo);
  EXPECT_GT(u(122, 100), 0.5);
  EXPECT_TRUE(tocchi.atlante());
  EXPECT_EQ(tocchi.posaDelTratto(), std::nullopt);

  ASSERT_TRUE(
      waitTask(modello.caricaByte(glbDiProva(magliaDiQuadri({{-1, -1, 1, 1, 0}}, false)), "memoria:/n.glb")));
  EXPECT_FALSE(waitTask(tocchi.prepara())) << "a mesh without UVs";
  EXPECT_EQ(tocchi.indice(), nullptr);
}

TEST_F(TocchiTest, FacingMasksKeepTheLast32) {
  EXPECT_EQ(tocchi.davanti(0, 0), nullptr) << "no mesh";
  caricaIlBraccio();
  const auto fronte = tocchi.davanti(0, 0);
  ASSERT_TRUE(fronte);
  EXPECT_EQ(*fronte, std::vector<std::uint8_t>(8, 1));
  EXPECT_EQ(*tocchi.davanti(3.14159, 0), std::vector<std::uint8_t>(8, 0)) << "from behind";
  EXPECT_EQ(tocchi.davanti(0, 0), fronte) << "kept";
  for (int i = 0; i < 33; ++i) tocchi.davanti(0.01 * (i + 1), 0);
  EXPECT_EQ(tocchi.maschereTenute(), 32u);
  EXPECT_NE(tocchi.davanti(0, 0), fronte) << "the oldest went";
  EXPECT_EQ(tocchi.davanti(0.33, 0), tocchi.davanti(0.33, 0));
}

TEST_F(TocchiTest, WithoutANativeViewTheNativeMapperIsNeverReady) {
  ASSERT_TRUE(caricaIlCorpoDelBundle(modello));
  StencilUsdzController nativo;
  TocchiSulCorpoInterno interno(modello, nativo);
  EXPECT_FALSE(waitTask(interno.prepara()));
  EXPECT_EQ(interno.mappa({10, 10, 20, 20}), std::vector<float>(6, 0.0f));
  EXPECT_TRUE(interno.atlante());
}

}  // namespace
}  // namespace orv::ui

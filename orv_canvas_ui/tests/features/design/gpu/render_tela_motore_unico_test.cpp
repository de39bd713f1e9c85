#include "orv_canvas_ui/src/features/design/gpu/render_tela_motore_unico.h"

#include <gtest/gtest.h>

#include "platform/src/base/timer_service.h"

namespace orv::ui {
namespace {

std::array<double, 16> zoomPan(double zoom, double tx = 0, double ty = 0) {
  return {zoom, 0, 0, 0, 0, zoom, 0, 0, 0, 0, 1, 0, tx, ty, 0, 1};
}

class RenderTelaMotoreUnicoTest : public ::testing::Test {
 protected:
  RenderTelaMotoreUnicoTest() {
    motore->larghezza = 1000;
    motore->altezza = 500;
    tela.setDimensione(QSizeF(1000, 500));
  }
  // Runs the frame's after-frame hooks, as a produced frame does.
  void fotogramma() {
    std::vector<std::function<void()>> dovuti;
    dovuti.swap(dopo);
    for (auto& f : dovuti) f();
  }
  RenderTelaMotoreUnico::Ganci ganci() {
    return {[this] { ++ridisegni; }, [this] { ++fotogrammiChiesti; },
            [this](std::function<void()> f) { dopo.push_back(std::move(f)); }};
  }

  ManualTimerService timers;
  std::shared_ptr<MotoreGpu> motore = std::make_shared<MotoreGpu>(&timers);
  int ridisegni = 0;
  int fotogrammiChiesti = 0;
  std::vector<std::function<void()>> dopo;
  RenderTelaMotoreUnico tela{motore, 1, ganci()};
};

TEST_F(RenderTelaMotoreUnicoTest, ScaleAndViewFollowTheTransformAndThePixelRatio) {
  tela.setDensita(2);
  tela.setDimensione(QSizeF(500, 250));  // the engine drawn at half its pixels
  tela.setTrasformazione(zoomPan(0.8, 10, 20));
  EXPECT_DOUBLE_EQ(tela.scalaSulloSchermo(), 2 * 0.8 * 0.5);
  const auto v = tela.vistaSulloSchermo();
  ASSERT_TRUE(v);
  EXPECT_DOUBLE_EQ(v->a, 0.8);
  EXPECT_DOUBLE_EQ(v->tx, 20);
  EXPECT_DOUBLE_EQ(v->ty, 40);
  tela.setTrasformazione(zoomPan(0));
  EXPECT_FALSE(tela.vistaSulloSchermo());
}

TEST_F(RenderTelaMotoreUnicoTest, FilterChangesAtTheThresholdAndPerPercentBelowIt) {
  struct Case {
    double prima, dopo;
    bool cambia;
  };
  for (const Case& c : {Case{0.71, 0.69, true}, Case{0.69, 0.71, true}, Case{0.5, 0.504, false},
                        Case{0.5, 0.506, true}, Case{0.8, 1.5, false}, Case{0.7, 0.7, false}})
    EXPECT_EQ(RenderTelaMotoreUnico::cambiaIlFiltro(c.prima, c.dopo), c.cambia) << c.prima << " " << c.dopo;
}

TEST_F(RenderTelaMotoreUnicoTest, RepaintsOnEngineChangesWhileAttachedOnly) {
  tela.attach();
  motore->notifyListeners();
  EXPECT_EQ(ridisegni, 1);
  tela.setMotore(motore);
  EXPECT_EQ(ridisegni, 1);
  tela.setDensita(1);
  EXPECT_EQ(ridisegni, 1);
  tela.setDensita(2);
  EXPECT_EQ(ridisegni, 2);
  auto altro = std::make_shared<MotoreGpu>(&timers);
  tela.setMotore(altro);
  EXPECT_EQ(ridisegni, 3);
  motore->notifyListeners();
  EXPECT_EQ(ridisegni, 3);
  altro->notifyListeners();
  EXPECT_EQ(ridisegni, 4);
  tela.detach();
  altro->notifyListeners();
  fotogramma();
  EXPECT_TRUE(dopo.empty());  // the hook loop ends after a detach
  tela.attach();
  altro->notifyListeners();
  EXPECT_EQ(ridisegni, 5);
  EXPECT_EQ(dopo.size(), 1u);
}

TEST_F(RenderTelaMotoreUnicoTest, AnEngineWithoutSizePaintsNothingAndTheHookOnlyReregisters) {
  motore->larghezza = 0;
  tela.attach();
  EXPECT_FALSE(tela.paint());
  fotogramma();
  EXPECT_EQ(ridisegni, 0);
  EXPECT_EQ(dopo.size(), 1u);
}

TEST_F(RenderTelaMotoreUnicoTest, ZoomCrossingTheFilterRepaintsAfterTheFrame) {
  tela.attach();
  tela.setTrasformazione(zoomPan(0.71));
  ASSERT_TRUE(tela.paint());
  fotogramma();
  EXPECT_EQ(ridisegni, 0);
  tela.setTrasformazione(zoomPan(0.69));
  fotogramma();
  EXPECT_EQ(ridisegni, 1);
}

TEST_F(RenderTelaMotoreUnicoTest, ASubPixelPanRepaintsOnceAtRestAsStill) {
  tela.attach();
  tela.paint();
  fotogramma();
  tela.setTrasformazione(zoomPan(1, 0.5, 0));
  fotogramma();  // moved: unsettled
  EXPECT_EQ(tela.fotogrammiStabili(), 0);
  EXPECT_GT(fotogrammiChiesti, 0);
  const auto moving = tela.paint();
  EXPECT_TRUE(moving->inMovimento);
  fotogramma();
  fotogramma();
  EXPECT_EQ(ridisegni, 0);
  fotogramma();
  EXPECT_EQ(ridisegni, 1);
  const auto still = tela.paint();
  EXPECT_FALSE(still->inMovimento);
  for (int i = 0; i < 5; ++i) fotogramma();
  EXPECT_EQ(ridisegni, 1);
}

TEST_F(RenderTelaMotoreUnicoTest, AWholePixelPanWithoutPaintNeedsNoRepaintAtRest) {
  tela.attach();
  tela.paint();
  fotogramma();
  tela.setTrasformazione(zoomPan(1, 3, -2));
  for (int i = 0; i < 6; ++i) fotogramma();
  EXPECT_EQ(ridisegni, 0);
}

}  // namespace
}  // namespace orv::ui

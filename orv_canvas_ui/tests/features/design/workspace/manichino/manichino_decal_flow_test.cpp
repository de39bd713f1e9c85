#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_decal_flow.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_paint.h"
#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/workspace/manichino/nativa_di_prova.h"
#include "orv_canvas_ui/tests/features/mannequin/maglie_di_prova.h"
#include "orv_design_core/tests/corpo/corpi_di_prova.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;

// The flow over the rig zone's scripted native view and skin painter, with the section's
// side recorded.
struct DecalFlowTest : ::testing::Test {
  SessioneNativaDiProva sessione;
  VistaNativaDiProva vista;
  ManualFrameScheduler frames;
  ManualTimerService timers;
  ManichinoUvPaintController pittore{vista, frames};
  MagliaInterna corpo{timers};
  bool corpoInPosa = false;
  std::optional<QByteArray> foto = QByteArray("PNG");
  std::vector<QString> livelli;
  std::vector<QString> avvisi;
  int salvataggi = 0;
  int aggiornamenti = 0;
  std::unique_ptr<ManichinoDecalFlow> flow;

  void SetUp() override {
    pittore.apriSessione = [this] { return sessione.apri(); };
    ManichinoDecalFlow::Ganci g;
    g.pittore = [this](ManichinoMotherZone) -> ManichinoUvPaintController& { return pittore; };
    g.vista = [this](ManichinoMotherZone) -> StencilUsdzController& { return vista; };
    g.zonaAttiva = [] { return ManichinoMotherZone::rig; };
    g.magliaInPosa = [this] { return corpoInPosa ? &corpo : nullptr; };
    g.scegliFoto = [this]() -> QCoro::Task<std::optional<QByteArray>> { co_return foto; };
    g.aggiungiLivello = [this](ManichinoMotherZone, const QString& nome) {
      livelli.push_back(nome);
      return QStringLiteral("livello-%1").arg(livelli.size());
    };
    g.salvaSessione = [this]() -> QCoro::Task<> {
      ++salvataggi;
      co_return;
    };
    g.avvisoErrore = [this](const QString& t) { avvisi.push_back(t); };
    g.aggiorna = [this] { ++aggiornamenti; };
    flow = std::make_unique<ManichinoDecalFlow>(timers, std::move(g));
  }
  void TearDown() override {
    vista.lascia();
    flow.reset();
    corpo.dispose();
  }
  int bakeDelCandidato() {
    int n = 0;
    for (const auto& b : sessione.bakes()) n += b.bytes == "PNG";
    return n;
  }
  static QString testo(const char* chiave) { return S::current()->t(QString::fromLatin1(chiave)); }
};

TEST_F(DecalFlowTest, OpacityChangesDuringABakeFoldIntoOneMoreBakeAfterThePause) {
  vista.trattieni();
  waitTask(flow->_pickDecalForActiveZone());
  ASSERT_TRUE(flow->decalAttivo());
  EXPECT_TRUE(flow->decalProiettato());
  EXPECT_DOUBLE_EQ(flow->opacitaDecal(), 0.9);
  EXPECT_TRUE(flow->bakeInCorso());
  for (double o : {0.8, 0.7, 0.6, 0.5, 0.4}) flow->_setDecalOpacity(o);
  EXPECT_EQ(vista.proiettoriChiesti, 1);

  vista.lascia();
  EXPECT_FALSE(flow->bakeInCorso());
  EXPECT_EQ(bakeDelCandidato(), 1);
  EXPECT_TRUE(flow->pausaArmata());
  timers.advance(59'000);
  EXPECT_EQ(vista.proiettoriChiesti, 1);
  timers.advance(1'000);
  EXPECT_EQ(vista.proiettoriChiesti, 2);
  const auto bakes = sessione.bakes();
  ASSERT_FALSE(bakes.empty());
  EXPECT_DOUBLE_EQ(bakes.back().opacity, 0.4);
  // Nothing asked meanwhile: no third bake.
  timers.advance(200'000);
  EXPECT_EQ(vista.proiettoriChiesti, 2);
  EXPECT_FALSE(flow->pausaArmata());
}

TEST_F(DecalFlowTest, APreviewWithNoProjectorFallsBackToTheFlatPreview) {
  vista.proiettore.reset();
  waitTask(flow->_pickDecalForActiveZone());
  ASSERT_TRUE(flow->decalAttivo());
  EXPECT_FALSE(flow->decalProiettato());
  const int chiesti = vista.proiettoriChiesti;
  const int camere = vista.camereAzzerate;
  flow->_setDecalOpacity(0.3);
  timers.advance(200'000);
  EXPECT_EQ(vista.proiettoriChiesti, chiesti);
  EXPECT_EQ(vista.camereAzzerate, camere + 1);
  EXPECT_DOUBLE_EQ(flow->opacitaDecal(), 0.3);
}

TEST_F(DecalFlowTest, ApplyingAddsANumberedLayerForTheBakedImage) {
  waitTask(flow->_pickDecalForActiveZone());
  flow->_setDecalOpacity(0.5);
  waitTask(flow->_applyDecal());
  ASSERT_EQ(livelli.size(), 1u);
  EXPECT_EQ(livelli[0], testo("workspace.manichino_image_layer") + QStringLiteral(" 1"));
  ASSERT_EQ(pittore.immagini().size(), 1u);
  EXPECT_EQ(pittore.immagini()[0].layerId, QStringLiteral("livello-1"));
  EXPECT_DOUBLE_EQ(pittore.immagini()[0].opacity, 0.5);
  EXPECT_EQ(salvataggi, 1);
  EXPECT_FALSE(flow->decalAttivo());
  EXPECT_FALSE(flow->zonaDecal());
  EXPECT_FALSE(flow->applicandoDecal());
  EXPECT_TRUE(avvisi.empty());
  // The bake drained before the apply: no preview is left to run.
  timers.advance(200'000);
  EXPECT_FALSE(flow->pausaArmata());
}

TEST_F(DecalFlowTest, AFailedApplyShowsTheErrorAndKeepsTheDecal) {
  waitTask(flow->_pickDecalForActiveZone());
  timers.advance(100'000);
  sessione.pass = "failed";
  waitTask(flow->_applyDecal());
  EXPECT_EQ(avvisi, (std::vector<QString>{testo("workspace.manichino_decal_failed")}));
  EXPECT_TRUE(flow->decalAttivo());
  EXPECT_TRUE(livelli.empty());
  EXPECT_EQ(salvataggi, 0);
  EXPECT_TRUE(pittore.immagini().empty());

  // Flat decals bake on their own; here too a failed one stays.
  flow->_dismissDecal();
  vista.proiettore.reset();
  waitTask(flow->_pickDecalForActiveZone());
  ASSERT_FALSE(flow->decalProiettato());
  waitTask(flow->_applyDecal());
  EXPECT_EQ(avvisi.size(), 2u);
  EXPECT_TRUE(flow->decalAttivo());
}

TEST_F(DecalFlowTest, CancellingDropsThePreviewAndApplyingNothingJustCloses) {
  pittore.seedTruth({}, {ManichinoUvImage("A", {1}, 1)});
  waitTask(flow->_pickDecalForActiveZone());
  sessione.bakes();
  waitTask(flow->_cancelDecal());
  EXPECT_FALSE(flow->decalAttivo());
  std::vector<QByteArray> dopo;
  for (const auto& b : sessione.bakes()) dopo.push_back(b.bytes);
  EXPECT_EQ(dopo, (std::vector<QByteArray>{"reset", "A"}));
  EXPECT_EQ(vista.continua.back(), false);

  // Nothing pending: apply only closes the bar.
  const int prima = aggiornamenti;
  waitTask(flow->_applyDecal());
  EXPECT_GT(aggiornamenti, prima);
  EXPECT_TRUE(livelli.empty());
  EXPECT_TRUE(sessione.bakes().empty());
  // No photo picked: nothing pending.
  foto.reset();
  waitTask(flow->_pickDecalForActiveZone());
  EXPECT_FALSE(flow->decalAttivo());
}

TEST_F(DecalFlowTest, DuringAPlacementOnTheBodyTheBarActsOnThePlacement) {
  ASSERT_TRUE(waitTask(corpo.caricaByte(glbDiProva(bracioDavantiAlTorso(), pngDiProva(64, 32, 0xFFFFFFFF)),
                                        "memoria:/decal.glb")));
  corpo.impostaCamera({0, 0, 1});
  corpo.misuraRiquadro(QSizeF(200, 200));
  ASSERT_TRUE(corpo.iniziaPosa(pngDiProva(10, 10, 0xFF000000)));
  corpoInPosa = true;

  flow->_setDecalOpacity(0.35);
  EXPECT_DOUBLE_EQ(corpo.posa().op, 0.35);
  EXPECT_DOUBLE_EQ(flow->opacitaDecal(), 0.35);
  EXPECT_FALSE(flow->decalAttivo());

  waitTask(flow->_cancelDecal());
  EXPECT_FALSE(corpo.haDisegno());
  EXPECT_TRUE(corpo.avvolti().empty());

  ASSERT_TRUE(corpo.iniziaPosa(pngDiProva(10, 10, 0xFF000000)));
  auto applica = flow->_applyDecal();
  timers.advance(200'000);
  waitTask(std::move(applica));
  EXPECT_EQ(corpo.avvolti().size(), 1u);
  EXPECT_FALSE(corpo.haDisegno());
  EXPECT_EQ(salvataggi, 1);
  EXPECT_TRUE(livelli.empty());
  EXPECT_EQ(vista.proiettoriChiesti, 0);
}

}  // namespace
}  // namespace orv::ui

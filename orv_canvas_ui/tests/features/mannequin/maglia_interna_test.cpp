#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "orv_canvas_ui/src/services/file_della_maglia.h"
#include "orv_canvas_ui/tests/features/mannequin/maglie_di_prova.h"
#include "orv_design_core/tests/corpo/corpi_di_prova.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;

struct MagliaInternaTest : ::testing::Test {
  ManualTimerService timers;
  // Each print takes 10 ms of the manual clock.
  MagliaInterna modello{timers,
                        [this](QImage d, QImage p, PianoAvvolgimentoPtr piano,
                               PosaAvvolgimento posa) -> QCoro::Task<std::optional<QImage>> {
                          co_await delay(timers, 10'000);
                          co_return avvolgiSullaPelle(d, p, *piano, posa);
                        }};
  QStringList log;

  void SetUp() override {
    Logger::instance().setSink([this](const QString& riga) { log << riga; });
  }
  void TearDown() override {
    Logger::instance().setSink({});
    modello.dispose();
  }
  void caricaIlBraccio(std::optional<QByteArray> tessitura = pngDiProva(64, 32, 0xFFFFFFFF)) {
    ASSERT_TRUE(
        waitTask(modello.caricaByte(glbDiProva(bracioDavantiAlTorso(), tessitura), "memoria:/b.glb")));
    modello.impostaCamera({0, 0, 1});
    modello.misuraRiquadro(QSizeF(200, 200));
    timers.advance(200'000);
  }
};

TEST_F(MagliaInternaTest, MovesDuringARenderCollapseIntoOneMoreRender70msAfterItEnds) {
  caricaIlBraccio();
  const int prima = modello.anteprimeAvviate();
  ASSERT_TRUE(modello.iniziaPosa(pngDiProva(10, 10, 0xFF000000)));
  EXPECT_EQ(modello.anteprimeAvviate(), prima + 1);  // ends at 10 ms
  for (int i = 0; i < 10; ++i) {
    modello.muoviPosa(modello.posa().copia(0.3 + i * 0.01));
    timers.advance(2'000);
  }
  EXPECT_EQ(modello.anteprimeAvviate(), prima + 1);
  EXPECT_FALSE(modello.anteprima().isNull());
  timers.advance(59'000);  // 79 ms
  EXPECT_EQ(modello.anteprimeAvviate(), prima + 1);
  timers.advance(1'000);
  EXPECT_EQ(modello.anteprimeAvviate(), prima + 2);
  timers.advance(500'000);
  EXPECT_EQ(modello.anteprimeAvviate(), prima + 2);
}

TEST_F(MagliaInternaTest, ApplyNeedsAPendingDesignAndUvs) {
  caricaIlBraccio();
  EXPECT_FALSE(waitTask(modello.applica({})));
  EXPECT_TRUE(modello.avvolti().empty());
  ASSERT_TRUE(
      waitTask(modello.caricaByte(glbDiProva(magliaDiQuadri({{-1, -1, 1, 1, 0}}, false)), "memoria:/n.glb")));
  ASSERT_TRUE(modello.iniziaPosa(pngDiProva(4, 4, 0xFF000000)));
  EXPECT_FALSE(waitTask(modello.applica({})));
  EXPECT_TRUE(modello.avvolti().empty());
  EXPECT_TRUE(modello.haDisegno());
}

TEST_F(MagliaInternaTest, AppliedDesignsBakeAndComeBackFromTheProject) {
  caricaIlBraccio();
  ASSERT_TRUE(modello.iniziaPosa(pngDiProva(10, 10, 0xFF000000)));
  modello.muoviPosa(modello.posa().copia({}, {}, 3.0));
  bool chiamato = false;
  auto applica = modello.applica([&]() -> QCoro::Task<> {
    chiamato = true;
    co_return;
  });
  timers.advance(20'000);
  ASSERT_TRUE(waitTask(std::move(applica)));
  EXPECT_TRUE(chiamato);
  EXPECT_FALSE(modello.haDisegno());
  ASSERT_FALSE(modello.pelleCotta().isNull());
  const QImage cotta = modello.pelleCotta();
  const std::vector<Json> progetto = modello.perIlProgetto();
  ASSERT_EQ(progetto.size(), 1u);

  // A NaN written as null, or a bad entry, is skipped: the entries after it stay.
  std::vector<Json> conGuasti = {Json{{"png", "x"}}, progetto[0]};
  conGuasti.front() = progetto[0];
  conGuasti.front()["cam"]["yaw"] = nullptr;
  auto rifai = modello.daProgetto(conGuasti);
  timers.advance(20'000);
  waitTask(std::move(rifai));
  EXPECT_EQ(modello.avvolti().size(), 1u);
  EXPECT_EQ(modello.pelleCotta(), cotta);

  auto vuoto = modello.daProgetto({});
  waitTask(std::move(vuoto));
  EXPECT_TRUE(modello.pelleCotta().isNull());
  EXPECT_EQ(modello.pelleMostrata().cacheKey(), modello.pelle().cacheKey());
}

TEST_F(MagliaInternaTest, AReBakeBegunBeforeALoadLandsOnNothing) {
  caricaIlBraccio();
  ASSERT_TRUE(modello.iniziaPosa(pngDiProva(10, 10, 0xFF000000)));
  timers.advance(100'000);
  auto applica = modello.applica({});
  // A new body arrives while the print is still under way.
  ASSERT_TRUE(waitTask(modello.caricaByte(glbDiProva(bracioDavantiAlTorso(), pngDiProva(8, 8, 0xFF00FF00)),
                                          "memoria:/c.glb")));
  timers.advance(20'000);
  waitTask(std::move(applica));
  EXPECT_TRUE(modello.pelleCotta().isNull());
  EXPECT_EQ(modello.pelle().size(), QSize(8, 8));
}

TEST_F(MagliaInternaTest, APreviewBegunBeforeALoadLandsOnNothing) {
  caricaIlBraccio();
  ASSERT_TRUE(modello.iniziaPosa(pngDiProva(10, 10, 0xFF000000)));  // its print ends at 10 ms
  ASSERT_TRUE(waitTask(modello.caricaByte(glbDiProva(bracioDavantiAlTorso(), pngDiProva(8, 8, 0xFF00FF00)),
                                          "memoria:/p.glb")));
  timers.advance(10'000);
  EXPECT_TRUE(modello.anteprima().isNull());
  // The next preview prints on the new skin.
  timers.advance(200'000);
  EXPECT_EQ(modello.anteprima().size(), QSize(8, 8));
}

TEST_F(MagliaInternaTest, TheBuiltInBodyPosesAndComesBackToRest) {
  ASSERT_TRUE(caricaIlCorpoDelBundle(modello));
  EXPECT_TRUE(modello.avvolgibile());
  ASSERT_TRUE(modello.maglia()->haOssa());
  std::vector<double> gomito = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
  modello.impostaPosaCorpo(PosaCorpo({{QStringLiteral("l_elbow"), gomito}}));
  ASSERT_TRUE(modello.magliaInPosa());
  EXPECT_EQ(modello.magliaMostrata(), modello.magliaInPosa());
  modello.impostaPosaCorpo(PosaCorpo::riposo());
  EXPECT_FALSE(modello.magliaInPosa());
  EXPECT_EQ(modello.magliaMostrata(), modello.maglia());
}

TEST_F(MagliaInternaTest, LoadingFromFilesAndItsFailures) {
  const QString percorso = QStringLiteral("memoria:/corpo.glb");
  waitTask(FileDellaMaglia::scrivi(percorso, glbDiProva(bracioDavantiAlTorso())));
  ASSERT_TRUE(waitTask(modello.carica(percorso)));
  EXPECT_EQ(modello.pelle().size(), QSize(1024, 1024));
  EXPECT_EQ(modello.pelle().pixel(3, 900), MagliaInterna::kPelleDiBase);
  FileDellaMaglia::dimentica(percorso);
  EXPECT_TRUE(waitTask(modello.carica(percorso)));  // not read again
  EXPECT_FALSE(waitTask(modello.carica(percorso, true)));
  EXPECT_TRUE(log.join('\n').contains("il file non esiste"));

  const MagliaGlbPtr prima = modello.maglia();
  EXPECT_FALSE(waitTask(modello.caricaByte(
      glbDiProva(MagliaGlb::crea({0, 0, 0, 1, 0, 0, 0, 1, 0}, {}, {}, {})), "memoria:/vuoto.glb")));
  EXPECT_TRUE(log.join('\n').contains("nessun triangolo in memoria:/vuoto.glb"))
      << log.join('\n').toStdString();
  EXPECT_FALSE(waitTask(modello.caricaByte("non un glb", "memoria:/rotto.glb")));
  EXPECT_EQ(modello.maglia(), prima);

  EXPECT_TRUE(waitTask(
      modello.caricaByte(glbDiProva(bracioDavantiAlTorso(), QByteArray("\x89PNG rotto")), "memoria:/t.glb")));
  EXPECT_TRUE(log.join('\n').contains("immagine illeggibile"));
  EXPECT_EQ(modello.pelle().pixel(0, 0), MagliaInterna::kPelleDiBase);
}

TEST_F(MagliaInternaTest, ViewControlsKeepOldValuesForNonNumbers) {
  caricaIlBraccio();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const CameraMaglia prima = modello.camera();
  modello.impostaCamera({nan, 0, 1});
  modello.gira(nan, nan);
  modello.ingrandisci(nan);
  EXPECT_EQ(modello.camera(), prima);
  modello.misuraRiquadro(QSizeF(nan, 100));
  modello.misuraRiquadro(QSizeF(0, 100));
  EXPECT_EQ(modello.riquadro(), QSizeF(200, 200));
  EXPECT_EQ(MagliaInterna::glbAccantoAllUsdz("a/b.usdz"), "a/b.glb");
  EXPECT_EQ(MagliaInterna::glbAccantoAllUsdz("a.b/c"), std::nullopt);
  EXPECT_EQ(MagliaInterna::nomeProgetto(BodySex::female), "female");
}

}  // namespace
}  // namespace orv::ui

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_paint.h"
#include "orv_canvas_ui/tests/features/design/workspace/manichino/nativa_di_prova.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;

// A controller on the scripted native view and session.
struct UvDecalTest : ::testing::Test {
  SessioneNativaDiProva sessione;
  VistaNativaDiProva vista;
  ManualFrameScheduler frames;
  std::unique_ptr<ManichinoUvPaintController> c = nuovo();

  std::unique_ptr<ManichinoUvPaintController> nuovo() {
    auto controller = std::make_unique<ManichinoUvPaintController>(vista, frames);
    controller->apriSessione = [this] { return sessione.apri(); };
    return controller;
  }
  static DesignLayerPtr livello(const QString& id, bool visibile = true, double opacita = 1) {
    auto l = std::make_shared<DesignLayer>();
    l->id = id;
    l->visible = visibile;
    l->opacity = opacita;
    return l;
  }
  // Two committed images standing for layers "a" and "b".
  void dueImmagini() {
    c->seedTruth({}, {ManichinoUvImage("A", {1}, 0.8, std::nullopt, QStringLiteral("a")),
                      ManichinoUvImage("B", {2}, 0.5, std::nullopt, QStringLiteral("b"), true, 0.5)});
  }
  static std::vector<QByteArray> soloByte(const std::vector<SessioneNativaDiProva::Bake>& bakes) {
    std::vector<QByteArray> out;
    for (const auto& b : bakes) out.push_back(b.bytes);
    return out;
  }
};

TEST_F(UvDecalTest, BakingNeedsTheSessionAndTheRegisteredMesh) {
  ASSERT_TRUE(waitTask(c->ensureBake()));
  EXPECT_TRUE(c->bakeReady());
  // Registered once.
  ASSERT_TRUE(waitTask(c->ensureBake()));
  const auto m = sessione.host->methods();
  EXPECT_EQ(std::count(m.begin(), m.end(), "meshUpsert"), 1);

  // No mesh from the native view; no session at all; engine mode.
  vista.conMaglia = false;
  auto senzaMaglia = nuovo();
  EXPECT_FALSE(waitTask(senzaMaglia->ensureBake()));
  EXPECT_FALSE(senzaMaglia->bakeReady());
  vista.conMaglia = true;
  auto senzaSessione = nuovo();
  senzaSessione->apriSessione = [] { return std::nullopt; };
  EXPECT_FALSE(waitTask(senzaSessione->ensureBake()));
  auto motore = nuovo();
  motore->usaMotore = true;
  EXPECT_FALSE(waitTask(motore->ensureBake()));
  EXPECT_FALSE(waitTask(motore->previewDecal("X", 1)));
  EXPECT_EQ(waitTask(motore->commitDecal("X", 1)), std::nullopt);
}

TEST_F(UvDecalTest, APreviewBakesTheVisibleCommittedImagesThenTheCandidate) {
  ASSERT_TRUE(waitTask(c->ensureBake()));
  c->seedTruth(
      {}, {ManichinoUvImage("A", {1}, 0.8), ManichinoUvImage("H", {3}, 1, std::nullopt, std::nullopt, false),
           ManichinoUvImage("B", {2}, 0.9, std::nullopt, std::nullopt, true, 2.0)});
  ASSERT_TRUE(waitTask(c->previewDecal("X", 0.7)));
  const auto bakes = sessione.bakes();
  EXPECT_EQ(soloByte(bakes), (std::vector<QByteArray>{"reset", "A", "B", "X"}));
  EXPECT_DOUBLE_EQ(bakes[1].opacity, 0.8);
  // Opacity × layer opacity, clamped to 1.
  EXPECT_DOUBLE_EQ(bakes[2].opacity, 1.0);
  EXPECT_DOUBLE_EQ(bakes[3].opacity, 0.7);
  EXPECT_FALSE(bakes[3].diagnostics);
  EXPECT_EQ(c->immagini().size(), 3u);

  // Dropping the preview bakes the committed images alone.
  waitTask(c->resetPreview());
  EXPECT_EQ(soloByte(sessione.bakes()), (std::vector<QByteArray>{"reset", "A", "B"}));

  // No projector: nothing baked.
  vista.proiettore.reset();
  EXPECT_FALSE(waitTask(c->previewDecal("X", 0.7)));
  EXPECT_TRUE(sessione.bakes().empty());
}

TEST_F(UvDecalTest, OnlyAPassThatEndsInOkCountsAsBaked) {
  struct Caso {
    std::string pass;
    bool cotto;
  };
  for (const Caso& caso : {Caso{"ok", true}, Caso{"mesh>stack>ok", true}, Caso{"nok", false},
                           Caso{"ok>failed", false}, Caso{"", false}}) {
    sessione.pass = caso.pass;
    EXPECT_EQ(waitTask(c->previewDecal("X", 1)), caso.cotto) << caso.pass;
  }
  sessione.host->scripts["bakeTargetImage"] = [](const Json&) {
    return metal::ChannelReply::success(Json{{"pass", 1}});
  };
  EXPECT_FALSE(waitTask(c->previewDecal("X", 1)));
}

TEST_F(UvDecalTest, ACommittedDecalIsRecordedWithItsProjector) {
  ASSERT_TRUE(waitTask(c->ensureBake()));
  dueImmagini();
  sessione.bakes();
  vista.proiettore = std::vector<double>{4, 5, 6};
  const std::optional<ManichinoUvImage> nuova = waitTask(c->commitDecal("X", 0.6));
  ASSERT_TRUE(nuova);
  EXPECT_EQ(nuova->bytes, QByteArray("X"));
  EXPECT_EQ(nuova->projector, (std::vector<double>{4, 5, 6}));
  EXPECT_DOUBLE_EQ(nuova->opacity, 0.6);
  EXPECT_TRUE(nuova->visible);
  EXPECT_DOUBLE_EQ(nuova->layerOpacity, 1);
  EXPECT_FALSE(nuova->layerId);
  const auto bakes = sessione.bakes();
  EXPECT_EQ(soloByte(bakes), (std::vector<QByteArray>{"reset", "A", "B", "X"}));
  EXPECT_TRUE(bakes.back().diagnostics);
  ASSERT_EQ(c->immagini().size(), 3u);
  c->legaUltimaImmagine(QStringLiteral("nuovo"));
  EXPECT_EQ(c->immagini().back().layerId, QStringLiteral("nuovo"));

  // Baked on its own, between two continuous-rendering switches; a failed pass records nothing.
  vista.continua.clear();
  ASSERT_TRUE(waitTask(c->bakeCurrentDecal("Y", 0.4)));
  EXPECT_EQ(soloByte(sessione.bakes()), (std::vector<QByteArray>{"Y"}));
  EXPECT_EQ(vista.continua, (std::vector<bool>{true, false}));
  EXPECT_EQ(c->immagini().size(), 4u);
  sessione.pass = "failed";
  EXPECT_FALSE(waitTask(c->bakeCurrentDecal("Z", 0.4)));
  EXPECT_FALSE(waitTask(c->commitDecal("Z", 0.4)));
  EXPECT_EQ(c->immagini().size(), 4u);
}

TEST_F(UvDecalTest, ImagesFollowTheirLayers) {
  ASSERT_TRUE(waitTask(c->ensureBake()));
  dueImmagini();
  sessione.bakes();
  // Nothing differs: nothing baked.
  EXPECT_FALSE(waitTask(c->syncImagesWithLayers({livello("a", true, 1), livello("b", true, 0.5)})));
  EXPECT_TRUE(sessione.bakes().empty());

  // Hiding a's layer re-bakes without it.
  EXPECT_TRUE(waitTask(c->syncImagesWithLayers({livello("a", false, 1), livello("b", true, 0.5)})));
  EXPECT_FALSE(c->immagini()[0].visible);
  EXPECT_EQ(soloByte(sessione.bakes()), (std::vector<QByteArray>{"reset", "B"}));

  // Deleting b's layer removes the image; a layer's opacity reaches the other.
  EXPECT_TRUE(waitTask(c->syncImagesWithLayers({livello("a", true, 0.25)})));
  ASSERT_EQ(c->immagini().size(), 1u);
  EXPECT_EQ(c->immagini()[0].layerId, QStringLiteral("a"));
  EXPECT_TRUE(c->immagini()[0].visible);
  EXPECT_DOUBLE_EQ(c->immagini()[0].layerOpacity, 0.25);
  const auto bakes = sessione.bakes();
  EXPECT_EQ(soloByte(bakes), (std::vector<QByteArray>{"reset", "A"}));
  EXPECT_DOUBLE_EQ(bakes[1].opacity, 0.2);

  // An image with no layer is left alone.
  c->seedTruth({}, {ManichinoUvImage("L", {1})});
  EXPECT_FALSE(waitTask(c->syncImagesWithLayers({})));
  EXPECT_EQ(c->immagini().size(), 1u);
}

TEST_F(UvDecalTest, ARestoreTakesTheLayersStateWithoutBakingOrDropping) {
  ASSERT_TRUE(waitTask(c->ensureBake()));
  dueImmagini();
  sessione.bakes();
  c->adoptLayerState({livello("a", false, 0.3)});
  ASSERT_EQ(c->immagini().size(), 2u);
  EXPECT_FALSE(c->immagini()[0].visible);
  EXPECT_DOUBLE_EQ(c->immagini()[0].layerOpacity, 0.3);
  EXPECT_TRUE(c->immagini()[1].visible);
  EXPECT_DOUBLE_EQ(c->immagini()[1].layerOpacity, 0.5);
  EXPECT_TRUE(sessione.bakes().empty());
}

}  // namespace
}  // namespace orv::ui

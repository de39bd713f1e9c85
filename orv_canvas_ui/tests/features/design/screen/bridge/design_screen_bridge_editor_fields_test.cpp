// The editor's fonts, measures, finished stencils, personal results and generate run as
// the workspace reaches them through the bridge.

#include <gtest/gtest.h>

#include <numbers>

#include "orv_canvas_ui/src/features/design/ai/genera_opzioni.h"
#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_settings_ai_apply.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/text_ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_state_providers.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"
#include "platform/testing/test_support.h"
#include "tools/backend_standin/backend_standin.h"

namespace orv::ui {
namespace {

// An editor on a 840 px canvas of a 210 mm document (40 px/cm) with one draft layer, owning
// the bridge, and a host that serves pictures.
struct EditorFields : ::testing::Test {
  standin::BackendStandin images{standin::StandinOptions{false, 0, {}}};
  AppContainer app;
  ManualTimerService timers{1'700'000'000'000'000};
  std::unique_ptr<DesignScreenState> s;
  std::shared_ptr<DesignScreenBridge> bridge = app.container.read(designScreenBridgeProvider);

  EditorFields() {
    DesignScreenServices services = designScreenServicesOf(app.container);
    services.timers = &timers;
    s = testing::editorOnA4Canvas(services);
    (*a()._docLayers())[0]->layerKind = DesignLayerKind::draft;
    bridge->prendiPossesso(std::make_shared<const int>(1));
  }
  ~EditorFields() override { HttpSession::closeIdleConnections(); }

  CanvasStateAccessors a() { return CanvasStateAccessors(*s); }
  DesignLayerPtr layer(std::size_t i) { return (*a()._docLayers())[i]; }
  void publish() { DesignScreenBridgeSelectionSync(*s)._syncUnifiedSelectionBridge(); }
  int epoch() { return app.container.read(unifiedSelectionEpochProvider); }
  QString served(const char* path, int w = 100, int h = 200) {
    images.setReply(
        "GET", path,
        standin::CannedReply{200, testing::pngOf(testing::filled(w, h, Qt::black)).toStdString()});
    return QString::fromStdString(images.baseUrl()) + QString::fromLatin1(path);
  }
};

TEST_F(EditorFields, TheFontJobsAndReadyFontsAreCopiedInTheirOrderAtEveryPublication) {
  const std::shared_ptr<TextAiJobsRecord> text = TextAiJobsRecord::of(*s);
  text->_textFontJobs = {{QStringLiteral("f2"), QStringLiteral("Gotica"), 40},
                         {QStringLiteral("f1"), QStringLiteral("Corsivo"), 5}};
  text->_textFontReady = {{QStringLiteral("ready_f0"), QStringLiteral("Tondo"), QStringLiteral("Tondo")},
                          {QStringLiteral("store_Rune"), QStringLiteral("Rune"), QStringLiteral("Rune")}};
  publish();
  EXPECT_EQ(bridge->textFontJobs, text->_textFontJobs);
  EXPECT_EQ(bridge->textFontReady, text->_textFontReady);

  text->_textFontJobs.erase(text->_textFontJobs.begin());
  text->_textFontReady.clear();
  publish();
  ASSERT_EQ(bridge->textFontJobs.size(), 1u) << "rebuilt, not appended";
  EXPECT_EQ(bridge->textFontJobs[0].jobId, QStringLiteral("f1"));
  EXPECT_TRUE(bridge->textFontReady.empty());
}

TEST_F(EditorFields, TheSelectionMeasuresAreReadAndTypedThroughTheBridge) {
  publish();
  ASSERT_TRUE(bridge->misureSelezione);
  ASSERT_TRUE(bridge->impostaMisureSelezione);
  EXPECT_FALSE(bridge->misureSelezione()) << "nothing selected";
  a()._tool(DrawTool::select);
  a()._selectedLayerBounds(QRectF(0, 0, 400, 200));
  a()._layerSelectionAngle(std::numbers::pi / 2);
  const std::optional<MisureSelezione> read = bridge->misureSelezione();
  ASSERT_TRUE(read);
  EXPECT_DOUBLE_EQ(read->larghezzaCm, 10);
  EXPECT_DOUBLE_EQ(read->altezzaCm, 5);
  EXPECT_NEAR(read->gradi, 90, 1e-9);

  const int before = epoch();
  EXPECT_TRUE(bridge->impostaMisureSelezione(20, std::nullopt, 0, true));
  EXPECT_GT(epoch(), before) << "published again";
  EXPECT_EQ(bridge->misureSelezione(), (MisureSelezione{.altezzaCm = 10, .gradi = 0, .larghezzaCm = 20}));
  EXPECT_FALSE(bridge->impostaMisureSelezione(20, std::nullopt, 0, true)) << "nothing to change";

  s.reset();
  EXPECT_FALSE(bridge->misureSelezione()) << "an editor gone reads nothing";
  EXPECT_FALSE(bridge->impostaMisureSelezione(1, 1, 1, true));
}

TEST_F(EditorFields, AFinishedStencilOpensByItsIdOnTheStencilSheet) {
  StencilReadyItemRecord twin;
  twin.id = QStringLiteral("b");
  twin.label = QStringLiteral("Second b");
  twin.imageUrl = served("/s/b2.png");
  StencilReadyItemRecord first = twin;
  first.label = QStringLiteral("First b");
  first.imageUrl = served("/s/b1.png");
  s->_stencilReadyItems = {first, twin};
  publish();
  ASSERT_TRUE(bridge->openStencilReady);
  bridge->openStencilReady(QStringLiteral("missing"));
  bridge->openStencilReady(QStringLiteral("b"));
  ASSERT_TRUE(testing::waitUntil([&] { return s->_stencilReadyItems.size() == 1; }));
  EXPECT_EQ(s->_stencilReadyItems[0].label, QStringLiteral("Second b")) << "the first with that id opened";
  ASSERT_TRUE(s->_stencilWorkshop);
  ASSERT_EQ(s->_stencilWorkshop->placements.size(), 1u);
  EXPECT_EQ(s->_stencilWorkshop->placements[0].name, QStringLiteral("First b"));
  EXPECT_EQ(bridge->stencilReadyItems.size(), 1u) << "the queue is published again";
  EXPECT_EQ(app.container.read(workspaceSectionProvider).active, WorkspaceMegaSection::stencil);
}

TEST_F(EditorFields, APersonalReadyTileIsPlacedWithItsLabelLikeAProjectResult) {
  const QString url = served("/p/ref.png", 400, 200);
  AiJobsRecord::of(*s)->_personalReadyItems = {{QStringLiteral("ref_1"), QStringLiteral("Mio"), url}};
  publish();
  ASSERT_TRUE(bridge->usePersonalResult);
  bridge->usePersonalResult(url, QStringLiteral("Mio"));
  ASSERT_TRUE(testing::waitUntil([&] { return layer(0)->images.size() == 1; }));
  EXPECT_EQ(layer(0)->images[0]->url, url) << "centred on the active layer";
}

TEST_F(EditorFields, AGenerateRunReadsTheOptionsAndPublishesItsWaitOnTheBridge) {
  bridge->generaOpzioni.setValue(GeneraOpzioni{}.copyWith(0.8765));
  EditorImageGenState gen = app.container.notifier(editorImageGenProvider)->state();
  gen.stylePrompts[QStringLiteral("fineline")] = QStringLiteral("linee sottili");
  gen.imageGen.tier = ImageGenTier::finalDrawing;
  app.container.notifier(editorImageGenProvider)->setState(gen);
  std::vector<bool> waits;
  bridge->generaRisultati.addListener([&] { waits.push_back(bridge->generaRisultati.value().flag); });

  DesignScreenSettingsAiApply apply(*s);
  const std::optional<Json> payload =
      apply._applyCanvasAiGenerate(QStringLiteral("una rosa"), QStringLiteral("fineline"));
  ASSERT_TRUE(payload);
  EXPECT_EQ((*payload)["prompt"], "linee sottili, una rosa");
  EXPECT_EQ((*payload)["genera_fantasia"], 0.88);
  EXPECT_EQ((*payload)["image_n"], 4);
  EXPECT_EQ((*payload)["image_quality"], "high");
  EXPECT_EQ((*payload)["tattoo_prompt"]["subject"], "una rosa");
  EXPECT_EQ(waits, (std::vector<bool>{true, false}))
      << "waiting at submit, then the failed submission ends it";
  EXPECT_TRUE(bridge->generaRisultati.value().imageUrls.empty());

  waits.clear();
  EXPECT_FALSE(apply._applyCanvasAiGenerate(QString(), QStringLiteral("fineline"))) << "nothing to generate";
  EXPECT_TRUE(waits.empty());

  bridge->generaRisultati.setValue(RisultatiGenera{.imageUrls = {QStringLiteral("u")}, .flag = false});
  apply._generaNonInAttesa(*bridge);
  EXPECT_EQ(bridge->generaRisultati.value().imageUrls.size(), 1u) << "results that are not awaited stay";
}

}  // namespace
}  // namespace orv::ui

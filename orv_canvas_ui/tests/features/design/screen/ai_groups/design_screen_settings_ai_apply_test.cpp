#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_settings_ai_apply.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <QtNumeric>
#include <cmath>

#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_componi.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/viewport/view_matrix_ops.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/backend_standin.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;
using Zone = WorkspaceMegaSection;

// An editor whose active sheet is 1000 x 700 with one stroked draft layer, and a host that
// serves result pictures without being the back end.
struct AiResultPlacement : ::testing::Test {
  standin::BackendStandin images{standin::StandinOptions{false, 0, {}}};
  AppContainer app;
  ManualTimerService timers{1'700'000'000'000'000};
  orv::testing::TempDir bundle;
  std::unique_ptr<DesignScreenState> s;

  AiResultPlacement() {
    DesignScreenServices services = designScreenServicesOf(app.container);
    services.timers = &timers;
    s = std::make_unique<DesignScreenState>(services);
    s->_typedHistoryOn = true;
    s->_bundleFolder = bundle.path();
    s->_activeCanvasSize = QSizeF(1000, 700);
    s->_doc().activeSheet()->frameSize = QSizeF(1000, 700);
    a()._docLayers()->clear();
    a()._docLayers()->addAll(testing::numberedLayers(1));
    layer(0)->layerKind = DesignLayerKind::draft;
  }
  ~AiResultPlacement() override { HttpSession::closeIdleConnections(); }

  CanvasStateAccessors a() { return CanvasStateAccessors(*s); }
  DesignLayerPtr layer(std::size_t i) { return (*a()._docLayers())[i]; }
  std::size_t layers() { return a()._docLayers()->length(); }
  std::string layersJson() { return OrvCanvasProjectCodec::encodeLayers(a()._docLayers()->items()).dump(); }
  DesignScreenSettingsAiApply apply() { return DesignScreenSettingsAiApply(*s); }
  ImageElementPtr selected() { return DesignScreenImageHelpers(*s)._selectedImage(); }
  CanvasCommandPtr lastCommand() {
    const std::vector<CanvasHistEntry> steps = s->_history.undoEntriesForAudit();
    return steps.empty() ? nullptr : steps.back().command;
  }
  ImageGenTier tier() { return app.container.notifier(editorImageGenProvider)->state().imageGen.tier; }
  void setTier(ImageGenTier t) {
    EditorImageGenState next = app.container.notifier(editorImageGenProvider)->state();
    next.imageGen.tier = t;
    app.container.notifier(editorImageGenProvider)->setState(next);
  }

  QString served(const char* path, int status = 200,
                 const QByteArray& bytes = testing::pngOf(testing::filled(1024, 512, Qt::red))) {
    images.setReply("GET", path, standin::CannedReply{status, bytes.toStdString()});
    return QString::fromStdString(images.baseUrl()) + QString::fromLatin1(path);
  }
  // A finished job of the editor whose result is `url`, with the origin the job code records.
  void finishedJob(const char* id, const QString& url, const char* label) {
    AiJobState job;
    job.jobId = QString::fromLatin1(id);
    job.label = QString::fromLatin1(label);
    job.status = AiJobStatus::succeeded;
    job.progress = 100;
    job.imageUrl = url;
    job.imageUrls = {url};
    job.sessionId = QStringLiteral("sess-") + job.jobId;
    AiJobsRecord::of(*s)->_aiJobs.push_back(job);
    DesignScreenComponi(*s)._registraOrigineAi(job);
  }
};

TEST_F(AiResultPlacement, AResultGoesCentredOnTheActiveLayerWithItsJobAsOneUndoStep) {
  const QString url = served("/r/1.png");
  finishedJob("job-1", url, "Rosa");
  const std::string before = layersJson();
  s->_thumbnailStale = false;
  waitTask(apply()._addAiResultLayer(url, QStringLiteral("Rosa")));

  ASSERT_EQ(layers(), 1u) << "the active layer takes it, strokes and all";
  ASSERT_EQ(layer(0)->images.size(), 1u);
  const ImageElementPtr placed = layer(0)->images[0];
  EXPECT_EQ(placed->size, QSizeF(720, 360)) << "72 % of the canvas at most";
  EXPECT_EQ(placed->position, QPointF(140, 170));
  EXPECT_EQ(placed->url, url);
  EXPECT_EQ(placed->aiJobId, QStringLiteral("job-1"));
  EXPECT_EQ(placed->aiSessionId, QStringLiteral("sess-job-1"));
  EXPECT_EQ(selected(), placed);

  // The step the log keeps names the job, so a reopened project's undo and redo keep it too.
  const CanvasCommandPtr command = lastCommand();
  ASSERT_TRUE(command);
  EXPECT_EQ(command->t(), "image.add");
  EXPECT_EQ(command->p().at("image").at("aiJobId"), "job-1");
  EXPECT_EQ(command->p().at("image").at("aiSessionId"), "sess-job-1");
  EXPECT_TRUE(s->_thumbnailStale) << "the placement is saved like any edit";
  DesignScreenLayersMgmt(*s)._undoLast();
  EXPECT_EQ(layersJson(), before);

  // A picture no job made keeps no AI ids.
  const QString plain = served("/r/plain.png");
  waitTask(apply()._addAiResultLayer(plain, QStringLiteral("Foto")));
  ASSERT_EQ(layer(0)->images.size(), 1u);
  EXPECT_FALSE(layer(0)->images[0]->aiJobId);
  EXPECT_FALSE(layer(0)->images[0]->aiSessionId);
}

TEST_F(AiResultPlacement, OnANewLayerTheResultIsNamedAfterItsLabelKeepsItsJobAndIsSelected) {
  const QString url = served("/r/2.png");
  finishedJob("job-2", url, "Tigre");
  waitTask(apply()._addAiResultLayer(url, QStringLiteral("Tigre"), /*livelloNuovo=*/true));
  ASSERT_EQ(layers(), 2u);
  const DesignLayerPtr made = layer(1);
  EXPECT_EQ(made->name, QStringLiteral("Tigre"));
  EXPECT_EQ(a()._docActiveLayerIdx(), 1);
  ASSERT_EQ(made->images.size(), 1u);
  EXPECT_EQ(made->images[0]->aiJobId, QStringLiteral("job-2"));
  EXPECT_EQ(made->images[0]->aiSessionId, QStringLiteral("sess-job-2"));
  EXPECT_EQ(selected(), made->images[0]);
  const CanvasCommandPtr command = lastCommand();
  ASSERT_TRUE(command);
  EXPECT_EQ(command->p().at("image").at("aiJobId"), "job-2");
  EXPECT_EQ(command->p().at("prunesLayer"), true);
}

TEST_F(AiResultPlacement, AResultThatCannotBeHadAddsNothingAndSaysWhy) {
  const std::shared_ptr<const S> strings = S::current();
  S::makeCurrent(std::make_shared<S>(
      QStringLiteral("en"), Json{{"design", {{"ai_result_gone", "Gone"}}}, {"common", {{"error", "Error"}}}},
      std::vector<Json>{}));
  PortaAvvisi host;
  auto* screen = new QWidget;
  host.setChild(screen);
  host.show();
  s->_screenWidget = screen;
  const std::string before = layersJson();
  const QString gone = served("/r/gone.png", 404, {});
  const QString notAPicture = served("/r/text.png", 200, QByteArray("no picture here"));
  const struct {
    QString url;
    bool gone;
  } sources[] = {{gone, true}, {notAPicture, false}};
  for (const auto& source : sources) {
    for (int way = 0; way < 3; ++way) {
      host.nascondi();
      if (way == 0) waitTask(apply()._addAiResultLayer(source.url, QStringLiteral("X")));
      if (way == 1) waitTask(apply()._addAiResultLayer(source.url, QStringLiteral("X"), true));
      // Before the canvas area's first layout a drop is placed as the centred result.
      if (way == 2) waitTask(apply()._addAiResultAtScreenPos(source.url, QPointF(10, 10), false, "X"));
      EXPECT_EQ(layersJson(), before) << way;
      EXPECT_EQ(host.testo() == QStringLiteral("Gone"), source.gone) << way << host.testo().toStdString();
      EXPECT_TRUE(host.errore()) << way;
    }
  }
  S::makeCurrent(strings);
}

TEST_F(AiResultPlacement, AnEditorGoneDuringTheDownloadPlacesNothing) {
  const QString url = served("/r/late.png");
  for (const bool livelloNuovo : {false, true}) {
    QCoro::Task<> placing = apply()._addAiResultLayer(url, QStringLiteral("X"), livelloNuovo);
    s.reset();
    waitTask(std::move(placing));
    EXPECT_FALSE(s);
    DesignScreenServices services = designScreenServicesOf(app.container);
    services.timers = &timers;
    s = std::make_unique<DesignScreenState>(services);
  }
}

TEST_F(AiResultPlacement, ADroppedResultLandsOnWhatLiesUnderThePointOnALayerOfItsOwn) {
  const QString url = served("/r/drop.png");
  finishedJob("job-d", url, "Koi");
  s->_canvasBox = QRectF(100, 50, 800, 600);
  s->_zonePaintSizes[Zone::editor] = QSizeF(1000, 700);
  auto floatingSheet = std::make_shared<DesignCanvasSheet>();
  floatingSheet->sceneOrigin = QPointF(8000, 8000);
  floatingSheet->frameSize = QSizeF(300, 200);
  a()._canvasSheets()->add(floatingSheet);
  const auto globalOf = [&](QPointF scene) {
    return s->_canvasBox->topLeft() + mapByViewMatrix(s->_viewport().matrix(), scene);
  };
  const QPointF editorZone = DesignScreenFloatingSheets::_motherZoneCraftOrigin(Zone::editor);
  const struct {
    const char* where;
    QPointF scene;
    bool ontoStencil;
    QPointF topLeft;  // NaN: not checked
    bool ownLayer;
  } drops[] = {
      // Not kept inside the zone's sheet: only a floating sheet holds its image in.
      {"editor zone", editorZone + QPointF(300, 400), false, QPointF(300 - 360, 400 - 180), true},
      // 1024 x 512 fits 300 x 200 as 216 x 108, kept inside the sheet.
      {"floating sheet edge", QPointF(8290, 8190), false, QPointF(300 - 216, 200 - 108), true},
      // The free canvas's first layer takes it; a picture smaller than the canvas stays as it is.
      {"free canvas", QPointF(-5000, -5000), false, QPointF(4600 - 512, 4600 - 256), false},
      {"stencil sheet", QPointF(), true, QPointF(qQNaN(), qQNaN()), true},
  };
  for (const auto& drop : drops) {
    setTier(ImageGenTier::finalDrawing);
    DesignScreenBridgeZones(*s)._focusMotherZoneSheet(Zone::editor);
    waitTask(apply()._addAiResultAtScreenPos(url, globalOf(drop.scene), drop.ontoStencil, "Koi"));
    const DesignCanvasSheetPtr sheet = s->_doc().activeSheet();
    if (std::string(drop.where) == "floating sheet edge") {
      EXPECT_EQ(sheet, floatingSheet);
    }
    if (std::string(drop.where) == "free canvas") {
      EXPECT_TRUE(sheet->freeCanvas);
    }
    if (drop.ontoStencil) {
      // The point lies on no sheet, but a stencil goes to the stencil's sheet whatever is under it.
      EXPECT_FALSE(sheet->freeCanvas);
    }
    const DesignLayerPtr target = CanvasStateAccessors(*s)._activeLayer();
    ASSERT_TRUE(target) << drop.where;
    EXPECT_EQ(target->name == QStringLiteral("Koi"), drop.ownLayer) << drop.where;
    ASSERT_FALSE(target->images.empty()) << drop.where;
    const ImageElementPtr placed = target->images.back();
    if (!std::isnan(drop.topLeft.x())) {
      EXPECT_EQ(placed->position, drop.topLeft) << drop.where;
    }
    EXPECT_EQ(placed->aiJobId, QStringLiteral("job-d")) << drop.where;
    EXPECT_EQ(selected(), placed) << drop.where;
    EXPECT_EQ(tier(), ImageGenTier::draft) << "the tier follows the draft layer it landed on: " << drop.where;
    EXPECT_EQ(lastCommand()->t(), "image.add") << drop.where;
  }
}

TEST_F(AiResultPlacement, TheAiTierFollowsTheActiveLayer) {
  const struct {
    DesignLayerKind kind;
    ImageGenTier want;
  } table[] = {{DesignLayerKind::draft, ImageGenTier::draft},
               {DesignLayerKind::variant, ImageGenTier::draft},
               {DesignLayerKind::reference, ImageGenTier::finalDrawing},
               {DesignLayerKind::clientPhoto, ImageGenTier::finalDrawing}};
  for (const auto& row : table) {
    setTier(row.want == ImageGenTier::draft ? ImageGenTier::finalDrawing : ImageGenTier::draft);
    layer(0)->layerKind = row.kind;
    DesignScreenLayersTyped(*s)._syncImageGenTierToActiveLayer();
    EXPECT_EQ(tier(), row.want) << static_cast<int>(row.kind);
  }
  // Drawing on a layer that takes no ink makes a draft, and the tier follows it.
  setTier(ImageGenTier::finalDrawing);
  layer(0)->layerKind = DesignLayerKind::reference;
  layer(0)->isReferenceLayer = true;
  ASSERT_TRUE(DesignScreenLayersTyped(*s)._ensureActiveDraftForDrawing());
  EXPECT_EQ(tier(), ImageGenTier::draft);
}

TEST_F(AiResultPlacement, TheWorkspacePlacesAResultByItsUrlAndLabel) {
  const QString url = served("/r/bridge.png");
  finishedJob("job-b", url, "Drago");
  const std::shared_ptr<DesignScreenBridge> bridge = app.container.read(designScreenBridgeProvider);
  DesignScreenBridgeSelectionSync(*s)._syncUnifiedSelectionBridge();
  ASSERT_TRUE(bridge->useAiResult);
  ASSERT_TRUE(bridge->useAiResultAsNewLayer);
  ASSERT_TRUE(bridge->placeAiResultAtScreen);

  const QFuture<void> placed = bridge->useAiResultAsNewLayer(url, QStringLiteral("Drago"));
  ASSERT_TRUE(testing::waitUntil([&] { return placed.isFinished(); }));
  ASSERT_EQ(layers(), 2);
  EXPECT_EQ(layer(1)->name, QStringLiteral("Drago"));
  bridge->useAiResult(url, QStringLiteral("Drago"));
  ASSERT_TRUE(testing::waitUntil([&] { return layer(1)->images.size() == 2; }));

  // A finished stencil dropped anywhere goes onto the stencil's sheet, not onto what lies under it.
  StencilReadyItemRecord stencil;
  stencil.id = QStringLiteral("st");
  stencil.label = QStringLiteral("Rosa stencil");
  stencil.imageUrl = served("/r/stencil.png");
  s->_stencilReadyItems.push_back(stencil);
  s->_canvasBox = QRectF(0, 0, 800, 600);
  bridge->placeAiResultAtScreen(stencil.imageUrl, stencil.label, QPointF(20, 20), /*isStencil=*/true);
  ASSERT_TRUE(testing::waitUntil([&] {
    const DesignLayerPtr active = CanvasStateAccessors(*s)._activeLayer();
    return active && active->name == QStringLiteral("Rosa stencil");
  }));
  EXPECT_FALSE(s->_doc().activeSheet()->freeCanvas) << "not what lies under the point";
}

}  // namespace
}  // namespace orv::ui

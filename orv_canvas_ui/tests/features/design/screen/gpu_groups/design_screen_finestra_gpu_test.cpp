#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_finestra_gpu.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_metal_canvas/src/binary_messenger_json.h"
#include "orv_metal_canvas/tests/recording_messenger.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

using metal::testing::RecordingMessenger;

// An editor in GPU document mode on one 400 x 300 sheet seen through an 800 x 600 view, its
// engine client recording what it is told.
struct WindowedEditor {
  InProcessEngine engine;
  ManualTimerService timers;
  ManualFrameScheduler frames;
  DesignScreenState state{DesignScreenServices{.timers = &timers, .frames = &frames}};
  CanvasStateAccessors a{state};
  std::shared_ptr<RecordingMessenger> client;

  explicit WindowedEditor(bool freeCanvas = false) {
    auto sheets = std::make_shared<std::vector<DesignCanvasSheetPtr>>();
    for (int i = 0; i < 2; ++i) {
      auto sheet = std::make_shared<DesignCanvasSheet>();
      sheet->sceneOrigin = QPointF(i * 1000, 0);
      sheet->frameSize = QSizeF(400, 300);
      sheet->freeCanvas = freeCanvas && i == 0;
      sheets->push_back(sheet);
    }
    a._canvasSheets(sheets);
    state._sheetPaintSize = QSizeF(400, 300);
    newClient();
  }
  void newClient() {
    client = std::make_shared<RecordingMessenger>();
    state._metalCanvas = std::make_shared<metal::MetalCanvasController>(client);
    state._metalCanvas->initialize(4, 4);
    client->calls.clear();
  }
  DesignScreenFinestraGpu finestra() { return DesignScreenFinestraGpu(state); }
  // The view at a zoom, its top-left corner on that sheet point.
  void view(double zoom, QPointF at = {}) {
    ViewMatrix m = identityViewMatrix();
    m[0] = m[5] = zoom;
    m[12] = -at.x() * zoom;
    m[13] = -at.y() * zoom;
    state._viewport().transformController().setValue(m);
    finestra()._seguiLaVistaConLaFinestra(state._sheetPaintSize, QSizeF(800, 600), 1);
  }
  std::shared_ptr<const FinestraGpu> window() const {
    return std::dynamic_pointer_cast<const FinestraGpu>(state._metalGeometry);
  }
  int sent(const std::string& method) const {
    const auto all = client->methods();
    return static_cast<int>(std::count(all.begin(), all.end(), method));
  }
};

TEST(DesignScreenFinestraGpu, AWindowComesFromZoom1_35AndGoesAt1_25) {
  WindowedEditor e;
  ASSERT_TRUE(e.finestra()._cornicePerLaGpu());
  const struct {
    double zoom;
    bool window;
  } steps[] = {{1.30, false}, {1.34, false}, {1.35, true}, {1.30, true},
               {1.26, true},  {1.25, false}, {1.30, false}};
  int generation = e.state._gpuWindowGeneration;
  for (const auto& step : steps) {
    e.view(step.zoom);
    EXPECT_EQ(e.window() != nullptr, step.window) << step.zoom;
  }
  EXPECT_EQ(e.state._gpuWindowGeneration, generation + 1) << "withdrawn once";
  EXPECT_EQ(e.state._metalGeometry->logicalWidth(), 400);
  EXPECT_EQ(e.state._gpuWindowSheetIdx, -1);
}

TEST(DesignScreenFinestraGpu, AFreeCanvasAlwaysHasAWindowAndNoPaper) {
  WindowedEditor e(true);
  for (const double zoom : {0.3, 1.0, 3.0}) {
    e.view(zoom);
    EXPECT_TRUE(e.window()) << zoom;
  }
  ASSERT_EQ(e.sent("impostaCarta"), 1);
  EXPECT_TRUE(e.client->last("impostaCarta").arguments.at("argb").is_null());
  {
    metal::MetalCanvasController::usaNativoInterno(nullptr);
    e.view(3.0);
    EXPECT_FALSE(e.finestra()._finestraGpuServe()) << "no window without the in-process engine";
    metal::MetalCanvasController::usaNativoInterno(std::make_shared<NativoMotoreUnico>());
  }
}

TEST(DesignScreenFinestraGpu, AWindowIsKeptWhileItCoversTheViewAndReplacedWhenTheZoomMoves) {
  WindowedEditor e;
  e.view(4, {100, 80});
  const auto first = e.window();
  ASSERT_TRUE(first);
  EXPECT_EQ(e.state._gpuWindowSheetIdx, 0);
  e.frames.pumpFrame();
  e.state._metalDocAllDirty = false;
  e.view(4, {102, 81});
  EXPECT_EQ(e.window(), first) << "a small pan inside the margin";
  EXPECT_FALSE(e.state._metalDocAllDirty) << "no resync";
  e.view(4 * 1.006, {102, 81});
  EXPECT_NE(e.window(), first);
  EXPECT_TRUE(e.state._metalDocAllDirty) << "every layer is replayed into the new window";

  const auto second = e.window();
  e.state._doc().setActiveSheetIndex(1);
  e.view(4 * 1.006, {1102, 81});
  EXPECT_NE(e.window(), second) << "a window placed for the other sheet";
  EXPECT_EQ(e.state._gpuWindowSheetIdx, 1);
}

TEST(DesignScreenFinestraGpu, PaperAndGrainGoOncePerValueAndClientAndAFailureWaitsForANewValue) {
  WindowedEditor e;
  e.view(4, {100, 80});
  e.finestra()._granaAlMotore();
  EXPECT_EQ(e.sent("impostaGrana"), 1);
  EXPECT_EQ(e.sent("impostaCarta"), 1);
  EXPECT_EQ(e.client->last("impostaCarta").arguments.at("argb"), 4294967295u);
  const Json& grain = e.client->last("impostaGrana").arguments;
  const RiferimentoGrana expected = riferimentoGranaPer(*e.state._metalGeometry);
  EXPECT_DOUBLE_EQ(grain.at("k").get<double>(), expected.k);
  EXPECT_DOUBLE_EQ(grain.at("ox").get<double>(), expected.ox);

  e.newClient();
  e.finestra()._granaAlMotore();
  EXPECT_EQ(e.sent("impostaGrana"), 1) << "a new client is told again";
  EXPECT_EQ(e.sent("impostaCarta"), 1);

  e.client->scripts["impostaGrana"] = [](const Json&) {
    return metal::ChannelReply::error("boom", "rifiutato");
  };
  e.view(5, {100, 80});
  EXPECT_EQ(e.sent("impostaGrana"), 2);
  e.finestra()._granaAlMotore();
  EXPECT_EQ(e.sent("impostaGrana"), 2) << "a refused grain is not sent again for the same value";
  e.view(6, {100, 80});
  EXPECT_EQ(e.sent("impostaGrana"), 3);
  EXPECT_EQ(e.sent("impostaCarta"), 1);
}

TEST(DesignScreenFinestraGpu, TheScreenShowsWhatTheEngineLastPresentedForTheActiveSheet) {
  WindowedEditor e;
  e.view(4, {100, 80});
  const auto window = e.window();
  const QString sheet0 = e.a._activeCanvasSheet()->id;
  const int generation = e.state._gpuWindowGeneration;
  e.finestra()._finestraPresentata(sheet0);
  EXPECT_EQ(e.state._gpuWindowGeneration, generation + 1);
  e.finestra()._finestraPresentata(sheet0);
  EXPECT_EQ(e.state._gpuWindowGeneration, generation + 1) << "the same geometry";
  e.view(1);
  ASSERT_FALSE(e.window());
  EXPECT_EQ(e.finestra()._finestraSulloSchermo(), window) << "until the engine presents the new geometry";
  e.finestra()._finestraPresentata(sheet0);
  EXPECT_FALSE(e.finestra()._finestraSulloSchermo());

  e.state._metalDocSheetChange = std::make_shared<const int>(0);
  e.state._doc().setActiveSheetIndex(1);
  EXPECT_TRUE(e.finestra()._foglioNuovoNonAncoraSullaGpu());
  e.finestra()._finestraPresentata(e.a._activeCanvasSheet()->id);
  EXPECT_FALSE(e.finestra()._foglioNuovoNonAncoraSullaGpu());
}

TEST(DesignScreenFinestraGpu, ASyncRunThatPresentsTellsTheWindowWhichSheetItShowed) {
  WindowedEditor e;
  e.view(4, {100, 80});
  const auto window = e.window();
  ASSERT_TRUE(window);
  const int generation = e.state._gpuWindowGeneration;
  DesignScreenMetalDocSync(e.state)._metalDocRunSync();
  ASSERT_EQ(e.sent("present"), 1);
  EXPECT_EQ(e.state._gpuWindowGeneration, generation + 1);
  e.view(1);
  EXPECT_EQ(e.finestra()._finestraSulloSchermo(), window) << "until a run presents the whole sheet";
  DesignScreenMetalDocSync(e.state)._metalDocRunSync();
  EXPECT_FALSE(e.finestra()._finestraSulloSchermo());
}

}  // namespace
}  // namespace orv::ui

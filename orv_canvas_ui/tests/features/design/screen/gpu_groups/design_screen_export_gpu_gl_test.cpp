#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_export_gpu.h"

#include <gtest/gtest.h>

#include <functional>

#include "orv_canvas_ui/src/features/design/gpu/cottura_motore_unico.h"
#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/tests/features/design/screen/engine_on_sheet_test_support.h"
#include "orv_canvas_ui/tests/telemetry/registro_tempi_test_support.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "platform/src/asset_store.h"
#include "platform/src/json/json.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using testing::tratto;

// The document's one layer drawn by the real engine on a 40 x 30 sheet at pixel ratio 2, so
// the live ink (2.6 native pixels a unit) and a bake at this screen's ratio 1 (2 a unit)
// tell apart which road an answer took.
class GpuExportBake : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
    testing::mountEngineOnSheet(state, frames, host);
    state._metalGeometry = std::make_shared<const metal::MetalCanvasGeometry>(40, 30, 2);
    state._metalCanvas->resize(104, 78);
    layer = CanvasStateAccessors(state)._docLayers()->items().at(0);
    layer->strokes = {tratto({2, 2}, {30, 20})};
    DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
    frames.pumpFrame();
    frames.pumpFrame();
  }
  void TearDown() override { testing::unmountEngine(state); }

  DesignLayerListPtr layers() { return CanvasStateAccessors(state)._docLayers(); }
  std::optional<InchiostroCotto> esporta(QSizeF size, std::optional<double> cap = {},
                                         int posto = kPostoEsportazione) {
    return orv::testing::waitTask(
        DesignScreenExportGpu(state)._cuociColMotoreUnico(size, layers(), posto, cap));
  }

  ManualTimerService timers;
  ManualFrameScheduler frames;
  DesignScreenState state{DesignScreenServices{.timers = &timers, .frames = &frames}};
  std::shared_ptr<NativoMotoreUnico> host = std::make_shared<NativoMotoreUnico>();
  DesignLayerPtr layer;
};

TEST_F(GpuExportBake, AnExportAtTheLiveSizeWithNothingPendingClonesTheLiveInk) {
  ASSERT_TRUE(DesignScreenMetalDocSync(state)._metalDocumentMode());
  for (const QSizeF size : {QSizeF(40, 30), QSizeF(40.5, 29.5)}) {
    const std::optional<InchiostroCotto> ink = esporta(size);
    ASSERT_TRUE(ink) << size.width();
    EXPECT_DOUBLE_EQ(ink->scale.value(layer->id), 2.6);
    EXPECT_EQ(ink->cache.value(layer->id).size(), QSize(104, 78));
    EXPECT_EQ(ink->cursor.value(layer->id), (LayerRasterBakeCursor{0, 1, 0}));
    EXPECT_GT(qAlpha(ink->cache.value(layer->id).pixel(42, 29)), 0);
  }
  // A copy of the layer list is not the document's list, even with the same layers.
  const auto copy =
      std::make_shared<DesignLayerList>(std::make_shared<std::vector<DesignLayerPtr>>(layers()->items()));
  EXPECT_FALSE(DesignScreenExportGpu(state)._inchiostroVivoAllineato(copy));
}

TEST_F(GpuExportBake, AnythingPendingOrAnotherSizeBakesOffscreenInstead) {
  struct Case {
    const char* what;
    std::function<void()> before;
    std::function<void()> after;
    QSizeF size{40, 30};
  };
  const std::vector<Case> cases = {
      {"size more than half a unit off", [] {}, [] {}, QSizeF(40.6, 30)},
      {"a dirty layer", [&] { state._metalDocDirtyIds.insert(layer->id); },
       [&] { state._metalDocDirtyIds.clear(); }},
      {"a sync asked for", [&] { state._metalDocSyncQueued = true; },
       [&] { state._metalDocSyncQueued = false; }},
      {"a stroke being drawn", [&] { state._drawingPointerId = 3; },
       [&] { state._drawingPointerId.reset(); }},
  };
  for (const Case& c : cases) {
    c.before();
    const std::optional<InchiostroCotto> ink = esporta(c.size);
    c.after();
    ASSERT_TRUE(ink) << c.what;
    EXPECT_DOUBLE_EQ(ink->scale.value(layer->id), 2.0) << c.what;
    EXPECT_EQ(ink->cursor.value(layer->id), (LayerRasterBakeCursor{0, 1, 0})) << c.what;
    EXPECT_GT(qAlpha(ink->cache.value(layer->id).pixel(32, 22)), 0) << c.what;
  }
}

TEST_F(GpuExportBake, AScaleCapHoldsTheBakeBetweenOneAndTheScreensScale) {
  state._metalDocDirtyIds.insert(layer->id);
  for (const auto& [cap, scale] :
       std::vector<std::pair<double, double>>{{1.5, 1.5}, {0.5, 1.0}, {9.0, 2.0}}) {
    const std::optional<InchiostroCotto> ink = esporta(QSizeF(40, 30), cap);
    ASSERT_TRUE(ink) << cap;
    EXPECT_DOUBLE_EQ(ink->scale.value(layer->id), scale) << cap;
  }
}

TEST_F(GpuExportBake, ARefusedBakeIsCountedAtItsPlaceAndNothingRunsWithoutTheEngine) {
  RecordingTimer recorder;
  EXPECT_FALSE(esporta(QSizeF(20000, 20000), std::nullopt, kPostoStencil));
  ASSERT_EQ(recorder.recorded.size(), 1u);
  EXPECT_EQ(recorder.recorded[0].valori, (Json{{"posto", 5}, {"volte", 1}}));

  metal::MetalCanvasController::usaNativoInterno(nullptr);
  EXPECT_FALSE(esporta(QSizeF(40, 30)));
  EXPECT_FALSE(esporta(QSizeF(20000, 20000), std::nullopt, kPostoCatturaAi));
  EXPECT_EQ(recorder.recorded.size(), 1u);
  metal::MetalCanvasController::usaNativoInterno(host);
}

TEST_F(GpuExportBake, OneLayerOverARectangleIsBakedAtItsExportScale) {
  const std::optional<InchiostroCotto> ink = orv::testing::waitTask(
      DesignScreenExportGpu(state)._inchiostroSulGrigio(layer, QRectF(0, 0, 20, 15), 3));
  ASSERT_TRUE(ink);
  EXPECT_DOUBLE_EQ(ink->scale.value(layer->id), 3.0);
  EXPECT_EQ(ink->cache.value(layer->id).size(), QSize(60, 45));
  EXPECT_GT(qAlpha(ink->cache.value(layer->id).pixel(48, 33)), 0);
}

TEST_F(GpuExportBake, ARectangleBakedThroughAWindowDrawsTheInkAsWideAsTheWholeSheetBake) {
  auto line = std::make_shared<DesignLayer>();
  line->strokes = {tratto({2, 7.5}, {18, 7.5}, 0xFF000000, 6)};
  // Rows of ink in the column at x = 10 units.
  const auto inkRows = [&line](const std::optional<InchiostroCotto>& ink, double scale) {
    const QImage im = ink ? ink->cache.value(line->id) : QImage();
    int n = 0;
    for (int y = 0; y < im.height(); ++y) n += qAlpha(im.pixel(int(10 * scale), y)) > 8;
    return n;
  };
  for (const double scale : {1.0, 2.5, 3.0, 4.0}) {
    const int window = inkRows(orv::testing::waitTask(DesignScreenExportGpu(state)._inchiostroSulGrigio(
                                   line, QRectF(0, 0, 20, 15), scale)),
                               scale);
    const int whole = inkRows(orv::testing::waitTask(cuociInchiostroColMotoreUnico(QSizeF(20, 15), {line}, {},
                                                                                   0, scale, QString())),
                              scale);
    EXPECT_GT(whole, 0) << scale;
    // The two bakes place the stroke a fraction of a pixel apart, so one edge row may fall
    // either side of the ink threshold; a wrong radius would be rows wider or narrower.
    EXPECT_NEAR(window, whole, 1) << scale;
  }
}

}  // namespace
}  // namespace orv::ui

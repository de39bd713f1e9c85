#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_settings_ai_capture.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/tests/features/design/screen/ai_groups/png_data_url.h"
#include "orv_canvas_ui/tests/features/design/screen/engine_on_sheet_test_support.h"
#include "orv_canvas_ui/tests/telemetry/registro_tempi_test_support.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using testing::tratto;

// Object select on a 40 x 30 sheet whose one layer holds two strokes, one inside the
// selected bounds and one below them; the engine bakes at this screen's ratio 1, two pixels
// a unit, where the editor alone draws one.
class GpuAiCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
    testing::mountEngineOnSheet(state, frames, host);
    state._activeCanvasSize = QSizeF(40, 30);
    state._docWidthMm = 100;
    CanvasStateAccessors a(state);
    layer = a._docLayers()->items().at(0);
    layer->strokes = {tratto({4, 8}, {36, 8}, 0xFF2040C0, 3), tratto({4, 24}, {36, 24}, 0xFF2040C0, 3)};
    a._tool(DrawTool::select);
    a._selectionWorkflow(SelectionWorkflowMode::objectSelect);
    a._selectedLayerBounds(QRectF(2, 4, 36, 10));
  }
  void TearDown() override { testing::unmountEngine(state); }

  QImage sheetSent() {
    const std::optional<QString> url =
        orv::testing::waitTask(DesignScreenSettingsAiCapture(state)._selectionReferenceBase64(false, true));
    return url ? testing::fromPngDataUrl(*url) : QImage();
  }
  static bool inkAt(const QImage& picture, double x, double y) {
    return qAlpha(picture.pixel(int(x), int(y))) > 8;
  }

  ManualTimerService timers;
  ManualFrameScheduler frames;
  DesignScreenState state{DesignScreenServices{.timers = &timers, .frames = &frames}};
  std::shared_ptr<NativoMotoreUnico> host = std::make_shared<NativoMotoreUnico>();
  DesignLayerPtr layer;
};

TEST_F(GpuAiCapture, TheSelectedBoundsAreSentFromTheEnginesBakeAndFromTheEditorWithoutIt) {
  RecordingTimer recorder;
  const struct {
    const char* road;
    bool engine;
    double perUnit;
  } roads[] = {{"the engine's bake", true, 2}, {"drawn by the editor", false, 1}};
  for (const auto& road : roads) {
    metal::MetalCanvasController::usaNativoInterno(road.engine ? host : nullptr);
    const QImage sent = sheetSent();
    ASSERT_EQ(sent.size(), QSize(int(40 * road.perUnit), int(30 * road.perUnit))) << road.road;
    EXPECT_TRUE(inkAt(sent, 20 * road.perUnit, 8 * road.perUnit)) << road.road;
    EXPECT_FALSE(inkAt(sent, 20 * road.perUnit, 24 * road.perUnit)) << road.road << ": outside the bounds";
  }
  EXPECT_TRUE(recorder.recorded.empty()) << "no bake was refused";
}

TEST_F(GpuAiCapture, OnlyWhatTheRectangleSelectionHoldsIsBaked) {
  SelezioneRettangolo selection;
  selection.layerId = layer->id;
  selection.tratti = {layer->strokes.at(1)};
  state._selezioneRett = selection;
  CanvasStateAccessors(state)._selectedLayerBounds(QRectF(2, 4, 36, 24));
  const QImage sent = sheetSent();
  ASSERT_EQ(sent.size(), QSize(80, 60));
  EXPECT_FALSE(inkAt(sent, 40, 16)) << "not in the rectangle selection";
  EXPECT_TRUE(inkAt(sent, 40, 48));
  EXPECT_EQ(layer->strokes.size(), 2u) << "the layer itself keeps both";
}

}  // namespace
}  // namespace orv::ui

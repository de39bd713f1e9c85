#include <gtest/gtest.h>

#include <QWidget>

#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_maschera.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/screen/engine_editor_test_support.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

// A layer with a thick horizontal line through a 40 x 30 sheet on the real engine (80 x 60
// native pixels) and a mask whose thick vertical line covers it near x = 10.
class GpuLayerMasks : public testing::EngineEditorTest {
 protected:
  void SetUp() override {
    EngineEditorTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    layer()->strokes = {testing::trattoPieno({2, 15}, {38, 15}, 6)};
    layer()->maschera = std::make_shared<MascheraLivello>();
    layer()->maschera->tratti = {testing::trattoPieno({10, 0}, {10, 30}, 8)};
    resync();
  }
  // The alpha of the applied picture at a sheet point.
  int alphaAt(QPointF sheetPoint) {
    const ImageElement& image = *layer()->images.at(0);
    const QPointF at(sheetPoint.x() * image.image->width() / image.size.width(),
                     sheetPoint.y() * image.image->height() / image.size.height());
    return qAlpha(image.image->pixel(at.toPoint()));
  }
  void apply() { DesignScreenMaschera(state)._eseguiAzioneMaschera(layer()->id, AzioneMaschera::applica); }
};

TEST_F(GpuLayerMasks, ApplyingKeepsTheLayerWhereTheMaskIsBareOrWithAnInvertedMaskWhereItIsCovered) {
  struct Case {
    bool inverted;
    bool keptUnderTheMask;
  };
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    layer()->maschera->invertita = c.inverted;
    resync();
    apply();
    ASSERT_EQ(layer()->images.size(), 1u) << c.inverted;
    EXPECT_TRUE(layer()->strokes.empty());
    EXPECT_FALSE(layer()->maschera);
    EXPECT_EQ(layer()->images[0]->size, QSizeF(40, 30));
    EXPECT_EQ(layer()->images[0]->position, QPointF(0, 0));
    EXPECT_EQ(alphaAt({10, 15}) > 128, c.keptUnderTheMask) << c.inverted;
    EXPECT_EQ(alphaAt({30, 15}) > 128, !c.keptUnderTheMask) << c.inverted;
    EXPECT_EQ(alphaAt({30, 3}), 0) << "nothing where the layer had no ink";

    DesignScreenLayersMgmt(state)._undoLast();
    ASSERT_EQ(layer()->strokes.size(), 1u);
    ASSERT_TRUE(layer()->maschera);
    EXPECT_EQ(layer()->maschera->tratti.size(), 1u);
    EXPECT_TRUE(layer()->images.empty());
  }
}

TEST_F(GpuLayerMasks, AMaskWithEveryStrokeErasedKeepsAllOrNothing) {
  layer()->maschera->tratti.push_back(testing::trattoPieno({10, 0}, {10, 30}, 8));
  layer()->maschera->tratti.back()->isEraser = true;
  for (const bool inverted : {false, true}) {
    layer()->maschera->invertita = inverted;
    resync();
    apply();
    ASSERT_EQ(layer()->images.size(), 1u);
    EXPECT_EQ(alphaAt({10, 15}) > 128, !inverted);
    EXPECT_EQ(alphaAt({30, 15}) > 128, !inverted);
    DesignScreenLayersMgmt(state)._undoLast();
  }
}

TEST_F(GpuLayerMasks, UnderAGpuWindowApplyingIsRefusedAndNothingChanges) {
  state._metalGeometry = FinestraGpu::make(QRectF(10, 6, 20, 16), 2, 1);
  const std::size_t steps = state._history.undoEntriesForAudit().size();
  apply();
  EXPECT_EQ(host.testo(), S::current()->t(QStringLiteral("design.layer_flatten_failed")));
  EXPECT_EQ(layer()->strokes.size(), 1u);
  EXPECT_TRUE(layer()->maschera);
  EXPECT_TRUE(layer()->images.empty());
  EXPECT_EQ(state._history.undoEntriesForAudit().size(), steps);
}

}  // namespace
}  // namespace orv::ui

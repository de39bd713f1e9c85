#include <gtest/gtest.h>

#include <QWidget>

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_maschera.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/screen/engine_on_sheet_test_support.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

DrawStrokePtr tratto(QPointF from, QPointF to, double width) {
  auto s = std::make_shared<DrawStroke>();
  s->color = 0xFF2040C0;
  s->width = width;
  // Full ink all along, so what the mask leaves shows at full strength.
  s->penSpeedOpacity = false;
  s->pressureWidth = false;
  for (int i = 0; i <= 16; ++i) s->points.emplace_back(from + (to - from) * (i / 16.0), 1.0);
  return s;
}

// A layer with a thick horizontal line through a 40 x 30 sheet on the real engine (80 x 60
// native pixels) and a mask whose thick vertical line covers it near x = 10.
class GpuLayerMasks : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
    testing::mountEngineOnSheet(state, frames, std::make_shared<NativoMotoreUnico>());
    ASSERT_TRUE(DesignScreenMetalDocSync(state)._metalDocumentMode());
    host.setChild(screen);
    host.resize(400, 300);
    host.show();
    state._screenWidget = screen;
    layer()->strokes = {tratto({2, 15}, {38, 15}, 6)};
    layer()->maschera = std::make_shared<MascheraLivello>();
    layer()->maschera->tratti = {tratto({10, 0}, {10, 30}, 8)};
    DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
    frame();
  }
  void TearDown() override { testing::unmountEngine(state); }

  CanvasStateAccessors a() { return CanvasStateAccessors(state); }
  DesignLayerPtr layer() { return a()._docLayers()->items().at(0); }
  void frame() {
    frames.pumpFrame();
    frames.pumpFrame();
  }
  // The alpha of the applied picture at a sheet point.
  int alphaAt(QPointF sheetPoint) {
    const ImageElement& image = *layer()->images.at(0);
    const QPointF at(sheetPoint.x() * image.image->width() / image.size.width(),
                     sheetPoint.y() * image.image->height() / image.size.height());
    return qAlpha(image.image->pixel(at.toPoint()));
  }
  void apply() { DesignScreenMaschera(state)._eseguiAzioneMaschera(layer()->id, AzioneMaschera::applica); }

  ManualTimerService timers;
  ManualFrameScheduler frames;
  DesignScreenState state{DesignScreenServices{.timers = &timers, .frames = &frames}};
  PortaAvvisi host;
  QWidget* screen = new QWidget;
};

TEST_F(GpuLayerMasks, ApplyingKeepsTheLayerWhereTheMaskIsBareOrWithAnInvertedMaskWhereItIsCovered) {
  struct Case {
    bool inverted;
    bool keptUnderTheMask;
  };
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    layer()->maschera->invertita = c.inverted;
    DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
    frame();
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
  layer()->maschera->tratti.push_back(tratto({10, 0}, {10, 30}, 8));
  layer()->maschera->tratti.back()->isEraser = true;
  for (const bool inverted : {false, true}) {
    layer()->maschera->invertita = inverted;
    DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
    frame();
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

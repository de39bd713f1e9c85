#pragma once

// A gl test's editor on the real in-process engine: a 40 x 30 sheet at 80 x 60 native
// pixels, its frames and timers driven by hand, its notices shown in a host widget.

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/screen/engine_on_sheet_test_support.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv::ui::testing {

// A straight stroke at full strength all along: no speed fading, no pressure width.
inline DrawStrokePtr trattoPieno(QPointF from, QPointF to, double width, quint32 colour = 0xFF2040C0) {
  auto s = std::make_shared<DrawStroke>();
  s->color = colour;
  s->width = width;
  s->penSpeedOpacity = false;
  s->pressureWidth = false;
  for (int i = 0; i <= 16; ++i) s->points.emplace_back(from + (to - from) * (i / 16.0), 1.0);
  return s;
}

// Skipped without OpenGL 3.3.
class EngineEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
    mountEngineOnSheet(state, frames, std::make_shared<NativoMotoreUnico>());
    ASSERT_TRUE(DesignScreenMetalDocSync(state)._metalDocumentMode());
    host.setChild(screen);
    host.resize(400, 300);
    host.show();
    state._screenWidget = screen;
  }
  void TearDown() override { unmountEngine(state); }

  CanvasStateAccessors a() { return CanvasStateAccessors(state); }
  DesignLayerPtr layer() { return a()._docLayers()->items().at(0); }
  // The document sent to the engine again and drawn.
  void resync() {
    DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
    frames.pumpFrame();
    frames.pumpFrame();
  }

  ManualTimerService timers;
  ManualFrameScheduler frames;
  DesignScreenState state{DesignScreenServices{.timers = &timers, .frames = &frames}};
  PortaAvvisi host;
  QWidget* screen = new QWidget;
};

}  // namespace orv::ui::testing

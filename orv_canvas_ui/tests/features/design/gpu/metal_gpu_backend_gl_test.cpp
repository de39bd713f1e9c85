#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/gpu/metal_gpu_backend.h"
#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

TEST(MetalGpuBackendGl, TheInProcessEngineReportsItsCapabilitiesInTheEditorsOrderAndReadsBackLayers) {
  AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
  if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
  auto controller = std::make_shared<metal::MetalCanvasController>(std::make_shared<NativoMotoreUnico>());
  controller->initialize(32, 16);
  MetalGpuBackend backend(controller);
  EXPECT_TRUE(backend.isInitialized());
  EXPECT_EQ(backend.ensureCapabilities().nomi,
            (std::vector<std::string>{"docBatch", "imageTransform", "layerSnapshot", "strokeReplayBatch",
                                      "layerPixels", "blend", "mask"}));
  backend.layerSync("L", {GpuLayerEntry{"L"}});
  const std::optional<GpuLayerPixels> pixels = backend.layerPixels("L");
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->width, 32);
  EXPECT_EQ(pixels->bgra.size(), 32u * 16u * 4u);
  EXPECT_FALSE(backend.layerPixels("nessuno"));
  controller->dispose();
}

}  // namespace
}  // namespace orv::ui

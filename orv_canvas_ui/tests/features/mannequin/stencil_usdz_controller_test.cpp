#include "orv_canvas_ui/src/features/mannequin/stencil_usdz_controller.h"
#include "platform/testing/wait_task.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

// With no native view every operation is done at once, with its empty answer.
TEST(StencilUsdzController, EveryOperationAnswersEmptyAtOnce) {
  StencilUsdzController c;
  const auto subito = [](auto task) {
    EXPECT_TRUE(task.isReady());
    return orv::testing::waitTask(std::move(task));
  };
  subito(c.resetCamera());
  subito(c.setContinuousRendering(true));
  EXPECT_FALSE(subito(c.setBaseColorRgba(QByteArray(16, '\xff'), 2, 2)));
  EXPECT_FALSE(subito(c.bindPaintSurfaces({1, 2})));
  EXPECT_EQ(subito(c.fetchMeshData()), std::nullopt);
  EXPECT_EQ(subito(c.fetchBaseColorPng()), std::nullopt);
  EXPECT_EQ(subito(c.getDecalProjector()), std::nullopt);
  EXPECT_EQ(subito(c.mapPointsToUv({1, 2})), std::nullopt);
  EXPECT_EQ(subito(c.posaOssa()), std::nullopt);
  EXPECT_EQ(subito(c.cameraProspettica()), std::nullopt);
  c.detach();
  EXPECT_FALSE(c.collegato());
}

}  // namespace
}  // namespace orv::ui

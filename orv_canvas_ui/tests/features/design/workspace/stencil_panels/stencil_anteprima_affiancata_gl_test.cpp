// The side-by-side stencil preview with the photo shaders loaded: the stencil (black lines on
// clear ground) is drawn on the GPU from the source brought down to the preview's size, and
// drawn again for new parameters.

#include <gtest/gtest.h>

#include <QPainter>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/stencil_anteprima_affiancata.h"
#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/stencil_strumento_pannello.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_design_core/src/photo/photo_gpu.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_until.h"

namespace orv::ui {
namespace {

using orv::testing::waitUntil;

TEST(StencilAnteprimaAffiancata, WithTheShadersTheStencilIsDrawnAtThePreviewSizeAndRedrawnForNewParameters) {
  AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
  PhotoGpu::_ricomincia();
  ProviderContainer container{{canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})}};
  const std::shared_ptr<DesignScreenBridge> bridge = container.read(designScreenBridgeProvider);
  // A grey photo with a black bar across its middle.
  QImage photo(1200, 800, QImage::Format_ARGB32_Premultiplied);
  photo.fill(QColor(200, 200, 200));
  {
    QPainter painter(&photo);
    painter.fillRect(QRect(300, 380, 600, 40), Qt::black);
  }
  bridge->stencilToSizeSource = [photo](bool) {
    return QtFuture::makeReadyFuture(std::optional(StencilToSizeSource{QSizeF(10, 6.67), photo}));
  };
  StencilAnteprimaAffiancata preview(bridge, presetStencilMano(QStringLiteral("base")), std::nullopt);
  preview.resize(360, 240);
  ASSERT_TRUE(waitUntil([&] { return preview.cercata(); }));
  ASSERT_TRUE(PhotoGpu::stencilReady()) << "the photo shaders load on this display";
  ASSERT_TRUE(preview.stencil());
  const QImage first = *preview.stencil();
  EXPECT_EQ(first.size(), QSize(360, 240));
  const auto darkIn = [&](QRect box) {
    int dark = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x) {
        const QRgb p = first.pixel(x, y);
        dark += qAlpha(p) > 128 && qGray(p) < 100;
      }
    return dark;
  };
  EXPECT_GT(darkIn(QRect(90, 108, 180, 24)), 50) << "the bar makes stencil lines";
  EXPECT_EQ(darkIn(QRect(0, 0, 60, 60)), 0) << "the light ground is left out";

  StencilManualeParams other = presetStencilMano(QStringLiteral("base"));
  other.soglia = other.soglia + 0.3;
  preview.setParametri(other);
  ASSERT_TRUE(preview.stencil());
  EXPECT_NE(*preview.stencil(), first);
}

}  // namespace
}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_misura_foglio.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

TEST(DesignScreenMisuraFoglio, SheetFiguresCountEvictedImagesFromTheirStoredSize) {
  DesignScreenState state{DesignScreenServices{}};
  const DesignLayerPtr layer = CanvasStateAccessors(state)._activeLayer();
  for (int i = 0; i < 2; ++i) {
    auto evicted = std::make_shared<ImageElement>();
    evicted->pixelSuDisco = std::make_shared<PixelSuDisco>(QStringLiteral("images/x.png"), 2000, 1000, true);
    layer->images.push_back(evicted);
  }
  auto loaded = std::make_shared<ImageElement>();
  loaded->image = QImage(1000, 500, QImage::Format_ARGB32_Premultiplied);
  layer->images.push_back(loaded);
  auto ink = std::make_shared<InchiostroDelFoglio>();
  ink->cache.insert(QStringLiteral("L"),
                    QImage(512, 768, QImage::Format_ARGB32_Premultiplied));  // 1,572,864 bytes
  state._inchiostroDeiFogli.insert(QStringLiteral("S"), ink);
  const std::optional<Json> figures = DesignScreenMisuraFoglio(state)._numeriDelFoglio();
  ASSERT_TRUE(figures.has_value());
  EXPECT_EQ((*figures)["immagini"], 3);
  EXPECT_EQ((*figures)["immagini_scaricate"], 2);
  EXPECT_DOUBLE_EQ((*figures)["immagini_mpx"].get<double>(), 4.5);
  EXPECT_DOUBLE_EQ((*figures)["immagine_maggiore_mpx"].get<double>(), 2);
  EXPECT_DOUBLE_EQ((*figures)["fogli_fermi_mb"].get<double>(), 1.5);
  EXPECT_EQ((*figures)["zoom_x100"], 100);
  EXPECT_EQ((*figures)["motore_mb"], 0.0);
  EXPECT_EQ(figures->begin().key(), "livelli");
  state._killAlive();
  EXPECT_FALSE(DesignScreenMisuraFoglio(state)._numeriDelFoglio().has_value());
}

}  // namespace
}  // namespace orv::ui

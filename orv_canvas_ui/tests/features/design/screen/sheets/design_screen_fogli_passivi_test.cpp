#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_fogli_passivi.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

TEST(InchiostroDelFoglio, CoversTheViewInsideItsWindowAtItsZoom) {
  const InchiostroDelFoglio whole{.misuraTela = QSizeF(10, 10)};
  EXPECT_TRUE(whole.copre(QRectF(-100, -100, 1000, 1000), 7));
  const InchiostroDelFoglio window{.finestra = QRectF(0, 0, 100, 100), .zoomFinestra = 2};
  EXPECT_TRUE(window.copre(QRectF(-0.5, 0, 100.5, 100), 2.009));
  EXPECT_FALSE(window.copre(QRectF(-0.6, 0, 50, 50), 2));
  EXPECT_FALSE(window.copre(QRectF(0, 0, 50, 50), 2.02));
}

TEST(InchiostroDelFoglio, EachKeptInkStartsWithItsOwnEmptyScreenScale) {
  const InchiostroDelFoglio a{.firmaLivelli = 1};
  const InchiostroDelFoglio b{.firmaLivelli = 1};
  ASSERT_TRUE(a.scalaDelloSchermo && b.scalaDelloSchermo);
  // Painters tell sheets apart by the holder's identity.
  EXPECT_NE(a.scalaDelloSchermo, b.scalaDelloSchermo);
  EXPECT_FALSE(a.scalaDelloSchermo->value());
  EXPECT_TRUE(a.cursor.isEmpty() && a.scale.isEmpty() && a.trattiFuori.isEmpty());
}

TEST(InchiostroDelFoglio, SignatureFollowsLayerIdentityAndVisibility) {
  auto layer = std::make_shared<DesignLayer>();
  layer->strokes.push_back(std::make_shared<DrawStroke>());
  const std::vector<DesignLayerPtr> layers{layer};
  const auto firma = firmaDeiLivelli(layers);
  EXPECT_EQ(firmaDeiLivelli(layers), firma);
  layer->visible = false;
  EXPECT_NE(firmaDeiLivelli(layers), firma);
  layer->visible = true;
  layer->strokes[0] = std::make_shared<DrawStroke>(*layer->strokes[0]);  // an equal copy
  EXPECT_NE(firmaDeiLivelli(layers), firma);
  // The same stroke object with other points is other ink.
  const auto copied = firmaDeiLivelli(layers);
  layer->strokes[0]->points.emplace_back(QPointF(1, 2));
  EXPECT_NE(firmaDeiLivelli(layers), copied);
}

// A stroke freed and a new one of the same size made often land at the same address; the
// signature must still change, or the sheet would keep showing the undone ink.
TEST(InchiostroDelFoglio, SignatureChangesWhenAFreedStrokeIsReplacedBySameSizedOne) {
  auto layer = std::make_shared<DesignLayer>();
  auto machine = std::make_shared<MachineStroke>(std::vector<MachineDot>(3), 0xFF000000u);
  layer->machineStrokes.push_back(machine);
  layer->strokes.push_back(std::make_shared<DrawStroke>());
  const std::vector<DesignLayerPtr> layers{layer};
  const auto firma = firmaDeiLivelli(layers);
  // The allocator usually hands the freed block straight back to the next stroke.
  layer->strokes[0].reset();
  layer->strokes[0] = std::make_shared<DrawStroke>();
  EXPECT_NE(firmaDeiLivelli(layers), firma);
  const auto redrawn = firmaDeiLivelli(layers);
  layer->machineStrokes[0].reset();
  layer->machineStrokes[0] = std::make_shared<MachineStroke>(std::vector<MachineDot>(3), 0xFF000000u);
  EXPECT_NE(firmaDeiLivelli(layers), redrawn);
}

}  // namespace
}  // namespace orv::ui

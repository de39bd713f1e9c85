#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QTest>
#include <algorithm>
#include <memory>
#include <numbers>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_griglia_deformazione.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"

namespace orv::ui {
namespace {

using PointerCanvas = testing::Canvas;

using testing::kMouse;

// An image of 100 x 100 pixels over the sheet's (100, 100)..(200, 200): white with a red
// 30 x 30 square at its top-left; the select tool in a raster mode.
struct WandCanvas : PointerCanvas {
  ImageElementPtr image;

  WandCanvas() {
    QImage pixels(100, 100, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::white);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) pixels.setPixelColor(x, y, Qt::red);
    image = imageInRasterMode(std::move(pixels), SelectionRasterMode::magicWand);
  }
  void pressRelease(QPointF down, QPointF up) {
    PointerCanvas::down(1, down, kMouse);
    PointerCanvas::up(1, up, kMouse);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state._bacchettaInCorso; }, 5000));
  }
  long inside() const {
    return std::count(state._floodPreviewMask.begin(), state._floodPreviewMask.end(), 1);
  }
};

TEST(ImageMagicWand, ATapOutlinesTheRegionUnderTheDownPointAndTheMaskClearsTheRest) {
  WandCanvas c;
  // Down on the red square's last column, up 5 units on in the white: the wand takes red.
  c.pressRelease({128, 110}, {133, 110});
  EXPECT_EQ(c.inside(), 900);
  EXPECT_EQ(c.state._floodPreviewImageId, c.image->id);
  EXPECT_TRUE(c.state._contourClosed);
  ASSERT_GE(c.state._contourPoints.size(), 4u);
  for (const QPointF& p : c.state._contourPoints) {
    EXPECT_GE(p.x(), 100);
    EXPECT_LE(p.x(), 130);
    EXPECT_GE(p.y(), 100);
    EXPECT_LE(p.y(), 130);
  }
  EXPECT_FALSE(c.state._history.canUndo()) << "the wand records nothing";

  c.a._selectionRasterMode(SelectionRasterMode::mask);
  const QImage before = *c.image->image;
  c.pressRelease({150, 150}, {150, 150});
  EXPECT_EQ(c.image->image->pixelColor(10, 10), QColor(Qt::red));
  EXPECT_EQ(c.image->image->pixelColor(50, 50).alpha(), 0);
  EXPECT_TRUE(c.state._floodPreviewMask.empty()) << "the mask is spent";
  ASSERT_TRUE(c.state._history.canUndo());
  c.state._history.undo();
  EXPECT_EQ(*c.image->image, before);
}

TEST(ImageMagicWand, ARegionOverMostOfTheImageOrAMaskWithoutAWandChangesNothing) {
  WandCanvas c;
  c.pressRelease({170, 170}, {170, 170});
  EXPECT_TRUE(c.state._floodPreviewMask.empty()) << "91 % of the pixels is too large";
  EXPECT_FALSE(c.state._contourClosed);

  c.a._selectionRasterMode(SelectionRasterMode::mask);
  const qint64 key = c.image->image->cacheKey();
  c.pressRelease({110, 110}, {110, 110});
  EXPECT_EQ(c.image->image->cacheKey(), key);
  EXPECT_FALSE(c.state._history.canUndo());

  // A drag is no tap: the wand does not run.
  c.a._selectionRasterMode(SelectionRasterMode::magicWand);
  c.pressRelease({110, 110}, {120, 110});
  EXPECT_TRUE(c.state._floodPreviewMask.empty());
}

TEST(DeformationGridStart, TheGridLiesOverTheTurnedImageAndAnUnmovedGridBakesNothing) {
  WandCanvas c;
  c.image->rotation = std::numbers::pi / 6;
  c.a._selectedImageId(c.image->id);
  DesignScreenGrigliaDeformazione grid(c.state);
  grid._avviaGrigliaDeformazione();
  const std::shared_ptr<const GrigliaDeformazione> live = c.state._imageWarpGrigliaNotifier.value();
  ASSERT_TRUE(live);
  ASSERT_EQ(live->punti().size(), 25u);
  // The first point is the image's top-left corner turned about its centre.
  const QPointF d = QPointF(100, 100) - QPointF(150, 150);
  const double cs = std::cos(std::numbers::pi / 6);
  const double sn = std::sin(std::numbers::pi / 6);
  EXPECT_NEAR(live->punti().front().x(), 150 + d.x() * cs - d.y() * sn, 1e-9);
  EXPECT_NEAR(live->punti().front().y(), 150 + d.x() * sn + d.y() * cs, 1e-9);

  const qint64 key = c.image->image->cacheKey();
  QCoro::waitFor(grid._confermaGriglia());
  EXPECT_FALSE(c.state._imageWarpGrigliaNotifier.value());
  EXPECT_EQ(c.image->image->cacheKey(), key);
  EXPECT_FALSE(c.state._history.canUndo());

  grid._avviaGrigliaDeformazione();
  const std::shared_ptr<const GrigliaDeformazione> again = c.state._imageWarpGrigliaNotifier.value();
  c.state._imageWarpGrigliaNotifier.setValue(std::make_shared<const GrigliaDeformazione>(
      again->conPuntoSpostato(12, again->punti()[12] + QPointF(15, 0))));
  QCoro::waitFor(grid._confermaGriglia());
  EXPECT_FALSE(c.state._imageWarpGrigliaNotifier.value());
  EXPECT_NE(c.image->image->cacheKey(), key);
  EXPECT_EQ(c.image->rotation, 0) << "the baked image carries the turn in its pixels";
  EXPECT_TRUE(c.state._history.canUndo());
}

TEST(DeformationGridStart, ShapingKeepsItsShapeAcrossGesturesUntilAPlainGridOrAWrapStarts) {
  WandCanvas c;
  DesignScreenGrigliaDeformazione grid(c.state);
  grid._avviaModella(GestoModella::spingi);
  EXPECT_FALSE(c.state._imageWarpGrigliaNotifier.value())
      << "without an image of the selection nothing starts";
  c.a._selectedImageId(c.image->id);
  grid._avviaModella(GestoModella::spingi);
  const std::shared_ptr<const GrigliaDeformazione> dense = c.state._imageWarpGrigliaNotifier.value();
  ASSERT_TRUE(dense);
  EXPECT_EQ(dense->colonne() * dense->righe(), 33 * 33);
  const GrigliaDeformazione pushed = dense->conPuntoSpostato(0, dense->punti()[0] + QPointF(3, 3));
  c.state._imageWarpGrigliaNotifier.setValue(std::make_shared<const GrigliaDeformazione>(pushed));
  grid._avviaModella(GestoModella::gonfia);
  EXPECT_EQ(*c.state._imageWarpGrigliaNotifier.value(), pushed);
  EXPECT_EQ(c.state._gestoModella, GestoModella::gonfia);
  grid._avviaAvvolgi(ParteDelCorpo::avambraccio, 0);
  EXPECT_FALSE(c.state._gestoModella);
  EXPECT_FALSE(c.state._grigliaDiPartenza);
  EXPECT_EQ(*c.state._imageWarpGrigliaNotifier.value(), GrigliaDeformazione::dalRettangolo(c.image->rect()))
      << "a wrap of no strength is the even grid";
}

TEST(DeformationGridStart, TheWorkspaceStartsAndConfirmsTheGridThroughTheBridge) {
  WandCanvas c;
  c.a._selectedImageId(c.image->id);
  DesignScreenBridge bridge;
  DesignScreenGrigliaDeformazione(c.state)._registerGridCommands(bridge);
  ASSERT_TRUE(bridge.startDeformGrid && bridge.startBodyWrap && bridge.confirmDeformGrid &&
              bridge.startModella);
  bridge.startBodyWrap(ParteDelCorpo::avambraccio, 0.8);
  const std::shared_ptr<const GrigliaDeformazione> wrap = c.state._imageWarpGrigliaNotifier.value();
  ASSERT_TRUE(wrap);
  EXPECT_NE(*wrap, GrigliaDeformazione::dalRettangolo(c.image->rect())) << "a wrap bends the grid";
  DesignScreenObjectSelect(c.state)._clearImageWarpQuad();
  EXPECT_FALSE(c.state._imageWarpGrigliaNotifier.value());
  const qint64 key = c.image->image->cacheKey();
  bridge.startBodyWrap(ParteDelCorpo::avambraccio, 0.8);
  bridge.confirmDeformGrid();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !c.state._imageWarpGrigliaNotifier.value(); }, 5000));
  EXPECT_NE(c.image->image->cacheKey(), key) << "the wrapped grid is baked into the image";
  EXPECT_TRUE(c.state._history.canUndo());
}

}  // namespace
}  // namespace orv::ui

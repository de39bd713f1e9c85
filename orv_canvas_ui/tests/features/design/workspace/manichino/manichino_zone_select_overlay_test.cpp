#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_zone_select_overlay.h"

#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <numbers>

namespace orv::ui {
namespace {

ImageElementPtr elementoImmagine(QPointF centro, QSizeF misura) {
  auto i = std::make_shared<ImageElement>();
  i->position = centro - QPointF(misura.width() / 2, misura.height() / 2);
  i->size = misura;
  return i;
}

struct ZoneSelectOverlay : ::testing::Test {
  ManichinoZoneSheets sheets;
  int cambi = 0;
  int inizi = 0;
  ManichinoZoneSelectOverlay overlay{0xFF2563EB, sheets, [this] { ++cambi; }, [this] { ++inizi; }};
  ZoneSelectOverlay() { overlay.resize(800, 600); }
};

TEST_F(ZoneSelectOverlay, ATouchPicksTheImageUnderItOrNearTheSelectedOneElseClears) {
  const ImageElementPtr a = sheets.addImageElement(elementoImmagine({200, 200}, {100, 100}));
  sheets.addLayer();
  const ImageElementPtr b = sheets.addImageElement(elementoImmagine({500, 200}, {100, 100}));
  // Empty space, nothing selected: nothing, but the change is told.
  overlay._onScaleStart({700, 500});
  EXPECT_FALSE(sheets.selectedImageId());
  EXPECT_FALSE(overlay.dragging());
  EXPECT_EQ(cambi, 1);
  EXPECT_EQ(inizi, 1);
  EXPECT_TRUE(overlay.deleteButton()->isHidden());

  overlay._onScaleStart({200, 200});
  EXPECT_EQ(sheets.selectedImageId(), a->id);
  EXPECT_EQ(sheets.activeIndex(), 0) << "its layer becomes the active one";
  overlay._onScaleEnd();
  // 27 px outside its edge, in its own turned frame: still dragged.
  a->rotation = std::numbers::pi / 2;
  overlay._onScaleStart({200, 277});
  EXPECT_TRUE(overlay.dragging());
  EXPECT_EQ(sheets.selectedImageId(), a->id);
  overlay._onScaleEnd();
  overlay._onScaleStart({200, 280});
  EXPECT_FALSE(sheets.selectedImageId()) << "farther: the selection clears";

  // A locked image is not picked.
  b->locked = true;
  overlay._onScaleStart({500, 200});
  EXPECT_FALSE(sheets.selectedImageId());
}

TEST_F(ZoneSelectOverlay, DragsPinchesAndTurnsAboutTheImagesCentreWithinTheLimits) {
  const ImageElementPtr i = sheets.addImageElement(elementoImmagine({300, 300}, {100, 50}));
  struct Caso {
    double scala;
    QSizeF atteso;
  };
  for (const Caso& c : {Caso{10, {800, 400}}, Caso{0.05, {24, 24}}, Caso{2, {200, 100}}}) {
    i->position = QPointF(250, 275);
    i->size = QSizeF(100, 50);
    i->rotation = 0.25;
    overlay._onScaleStart({300, 300});
    overlay._onScaleUpdate({10, -5}, c.scala, 0.5);
    EXPECT_EQ(i->size, c.atteso) << c.scala;
    EXPECT_EQ(i->rect().center(), QPointF(310, 295));
    EXPECT_DOUBLE_EQ(i->rotation, 0.75);
    overlay._onScaleEnd();
  }
  // A one-finger drag of a 5000-wide image: 4000 wide at the first update.
  i->size = QSizeF(5000, 100);
  overlay._onScaleStart(i->rect().center());
  overlay._onScaleUpdate({1, 0}, 1, 0);
  EXPECT_EQ(i->size, QSizeF(4000, 100));
  overlay._onScaleEnd();
  EXPECT_FALSE(overlay.dragging());
  const int prima = cambi;
  overlay._onScaleUpdate({5, 5}, 1, 0);
  EXPECT_EQ(cambi, prima) << "no gesture: nothing moves";
}

TEST_F(ZoneSelectOverlay, TheDeleteButtonSitsAboveTheRightCornerAndRemovesTheImage) {
  const ImageElementPtr i = sheets.addImageElement(elementoImmagine({300, 300}, {200, 100}));
  EXPECT_EQ(ManichinoZoneSelectOverlay::angoloDelTasto(*i), QPointF(358, 194));
  overlay._onScaleStart({300, 300});
  overlay._onScaleEnd();
  ASSERT_FALSE(overlay.deleteButton()->isHidden());
  EXPECT_EQ(overlay.deleteButton()->pos(), QPoint(358, 194));
  i->rotation = 1;
  overlay._onScaleStart({300, 300});
  EXPECT_EQ(overlay.deleteButton()->pos(), QPoint(358, 194)) << "the rotation does not move it";
  overlay._onScaleEnd();
  QTest::mouseClick(overlay.deleteButton(), Qt::LeftButton);
  EXPECT_TRUE(sheets.layers()[0]->images.empty());
  EXPECT_FALSE(sheets.selectedImageId());
  EXPECT_TRUE(overlay.deleteButton()->isHidden());
}

TEST_F(ZoneSelectOverlay, TheMouseDragsTheImageItGrabs) {
  const ImageElementPtr i = sheets.addImageElement(elementoImmagine({300, 300}, {100, 100}));
  overlay.show();
  QTest::mousePress(&overlay, Qt::LeftButton, {}, QPoint(300, 300));
  QTest::mouseMove(&overlay, QPoint(340, 320));
  QTest::mouseRelease(&overlay, Qt::LeftButton, {}, QPoint(340, 320));
  EXPECT_EQ(i->rect().center(), QPointF(340, 320));
  EXPECT_EQ(i->size, QSizeF(100, 100));
}

// The page is shown at a scale: the layer reads pointers, places its button and draws the
// bounds through it, while the images keep their page units.
TEST_F(ZoneSelectOverlay, OnAPageShownAtHalfSizeTheFingerMovesTheImageInPageUnits) {
  const ImageElementPtr i = sheets.addImageElement(elementoImmagine({300, 300}, {200, 100}));
  overlay.setPageScale(0.5);
  overlay.show();
  QTest::mousePress(&overlay, Qt::LeftButton, {}, QPoint(150, 150));
  EXPECT_EQ(sheets.selectedImageId(), i->id) << "(150, 150) on screen is (300, 300) on the page";
  QTest::mouseMove(&overlay, QPoint(170, 160));
  QTest::mouseRelease(&overlay, Qt::LeftButton, {}, QPoint(170, 160));
  EXPECT_EQ(i->rect().center(), QPointF(340, 320));
  // The button's corner (398, 214) on the page, 28 page units wide.
  ASSERT_FALSE(overlay.deleteButton()->isHidden());
  EXPECT_EQ(overlay.deleteButton()->pos(), QPoint(199, 107));
  EXPECT_EQ(overlay.deleteButton()->size(), QSize(14, 14));
  // The bounds: the corner discs of (240, 270)–(440, 370) at half size, nothing where the
  // page units would put them unscaled.
  QImage immagine(800, 600, QImage::Format_ARGB32_Premultiplied);
  immagine.fill(Qt::transparent);
  overlay.render(&immagine, QPoint(), QRegion(), QWidget::RenderFlags());
  EXPECT_GT(qAlpha(immagine.pixel(120, 135)), 0);
  EXPECT_GT(qAlpha(immagine.pixel(220, 185)), 0);
  EXPECT_EQ(qAlpha(immagine.pixel(440, 370)), 0);
  // Two fingers a page apart keep their ratio whatever the scale.
  overlay._onScaleStart({340, 320});
  overlay._onScaleUpdate({0, 0}, 2, 0);
  EXPECT_EQ(i->size, QSizeF(400, 200));
  overlay._onScaleEnd();
  // A scale that is not a number or not positive counts as 1.
  for (double bad : {0.0, -2.0, std::nan("")}) {
    overlay.setPageScale(bad);
    EXPECT_EQ(overlay.pageScale(), 1.0) << bad;
  }
}

}  // namespace
}  // namespace orv::ui

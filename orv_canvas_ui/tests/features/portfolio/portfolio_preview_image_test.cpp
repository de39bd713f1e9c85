#include "orv_canvas_ui/src/features/portfolio/portfolio_preview_image.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "orv_canvas_ui/src/features/portfolio/pinch_zoom_area.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_preview_loader.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_thumb_backfill.h"
#include "orv_canvas_ui/src/features/portfolio/stores/reference_library_store.h"
#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "orv_canvas_ui/tests/features/portfolio/test_fingers.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

using testing::Fingers;

QByteArray pngOfSize(QSize size, QColor colour) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(colour);
  return uiImageToPngBytes(image).value();
}

TEST(PortfolioPreviewImage, PicturesAreDecodedAtTheSlotInDevicePixels) {
  EXPECT_EQ(PortfolioPreviewImage::decodeWidth({100, 60}, 2), 200);
  EXPECT_EQ(PortfolioPreviewImage::decodeWidth({60, 100}, 1.5), 150);
  EXPECT_EQ(PortfolioPreviewImage::decodeWidth({100, 60}, 0), 100) << "no ratio counts as 1";
  EXPECT_EQ(PortfolioPreviewImage::decodeWidth({0.2, 0.2}, 1), std::nullopt);
  EXPECT_EQ(PortfolioPreviewImage::decodeWidth({std::numeric_limits<double>::infinity(), 60}, 2),
            std::nullopt);
  EXPECT_EQ(PortfolioPreviewImage::decodeAt(pngOfSize({800, 400}, Qt::red), 200).size(), QSize(200, 100));
  EXPECT_EQ(PortfolioPreviewImage::decodeAt(pngOfSize({800, 400}, Qt::red), std::nullopt).size(),
            QSize(800, 400));
}

TEST(PortfolioPreviewImage, CoverFillsTheSlotAndContainShowsTheBackground) {
  PortfolioPreviewImage view;
  view.resize(100, 100);
  view.setBackground(Qt::blue);
  view.setBytes(pngOfSize({200, 100}, Qt::red));
  ASSERT_FALSE(view.broken());
  EXPECT_EQ(view.picture().width(), 100) << "decoded at the slot's width";
  view.setFit(PortfolioPreviewImage::Fit::contain);
  QImage shown = view.grab().toImage();
  EXPECT_EQ(shown.pixelColor(50, 5), QColor(Qt::blue)) << "above a contained wide picture: background";
  EXPECT_EQ(shown.pixelColor(50, 50), QColor(Qt::red));
  view.setFit(PortfolioPreviewImage::Fit::cover);
  shown = view.grab().toImage();
  EXPECT_EQ(shown.pixelColor(50, 5), QColor(Qt::red)) << "a covering picture fills the slot";

  // Bytes that do not decode keep the old picture under the broken mark.
  view.setBytes("not a picture");
  EXPECT_TRUE(view.broken());
  EXPECT_FALSE(view.picture().isNull());
}

class PortfolioThumbTest : public ::testing::Test, public testing::EditorStores {
 protected:
  void SetUp() override { PortfolioPreviewLoader::clearCache(); }
  void TearDown() override { PortfolioPreviewLoader::clearCache(); }
  ManualTimerService timers;
  PortfolioThumbBackfill backfill{timers,
                                  Cloud::instance(),
                                  {[this](const QString& id, bool) { return drafts.draftDirectory(id); },
                                   [](const QString&, bool) { return std::optional<QByteArray>(); }}};
  PortfolioPreviewLoader loader{portfolio, backfill};
  void raise() {
    PortfolioThumbBackfill::revision().setValue(PortfolioThumbBackfill::revision().value() + 1);
  }
};

TEST_F(PortfolioThumbTest, AnEmptyThumbnailReloadsOnceTheBackfillLandsOne) {
  PortfolioThumb none(loader);
  none.setItem(std::nullopt, true, true, {});
  EXPECT_EQ(none.stato(), PortfolioThumb::Stato::segnaposto);
  EXPECT_EQ(none.loads(), 0) << "no id loads nothing";

  PortfolioThumb thumb(loader);
  thumb.resize(96, 96);
  thumb.show();
  thumb.setItem(QStringLiteral("d1"), true, true, QStringLiteral("1||true"));
  ASSERT_TRUE(testing::waitUntil([&] { return thumb.stato() == PortfolioThumb::Stato::segnaposto; }));
  EXPECT_EQ(thumb.loads(), 1);

  const std::filesystem::path file = drafts.draftDirectory("d1") / "thumb.png";
  std::filesystem::create_directories(file.parent_path());
  orv::testing::writeFileBytes(file, pngOfSize({64, 64}, Qt::red).toStdString());
  raise();
  ASSERT_TRUE(testing::waitUntil([&] { return thumb.stato() == PortfolioThumb::Stato::immagine; }));
  EXPECT_EQ(thumb.loads(), 2);
  raise();
  EXPECT_EQ(thumb.loads(), 2) << "a thumbnail showing a picture ignores the backfill";

  // A new signature of the row loads again; the picture in memory shows at once.
  thumb.setItem(QStringLiteral("d1"), true, true, QStringLiteral("2||true"));
  EXPECT_EQ(thumb.loads(), 3);
  EXPECT_EQ(thumb.stato(), PortfolioThumb::Stato::immagine);
}

TEST_F(PortfolioThumbTest, AReferenceThumbnailShowsItsPictureOrNothing) {
  ReferenceLibraryStore::clearCache();
  ReferenceLibraryStore references({root, QStringLiteral("ns"), &prefs, &bundles});
  ASSERT_TRUE(references.addReference(pngOfSize({40, 40}, Qt::green), "fineline", std::nullopt).ok());
  const QString id = QString::fromStdString(references.loadEntries().at(0)["id"].get<std::string>());
  // A list gives a tile its reference before the tile is shown.
  for (const bool shownFirst : {true, false}) {
    ReferenceStyleThumb tile(references);
    tile.resize(80, 80);
    if (shownFirst) tile.show();
    tile.setReference(id);
    tile.show();
    EXPECT_TRUE(tile.hasPicture()) << shownFirst;
    EXPECT_EQ(tile.grab().toImage().pixelColor(40, 40), QColor(Qt::green)) << shownFirst;
  }
  ReferenceStyleThumb thumb(references);
  thumb.resize(80, 80);
  thumb.show();
  thumb.setReference(id);
  thumb.setReference(QStringLiteral("absent"));
  EXPECT_FALSE(thumb.hasPicture());
  EXPECT_EQ(thumb.sizeHint(), QSize(0, 0));
  ReferenceLibraryStore::clearCache();
}

TEST_F(PortfolioThumbTest, AGalleryPageShowsTheWorkOnACardAndZoomsOnADoubleTapOrAPinch) {
  QImage drawn(300, 400, QImage::Format_ARGB32);
  drawn.fill(Qt::darkBlue);
  const std::filesystem::path folder = portfolio.projectDirectory("w1");
  std::filesystem::create_directories(folder);
  orv::testing::writeFileBytes(folder / "preview.png", uiImageToPngBytes(drawn).value().toStdString());
  std::vector<bool> told;
  GalleryPageImage page(loader, [&told](bool zoomed) { told.push_back(zoomed); });
  page.resize(400, 600);
  page.show();
  page.setProject(std::nullopt);
  EXPECT_FALSE(page.loading());
  page.setProject(QStringLiteral("w1"));
  ASSERT_TRUE(testing::waitUntil([&] { return page.hasPicture(); }));
  const QRectF card = page.cardRect();
  EXPECT_NEAR(card.width() / card.height(), 210.0 / 297.0, 0.01);
  EXPECT_GE(card.left(), 16);
  EXPECT_GE(card.top(), 8);

  QTest::mouseDClick(&page, Qt::LeftButton, {}, QPoint(100, 200));
  EXPECT_EQ(page.matrix(), QTransform(2.5, 0, 0, 2.5, -150, -300));
  QTest::mouseDClick(&page, Qt::LeftButton, {}, QPoint(100, 200));
  EXPECT_EQ(page.matrix(), QTransform());
  EXPECT_EQ(told, (std::vector<bool>{true, false}));

  // Pinched from one to six times; the callback hears every step and the end.
  told.clear();
  Fingers fingers(page);

  fingers.pinch({200, 300}, 200, 201);
  EXPECT_NEAR(std::abs(page.matrix().m11()), 1.005, 1e-9);
  EXPECT_EQ(told, (std::vector<bool>{false, false})) << "1.005 is not zoomed";
  fingers.pinch({200, 300}, 100, 1000);
  EXPECT_DOUBLE_EQ(page.matrix().m11(), GalleryPageImage::kMaxScale);
  fingers.pinch({200, 300}, 1000, 10);
  EXPECT_EQ(page.matrix(), QTransform()) << "not below the page's own size";
  EXPECT_EQ(told, (std::vector<bool>{false, false, true, true, false, false}));

  // A touch double tap zooms around the finger and back, as the mouse's does.
  told.clear();
  fingers.tap({100, 200});
  fingers.tap({100, 200});
  EXPECT_EQ(page.matrix(), QTransform(2.5, 0, 0, 2.5, -150, -300));
  fingers.tap({100, 200});
  fingers.tap({100, 200});
  EXPECT_EQ(page.matrix(), QTransform());
  EXPECT_EQ(told, (std::vector<bool>{true, false})) << "taps are no steps";

  // Through the window as a touch screen delivers it.
  QPointingDevice* screen = QTest::createTouchDevice();
  QTest::touchEvent(&page, screen).press(1, QPoint(150, 300)).press(2, QPoint(250, 300));
  QTest::touchEvent(&page, screen).move(1, QPoint(100, 300)).move(2, QPoint(300, 300));
  QTest::touchEvent(&page, screen).release(1, QPoint(100, 300)).release(2, QPoint(300, 300));
  EXPECT_DOUBLE_EQ(page.matrix().m11(), 2);
  EXPECT_TRUE(told.back());
}

TEST_F(PortfolioThumbTest, AReferenceShownLargeIsContainedAndPinchedFromHalfToEightTimes) {
  ReferenceLibraryStore::clearCache();
  ReferenceLibraryStore references({root, QStringLiteral("ns"), &prefs, &bundles});
  QImage wide(200, 100, QImage::Format_ARGB32);
  wide.fill(Qt::green);
  ASSERT_TRUE(references.addReference(uiImageToPngBytes(wide).value(), "fineline", std::nullopt).ok());
  const Json row = references.loadEntries().at(0);

  ReferenceAlbumImage album(references);
  album.resize(200, 200);
  album.show();
  album.setEntry(Json{{"id", "absent"}});
  EXPECT_FALSE(album.hasPicture());
  album.setEntry(row);
  ASSERT_TRUE(album.hasPicture());
  QImage shown = album.grab().toImage();
  EXPECT_EQ(shown.pixelColor(100, 100), QColor(Qt::green));
  EXPECT_NE(shown.pixelColor(100, 20), QColor(Qt::green)) << "contained: nothing above a wide picture";

  Fingers fingers(album);
  fingers.pinch({100, 100}, 10, 1000);
  EXPECT_DOUBLE_EQ(album.zoom().scale(), ReferenceAlbumImage::kMaxScale);
  fingers.pinch({100, 100}, 1000, 10);
  EXPECT_DOUBLE_EQ(album.zoom().scale(), ReferenceAlbumImage::kMinScale);
  shown = album.grab().toImage();
  EXPECT_EQ(shown.pixelColor(100, 100), QColor(Qt::green)) << "half size, still centred";
  EXPECT_NE(shown.pixelColor(20, 100), QColor(Qt::green));

  // Another reference starts unzoomed.
  ASSERT_TRUE(references.addReference(uiImageToPngBytes(wide).value(), "fineline", std::nullopt).ok());
  album.setEntry(references.loadEntries().at(0));
  EXPECT_EQ(album.zoom().matrix(), QTransform());
  ReferenceLibraryStore::clearCache();
}

TEST(GalleryPageZoom, ADoubleTapZoomsAroundTheFingerAndBack) {
  const QTransform zoomed = GalleryPageZoom::afterDoubleTap({}, QPointF(100, 200));
  EXPECT_EQ(zoomed, QTransform(2.5, 0, 0, 2.5, -150, -300));
  EXPECT_EQ(zoomed.map(QPointF(100, 200)), QPointF(100, 200)) << "the pressed point stays under the finger";
  EXPECT_TRUE(GalleryPageZoom::isZoomed(zoomed));
  EXPECT_EQ(GalleryPageZoom::afterDoubleTap(zoomed, QPointF(100, 200)), QTransform());
  EXPECT_EQ(GalleryPageZoom::afterDoubleTap({}, std::nullopt), QTransform::fromScale(2.5, 2.5));
  EXPECT_FALSE(GalleryPageZoom::isZoomed(QTransform::fromScale(1.005, 1.005)));
  EXPECT_TRUE(GalleryPageZoom::isZoomed(QTransform::fromScale(1, 1.02)));
}

}  // namespace
}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_extract_overlay.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <limits>

namespace orv::ui {
namespace {

TEST(ManichinoExtractOverlay, ATypedLengthReadsWithACommaOrSpacesAndNothingElse) {
  const struct {
    const char* text;
    std::optional<double> cm;
  } cases[] = {
      {"10", 10},
      {"12,5", 12.5},
      {"  12.5 ", 12.5},
      {"0", std::nullopt},
      {"-3", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1,2,3", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(cmScritti(QString::fromUtf8(c.text)), c.cm) << c.text;
}

TEST(ManichinoExtractOverlay, TheLineGivesMillimetresPerPhotoPixel) {
  const std::optional<QSizeF> size = misuraDelRitaglio({600, 1200}, {1400, 1200}, {800, 600}, 10);
  ASSERT_TRUE(size);
  EXPECT_DOUBLE_EQ(size->width(), 100);
  EXPECT_DOUBLE_EQ(size->height(), 75);
  EXPECT_FALSE(misuraDelRitaglio({5, 5}, {6, 5}, {800, 600}, 10)) << "a line of 1 px";
  EXPECT_FALSE(misuraDelRitaglio({5, 5}, {5, 5}, {800, 600}, 10));
  EXPECT_FALSE(misuraDelRitaglio({0, 0}, {100, 0}, {800, 600}, 0));
}

TEST(ManichinoExtractOverlay, ASideIsDashedEveryTenPixelsAndTheLastDashStopsAtItsEnd) {
  const std::vector<QLineF> dashes = trattiDelLato({0, 0}, {25, 0});
  ASSERT_EQ(dashes.size(), 3u);
  EXPECT_EQ(dashes[0], QLineF(0, 0, 6, 0));
  EXPECT_EQ(dashes[1], QLineF(10, 0, 16, 0));
  EXPECT_EQ(dashes[2], QLineF(20, 0, 25, 0));
  const std::vector<QLineF> up = trattiDelLato({0, 14}, {0, 0});
  ASSERT_EQ(up.size(), 2u);
  EXPECT_EQ(up[1], QLineF(0, 4, 0, 0)) << "the left side runs bottom to top";
  EXPECT_TRUE(trattiDelLato({3, 3}, {3, 3}).empty());
}

struct Dialog {
  QImage photo{2000, 1500, QImage::Format_RGB32};
  struct Placed {
    QByteArray png;
    double widthMm;
    double heightMm;
  };
  std::vector<Placed> placed;
  int cancels = 0;
  std::unique_ptr<ManichinoExtractOverlay> overlay;
  Dialog() {
    photo.fill(0xFF808080);
    // A red mark where the initial crop starts, to see which region was cut.
    for (int y = 330; y < 340; ++y)
      for (int x = 560; x < 570; ++x) photo.setPixel(x, y, 0xFFFF0000);
    overlay = std::make_unique<ManichinoExtractOverlay>(
        photo, [this] { ++cancels; },
        [this](const QByteArray& png, double w, double h) {
          placed.push_back({png, w, h});
        });
    overlay->show();
  }
};

TEST(ManichinoExtractOverlay, TheInitialCropOfAPhotoWithTenCentimetresIsPlacedAt100By75Once) {
  Dialog d;
  QPushButton* place = d.overlay->tastoMetti();
  EXPECT_EQ(place->objectName(), QStringLiteral("estrai-foto-metti"));
  EXPECT_EQ(d.overlay->campoCm()->objectName(), QStringLiteral("estrai-foto-cm"));
  EXPECT_LE(d.overlay->width(), 520);
  for (const char* bad : {"", "0", "-3", "lettere"}) {
    d.overlay->campoCm()->setText(QString::fromUtf8(bad));
    EXPECT_FALSE(place->isEnabled()) << bad;
  }
  d.overlay->campoCm()->setText(QStringLiteral("10"));
  ASSERT_TRUE(place->isEnabled());
  QTest::mouseClick(place, Qt::LeftButton);
  QTest::mouseClick(place, Qt::LeftButton);
  d.overlay->_metti();
  ASSERT_EQ(d.placed.size(), 1u) << "a double tap places once";
  EXPECT_TRUE(d.overlay->busy());
  EXPECT_FALSE(place->isEnabled());
  EXPECT_DOUBLE_EQ(d.placed[0].widthMm, 100);
  EXPECT_DOUBLE_EQ(d.placed[0].heightMm, 75);
  const QImage piece = QImage::fromData(d.placed[0].png);
  ASSERT_EQ(piece.size(), QSize(800, 600));
  EXPECT_EQ(piece.pixel(2, 2), 0xFFFF0000u) << "cut from (560, 330)";
  EXPECT_EQ(piece.pixel(20, 20), 0xFF808080u);

  QTest::mouseClick(d.overlay->findChild<QPushButton*>(QStringLiteral("estrai-foto-annulla")),
                    Qt::LeftButton);
  EXPECT_EQ(d.cancels, 1);
}

TEST(ManichinoExtractOverlay, CrossedCornersCropTheSameAndATooShortLineOrCropLeavesTheDialogOpen) {
  Dialog d;
  d.overlay->campoCm()->setText(QStringLiteral("10"));
  RitaglioFoto crossed;
  std::swap(crossed.tl, crossed.br);
  d.overlay->setRitaglio(crossed);
  d.overlay->_metti();
  ASSERT_EQ(d.placed.size(), 1u);
  EXPECT_DOUBLE_EQ(d.placed[0].widthMm, 100);
  EXPECT_DOUBLE_EQ(d.placed[0].heightMm, 75);

  for (const bool line : {true, false}) {
    Dialog e;
    e.overlay->campoCm()->setText(QStringLiteral("10"));
    RitaglioFoto r;
    if (line) {
      r.b = r.a;
    } else {
      r.br = r.tl + QPointF(0.001, 0.3);  // 2 photo pixels wide
    }
    e.overlay->setRitaglio(r);
    e.overlay->_metti();
    EXPECT_TRUE(e.placed.empty()) << line;
    EXPECT_FALSE(e.overlay->busy()) << line;
    EXPECT_TRUE(e.overlay->tastoMetti()->isEnabled()) << line;
  }
}

TEST(ManichinoExtractOverlay, AHandleDraggedPastThePhotoStopsOnItsEdgeAndMovesOnlyItsPoint) {
  Dialog d;
  FotoDaRitagliare* view = d.overlay->vista();
  view->resize(480, 300);
  QCoreApplication::processEvents();
  const QRectF r = view->rettangoloFoto();
  EXPECT_DOUBLE_EQ(r.height(), 300);
  EXPECT_DOUBLE_EQ(r.width(), 400);
  EXPECT_DOUBLE_EQ(r.left(), 40);
  QWidget* corner = view->findChild<QWidget*>(QStringLiteral("estrai-foto-angolo-1"));
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->geometry(), QRect(40 + 112 - 18, 66 - 18, 36, 36)) << "centred on (0.28, 0.22)";
  const QPoint grab = corner->rect().center();
  QTest::mousePress(corner, Qt::LeftButton, {}, grab);
  QMouseEvent move(QEvent::MouseMove, QPointF(grab) + QPointF(-900, -900),
                   corner->mapToGlobal(QPointF(grab) + QPointF(-900, -900)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(corner, &move);
  const RitaglioFoto after = d.overlay->ritaglio();
  EXPECT_EQ(after.tl, QPointF(0, 0));
  EXPECT_EQ(after.br, RitaglioFoto{}.br);
  EXPECT_EQ(after.a, RitaglioFoto{}.a);
  EXPECT_EQ(after.b, RitaglioFoto{}.b);
  EXPECT_EQ(corner->geometry().topLeft(), QPoint(40 - 18, -18));
}

}  // namespace
}  // namespace orv::ui

#include "orv_design_core/src/photo/riempi_buco.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace orv {
namespace {

// A zone of one brush dot at the middle, radius a tenth of the width.
ZonaMaschera puntoAlCentro(double morbidezza, bool invertita = false) {
  ZonaTratto dot;
  dot.punti = {QPointF(0.5, 0.5)};
  dot.raggio = 0.1;
  ZonaMaschera zona;
  zona.tratti = {dot};
  zona.morbidezza = morbidezza;
  zona.invertita = invertita;
  return zona;
}

QImage tinta(int w, int h, QColor c) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(c);
  return image;
}

TEST(RiempiBuco, TheFillMaskIsWhiteWhereThePhotoStaysAndClearInsideTheZone) {
  const QImage mask = mascheraPerRiempire(puntoAlCentro(0), 200, 100);
  ASSERT_EQ(mask.size(), QSize(200, 100));
  EXPECT_EQ(qAlpha(mask.pixel(100, 50)), 0);
  EXPECT_EQ(mask.pixel(5, 5), qRgba(255, 255, 255, 255));
}

TEST(RiempiBuco, TheFillerShowsInsideTheZoneOnlyStretchedToThePhoto) {
  struct Case {
    const char* name;
    ZonaMaschera zona;
    QRgb centre, corner;
    // A pixel just outside the dot's edge (radius 40 of a 400 wide photo).
    QRgb justOutside;
  };
  const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
  const QImage foto = tinta(400, 300, Qt::red);
  // Half the size: a result of the scaled-down request still covers the whole photo.
  const QImage filler = tinta(200, 150, Qt::blue);
  for (const Case& c : {Case{"hard edge", puntoAlCentro(0), blue, red, red},
                        Case{"inverted", puntoAlCentro(0, true), red, blue, blue}}) {
    const QImage out = incollaNelBuco(foto, filler, c.zona);
    ASSERT_EQ(out.size(), foto.size()) << c.name;
    EXPECT_EQ(out.pixel(200, 150), c.centre) << c.name;
    EXPECT_EQ(out.pixel(2, 2), c.corner) << c.name;
    EXPECT_EQ(out.pixel(200 + 42, 150), c.justOutside) << c.name;
  }
  EXPECT_EQ(foto.pixel(200, 150), red) << "the photo stays untouched";
}

TEST(RiempiBuco, ASoftZoneBlendsTheEdge) {
  const QImage out = incollaNelBuco(tinta(400, 300, Qt::red), tinta(400, 300, Qt::blue), puntoAlCentro(0.02));
  const QRgb edge = out.pixel(240, 150);
  EXPECT_GT(qRed(edge), 20);
  EXPECT_GT(qBlue(edge), 20);
  EXPECT_EQ(out.pixel(200, 150), qRgb(0, 0, 255));
}

// The paste works on the zone's reach only; it must give what a paste over the whole photo
// gives, feathering and strokes near the border included.
TEST(RiempiBuco, PastingWithinTheZonesReachMatchesAPasteOverTheWholePhoto) {
  QImage foto(300, 200, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) foto.setPixel(x, y, qRgb(x % 256, y % 256, 90));
  QImage filler(150, 100, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 150; ++x) filler.setPixel(x, y, qRgb(20, (x * 3) % 256, (y * 5) % 256));
  ZonaTratto line;
  line.punti = {QPointF(0.02, 0.1), QPointF(0.4, 0.5), QPointF(0.45, 0.95)};
  line.raggio = 0.03;
  ZonaTratto eraser;
  eraser.tipo = ZonaTipo::gomma;
  eraser.punti = {QPointF(0.4, 0.5)};
  eraser.raggio = 0.02;
  ZonaMaschera zona;
  zona.tratti = {line, eraser};
  zona.morbidezza = 0.05;
  QImage whole = foto.copy();
  {
    QImage cut(300, 200, QImage::Format_ARGB32_Premultiplied);
    cut.fill(Qt::transparent);
    QPainter painter(&cut);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, 300, 200), filler);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, zona.rasterizza(300, 200));
    painter.end();
    QPainter over(&whole);
    over.drawImage(0, 0, cut);
  }
  const QImage out = incollaNelBuco(foto, filler, zona);
  int largest = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) {
      const QRgb a = out.pixel(x, y), b = whole.pixel(x, y);
      largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b))});
    }
  EXPECT_LE(largest, 3);
  EXPECT_EQ(incollaNelBuco(foto, filler, ZonaMaschera{}).pixel(150, 100), foto.pixel(150, 100))
      << "no strokes";
}

}  // namespace
}  // namespace orv

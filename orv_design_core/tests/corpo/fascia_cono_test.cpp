#include "orv_design_core/src/corpo/fascia_cono.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orv {
namespace {

// The top half red, the bottom half blue.
QImage strisciaRossaEBlu(int w, int h) {
  QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
  out.fill(QColor(0, 0, 255));
  for (int y = 0; y < h / 2; ++y)
    for (int x = 0; x < w; ++x) out.setPixel(x, y, qRgb(255, 0, 0));
  return out;
}

TEST(FasciaCono, ASmallTaperStaysAStraightStripOnlyCopied) {
  const FoglioCono f = FoglioCono::perMisure({20, 20.5, 10});
  EXPECT_DOUBLE_EQ(f.fascia.rastremazioneCm(), 0.5);
  EXPECT_DOUBLE_EQ(f.fascia.scartoStrisciaDirittaCm(), 0.25);
  EXPECT_FALSE(f.fascia.serveArco());
  EXPECT_FALSE(f.sviluppo.arco);
  EXPECT_DOUBLE_EQ(f.sviluppo.raggioEsterno, 10);
  EXPECT_TRUE(f.sviluppo.strettaSopra);
  EXPECT_EQ(f.sviluppo.ingombroCm(), QRectF(0, 0, 0, 10));
  EXPECT_EQ(f.foglioCm, QSizeF(20.25, 10));
  EXPECT_TRUE(f.valido());
  EXPECT_FALSE(f.adArco());
  EXPECT_EQ(f.strisciaPx(40), QSize(810, 400));
  const QImage s = strisciaRossaEBlu(81, 40);
  const auto laid = apriStrisciaNelFoglio(s, f);
  ASSERT_TRUE(laid);
  EXPECT_EQ(*laid, s);
}

TEST(FasciaCono, ATaperedBandIsARingSector) {
  const FoglioCono f = FoglioCono::perMisure({20, 30, 15});
  const FasciaSviluppo& s = f.sviluppo;
  EXPECT_TRUE(s.arco);
  EXPECT_NEAR(s.raggioInterno, 30, 1e-9);
  EXPECT_NEAR(s.raggioEsterno, 45, 1e-9);
  EXPECT_NEAR(s.angolo, 10.0 / 15, 1e-12);
  EXPECT_NEAR(s.angolo * 180 / std::numbers::pi, 38.2, 0.05);
  EXPECT_TRUE(s.strettaSopra);
  EXPECT_FALSE(s.oltreIlGiro);
  EXPECT_NEAR(s.raggioInterno * s.angolo, 20, 1e-9);  // the inner arc is the top girth
  EXPECT_NEAR(s.raggioEsterno * s.angolo, 30, 1e-9);
  EXPECT_TRUE(f.adArco());
  EXPECT_TRUE(f.valido());
  EXPECT_NEAR(f.foglioCm.width(), 2 * 45 * std::sin(1.0 / 3), 1e-9);
  EXPECT_NEAR(f.foglioCm.height(), 45 - 30 * std::cos(1.0 / 3), 1e-9);
  const FoglioCono capovolto = FoglioCono::perMisure({30, 20, 15});
  EXPECT_FALSE(capovolto.sviluppo.strettaSopra);
  EXPECT_NEAR(capovolto.sviluppo.angolo, s.angolo, 1e-12);
  EXPECT_EQ(capovolto.foglioCm, f.foglioCm);
}

TEST(FasciaCono, TheStripIsBentIntoTheSectorAndTurnedWhenItNarrowsDownwards) {
  const FoglioCono f = FoglioCono::perMisure({20, 30, 15});
  const QImage s = strisciaRossaEBlu(250, 150);
  const FasciaMaglia m = maglieDelloSviluppo(QSizeF(s.size()), f.sviluppo);
  EXPECT_EQ(m.xy.size(), 240u * 12);
  EXPECT_EQ(m.uv.size(), 240u * 12);
  // The band's 15 cm become the strip's 150 pixels: 10 px per cm.
  EXPECT_NEAR(m.dimensione.width(), 10 * f.foglioCm.width(), 1e-3);
  EXPECT_NEAR(m.dimensione.height(), 10 * f.foglioCm.height(), 1e-3);
  const auto bent = apriStrisciaNelFoglio(s, f);
  ASSERT_TRUE(bent);
  const int w = bent->width(), h = bent->height();
  EXPECT_EQ(bent->size(), QSize(int(std::ceil(m.dimensione.width())), int(std::ceil(m.dimensione.height()))));
  // Narrow at the top: the inner arc's middle (just under y = 0) is the strip's red top; the
  // outer arc's middle at the bottom its blue; the top corners lie outside the sector.
  const double ri = 300, top = 300 * std::cos(1.0 / 3);
  EXPECT_EQ(bent->pixel(w / 2, int(ri - top) + 3), qRgb(255, 0, 0));
  EXPECT_EQ(bent->pixel(w / 2, h - 3), qRgb(0, 0, 255));
  EXPECT_EQ(qAlpha(bent->pixel(1, 1)), 0);
  const auto up = apriStrisciaNelFoglio(s, FoglioCono::perMisure({30, 20, 15}));
  ASSERT_TRUE(up);
  EXPECT_EQ(up->size(), bent->size());
  // Wide at the top: the strip's red top lies on the outer arc, turned up.
  EXPECT_EQ(up->pixel(w / 2, 2), qRgb(255, 0, 0));
  EXPECT_EQ(up->pixel(w / 2, h - 1 - (int(ri - top) + 3)), qRgb(0, 0, 255));
  EXPECT_EQ(qAlpha(up->pixel(1, h - 2)), 0);
  EXPECT_FALSE(componiFasciaArco(QImage(1, 10, QImage::Format_ARGB32_Premultiplied), f.sviluppo));
}

TEST(FasciaCono, PastAFullTurnOrWithABadMeasureNothingIsLaid) {
  const FoglioCono oltre = FoglioCono::perMisure({10, 70, 5});
  EXPECT_TRUE(oltre.sviluppo.oltreIlGiro);
  EXPECT_FALSE(oltre.valido());
  EXPECT_FALSE(apriStrisciaNelFoglio(strisciaRossaEBlu(40, 5), oltre));
  EXPECT_FALSE(componiFasciaArco(strisciaRossaEBlu(40, 5), oltre.sviluppo));
  for (const ArtoConoCm& c : {ArtoConoCm{0, 30, 15}, ArtoConoCm{20, -30, 15},
                              ArtoConoCm{20, 30, std::nan("")}, ArtoConoCm{20, INFINITY, 15}}) {
    const FoglioCono f = FoglioCono::perMisure(c);
    EXPECT_FALSE(f.sviluppo.arco);
    EXPECT_FALSE(f.valido());
    EXPECT_FALSE(apriStrisciaNelFoglio(strisciaRossaEBlu(40, 5), f));
    EXPECT_TRUE(std::isfinite(f.fascia.sopra) && std::isfinite(f.fascia.sotto) &&
                std::isfinite(f.fascia.alt));
  }
  EXPECT_EQ(FoglioCono::perMisure({0.001, 0.001, 0.001}).strisciaPx(40), QSize(1, 1));
}

}  // namespace
}  // namespace orv

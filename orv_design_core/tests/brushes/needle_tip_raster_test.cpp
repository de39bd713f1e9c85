#include "orv_design_core/src/brushes/needle_tip_raster.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include "orv_design_core/src/brushes/needle_footprint.h"
#include "orv_design_core/src/brushes/needle_tip_images.h"

namespace orv {
namespace {

using P = TattooNeedlePreset;

int coveredPixels(const std::vector<std::uint8_t>& px) {
  int n = 0;
  for (size_t i = 3; i < px.size(); i += 4) n += px[i] > 0;
  return n;
}

TEST(NeedleTipRaster, RasterSide) {
  EXPECT_EQ(needleClusterTipRasterPx(64), 256);
  EXPECT_EQ(needleClusterTipRasterPx(200), 400);
  EXPECT_EQ(needleClusterTipRasterPx(1000), 512);
}

TEST(NeedleTipRaster, EveryPresetDrawsAWhiteBundleInsideTheSquare) {
  for (P p : allNeedlePresets()) {
    SCOPED_TRACE(presetName(p).toStdString());
    const auto px = needleClusterTipPixels(256, p);
    ASSERT_EQ(px.size(), size_t(256 * 256 * 4));
    EXPECT_GT(coveredPixels(px), 50);
    for (size_t i = 0; i < px.size(); i += 4) {
      if (px[i + 3]) {
        ASSERT_EQ(px[i] & px[i + 1] & px[i + 2], 255);
      }
    }
  }
  EXPECT_TRUE(needleClusterTipPixels(-1, P::rl7).empty());
}

TEST(NeedleTipRaster, RoundLinerCoreIsOpaqueAtItsCentreNeedle) {
  const auto px = needleClusterTipPixels(256, P::rl7);
  // rl7 has a centre needle at the middle of the square.
  EXPECT_EQ(px[(size_t(128) * 256 + 128) * 4 + 3], 255);
  EXPECT_EQ(px[3], 0);
}

TEST(NeedleTipRaster, MakersCompleteWithPremultipliedImages) {
  QImage cluster = QCoro::waitFor(makeNeedleClusterTipImage(96, P::rl7));
  EXPECT_EQ(cluster.size(), QSize(256, 256));
  EXPECT_EQ(cluster.format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(qAlpha(cluster.pixel(128, 128)), 255);
  QImage gpu = QCoro::waitFor(makeNeedleGpuFootprintTipImage(144, P::fl7));
  EXPECT_EQ(gpu.size(), QSize(288, 288));
  EXPECT_GT(qAlpha(gpu.pixel(144, 144)), 0);
}

// A raster of a grouping or a true-size bundle is laid needle by needle over the pixels each
// reaches; its bytes are those of the formula at every pixel's centre.
TEST(NeedleTipImages, ARasterHoldsTheFormulaAtEveryPixel) {
  for (const P preset : {P::rl3, P::rs18, P::rm49, P::mg13, P::fl7}) {
    for (const std::optional<double> agoPx : {std::optional<double>{1.1}, std::optional<double>{}}) {
      const ImprontaAgo f = improntaAgo(preset, 4, std::nullopt, agoPx);
      const std::string nome = presetName(preset).toStdString() + (agoPx ? " true size" : " drawing");
      for (const auto& [side, aa] : {std::pair{16, 1.0}, std::pair{40, 0.2}, std::pair{200, 0.02}}) {
        const std::vector<std::uint8_t> px = pixelImprontaAgoGpu(side, f, aa);
        ASSERT_EQ(px.size(), std::size_t(side) * side * 4);
        const double h = side / 2.0;
        int inchiostrati = 0;
        for (int i = 0; i < side; ++i)
          for (int j = 0; j < side; ++j) {
            const double a = alphaImprontaAgo(f, (j + 0.5) / h - 1, (i + 0.5) / h - 1, aa);
            const std::uint8_t atteso = a > 0 ? static_cast<std::uint8_t>(std::round(a * 255)) : 0;
            ASSERT_EQ(px[(std::size_t(i) * side + j) * 4 + 3], atteso)
                << nome << " " << side << " " << i << "," << j;
            inchiostrati += atteso > 0 ? 1 : 0;
          }
        if (side >= 40) {
          EXPECT_GT(inchiostrati, 0) << nome << " " << side;
        }
      }
    }
  }
}

// The engine strengthens a needle thinner than its antialias band, whose width follows the
// stamp's size: a small hit's raster lays more ink around each needle than a large one's.
TEST(NeedleTipImages, TheEnginesTrueSizePrintIsRasteredForTheHitsOwnSize) {
  const ImprontaAgo f = improntaAgo(P::rl7, 4, std::nullopt, 0.9);
  struct Caso {
    double raggio;
    int lato;
    double banda;  // the radius whose antialias width the raster takes
  } casi[] = {{0.3, 16, 1}, {1.7, 16, 1.75}, {3.04, 24, 3}, {20.05, 160, 20}, {45, 360, 45}, {200, 512, 50}};
  for (const Caso& c : casi) {
    const QImage tip = puntaDelMotore(f, c.raggio);
    ASSERT_EQ(tip.size(), QSize(c.lato, c.lato)) << c.raggio;
    EXPECT_EQ(tip, tipImageFromRgba(pixelImprontaAgoGpu(c.lato, f, aaGpu(c.banda)), c.lato)) << c.raggio;
  }
  // Radii of one step of 1/8 px share a raster; from 50 px every radius does.
  EXPECT_EQ(puntaDelMotore(f, 3.01).cacheKey(), puntaDelMotore(f, 3.04).cacheKey());
  EXPECT_NE(puntaDelMotore(f, 3.01).cacheKey(), puntaDelMotore(f, 3.2).cacheKey());
  EXPECT_EQ(puntaDelMotore(f, 50).cacheKey(), puntaDelMotore(f, 900).cacheKey());
  // Past the budget the rasters made so far are let go, and made again when asked for.
  const QImage primo = puntaDelMotore(f, 2);
  for (double r = 30; r < 50; r += 0.125) puntaDelMotore(f, r);
  EXPECT_NE(puntaDelMotore(f, 2).cacheKey(), primo.cacheKey());
  EXPECT_EQ(puntaDelMotore(f, 2), primo);
  const auto inchiostro = [](const QImage& tip) {
    double a = 0;
    for (int y = 0; y < tip.height(); ++y)
      for (int x = 0; x < tip.width(); ++x) a += qAlpha(tip.pixel(x, y));
    return a / (tip.width() * tip.height());
  };
  EXPECT_GT(inchiostro(puntaDelMotore(f, 2)), 1.2 * inchiostro(puntaDelMotore(f, 20)));
}

TEST(NeedleTipImages, AgedTipsQuantiseAndKeepTheirSize) {
  QImage tip = QImage(64, 64, QImage::Format_ARGB32_Premultiplied);
  tip.fill(Qt::transparent);
  for (int y = 28; y < 36; ++y)
    for (int x = 28; x < 36; ++x) tip.setPixel(x, y, 0xFFFFFFFF);
  EXPECT_EQ(puntaAgoInvecchiata(tip, 0.002, 1).cacheKey(), tip.cacheKey());
  QImage a = puntaAgoInvecchiata(tip, 0.1004, 0.8);
  QImage b = puntaAgoInvecchiata(tip, 0.0996, 0.8);
  EXPECT_EQ(a.cacheKey(), b.cacheKey());
  EXPECT_EQ(a.size(), tip.size());
  EXPECT_NE(a.cacheKey(), puntaAgoInvecchiata(tip, 0.1, 0.5).cacheKey());
  // Faded by the ink factor and spread beyond the shrunk square.
  EXPECT_LE(qAlpha(a.pixel(32, 32)), 205);
  EXPECT_GT(qAlpha(a.pixel(32, 32)), 150);
  EXPECT_GT(qAlpha(a.pixel(27, 32)), 0);
}

TEST(NeedleTipImages, AgedTipCacheReleasesDroppedSources) {
  const int before = agedTipCacheSources();
  {
    QImage tip(16, 16, QImage::Format_ARGB32_Premultiplied);
    tip.fill(Qt::white);
    puntaAgoInvecchiata(tip, 0.5, 1);
    EXPECT_EQ(agedTipCacheSources(), before + 1);
  }
  EXPECT_EQ(agedTipCacheSources(), before);
}

TEST(NeedleTipImages, AgedInk) {
  const quint32 ink = 0xFF101010;
  EXPECT_EQ(pigmentoInvecchiato(ink, 0), ink);
  EXPECT_EQ(pigmentoInvecchiato(ink, -3), ink);
  EXPECT_EQ(pigmentoInvecchiato(ink, 20), pigmentoInvecchiato(ink, 10));
  const quint32 old = pigmentoInvecchiato(0xFF000000, 10);
  EXPECT_EQ(qAlpha(old), std::lround(255 * 0.78));
  EXPECT_EQ(qRed(old), std::lround(255 * 0.22 * 0.55));
  EXPECT_EQ(qBlue(old), std::lround(255 * 0.34 * 0.55));
}

}  // namespace
}  // namespace orv

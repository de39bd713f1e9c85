#include <gtest/gtest.h>
#include <QBuffer>

#include "orv_design_core/src/canvas_memory_budget.h"
#include "orv_design_core/src/canvas_metrics.h"
#include "orv_design_core/src/device_export_tier.h"
#include "orv_design_core/tests/photo/exif_di_prova.h"

namespace orv {
namespace {

using T = DeviceExportTier;

TEST(DeviceExportPolicy, LongSideFollowsTierAndClampedMultiplier) {
  EXPECT_EQ(DeviceExportPolicy::exportLongSidePixels(0, T::phone), 2400);
  EXPECT_EQ(DeviceExportPolicy::exportLongSidePixels(3, T::tablet), 8192);
  EXPECT_EQ(DeviceExportPolicy::exportLongSidePixels(2, T::premium), 7016);
  EXPECT_EQ(DeviceExportPolicy::exportLongSidePixels(9, T::phone), 7200);
  EXPECT_EQ(DeviceExportPolicy::maxLayersForTier(T::phone), 14);
  EXPECT_EQ(DeviceExportPolicy::maxLayersForTier(T::tablet), 28);
  EXPECT_EQ(DeviceExportPolicy::maxLayersForTier(T::premium), 48);
}

TEST(DeviceImageBudgetPolicy, DecodeTargetFixesOnlyTheLongerSide) {
  struct Case {
    int w, h;
    std::optional<DecodeTarget> want;
  };
  const Case cases[] = {
      {4000, 3000, DecodeTarget{2400, std::nullopt}},
      {3000, 4000, DecodeTarget{std::nullopt, 2400}},
      {2400, 2400, std::nullopt},
      {3000, 3000, DecodeTarget{2400, std::nullopt}},
      {0, 5000, std::nullopt},
      {-1, 9000, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DeviceImageBudgetPolicy::decodeTarget(c.w, c.h, T::phone), c.want) << c.w << "x" << c.h;
  }
}

TEST(DeviceImageBudgetPolicy, BudgetCountsImagesAndMegabytesInclusively) {
  EXPECT_TRUE(DeviceImageBudgetPolicy::fitsBudget(11, 10, 10, T::phone, 0));
  EXPECT_FALSE(DeviceImageBudgetPolicy::fitsBudget(12, 10, 10, T::phone, 0));
  EXPECT_TRUE(DeviceImageBudgetPolicy::fitsBudget(0, 2048, 1280, T::phone, 150));  // exactly 160 MB
  EXPECT_FALSE(DeviceImageBudgetPolicy::fitsBudget(0, 2048, 1281, T::phone, 150));
}

TEST(DeviceImageBudgetPolicy, UnifiedBudgetAddsGpuCopies) {
  // 100 MB held + 200 MB on the GPU + 10 MB image + 10 MB upload = 320 MiB: exactly the phone budget.
  EXPECT_TRUE(DeviceImageBudgetPolicy::fitsUnifiedBudget(0, std::nullopt, 2048, 1280, T::phone, 200, 100));
  EXPECT_FALSE(DeviceImageBudgetPolicy::fitsUnifiedBudget(0, std::nullopt, 2048, 1280, T::phone, 201, 100));
  // A smaller GPU upload leaves room.
  EXPECT_TRUE(
      DeviceImageBudgetPolicy::fitsUnifiedBudget(0, QSize(1024, 640), 2048, 1280, T::phone, 205, 100));
  // The plain budget still decides first.
  EXPECT_FALSE(DeviceImageBudgetPolicy::fitsUnifiedBudget(12, std::nullopt, 1, 1, T::phone, 0, 0));
}

TEST(CanvasMemoryBudget, TierBudgetsAndPressure) {
  EXPECT_EQ(CanvasMemoryBudget::forTier(T::phone).bytes, 335544320);
  EXPECT_EQ(CanvasMemoryBudget::forTier(T::tablet).bytes, 671088640);
  EXPECT_EQ(CanvasMemoryBudget::forTier(T::premium).bytes, 1153433600);
  CanvasMemoryFootprint footprint{335544320 / 2, 0, 0, 0, 0};
  EXPECT_DOUBLE_EQ(CanvasMemoryBudget::forTier(T::phone).pressure(footprint), 0.5);
  EXPECT_DOUBLE_EQ((CanvasMemoryBudget{T::phone, 0}).pressure(footprint), 0);
  EXPECT_EQ(footprint.copyWith(7).cpuImageBytes, 7);
}

TEST(CanvasMetrics, CanvasAndExportSizes) {
  const QSizeF fit = computeCanvasSizeForDocMm(QSizeF(1000, 1000), 297, 210);
  EXPECT_NEAR(fit.width(), 707.07, 0.01);
  EXPECT_DOUBLE_EQ(fit.height(), 1000);
  EXPECT_EQ(computeCanvasSizeForDocMm(QSizeF(0, 500), 297, 210), QSizeF(210, 297));
  EXPECT_EQ(computeCanvasSizeForDocMm(QSizeF(0, 500), 297, 20000), QSizeF(9999, 297));

  EXPECT_EQ(computeExportSizeForDocMm(2400, 210, 297), QSize(2400, 1697));
  EXPECT_EQ(computeExportSizeForDocMm(2400, 297, 210), QSize(1697, 2400));
  EXPECT_EQ(computeExportSizeForDocMm(2400, 100, 100), QSize(2400, 2400));

  EXPECT_DOUBLE_EQ(pxPerCmForDocWidth(840, 210), 40);
  EXPECT_DOUBLE_EQ(pxPerCmForDocWidth(0, 210), 40);
  EXPECT_DOUBLE_EQ((A4CanvasMetrics{1050, 210}).pxPerCm(), 50);
}

TEST(CanvasMetrics, PrintResolutionSheets) {
  EXPECT_EQ(pixelDelFoglio(300, 297, 210), (PixelDelFoglio{3508, 2480, false}));
  const PixelDelFoglio big = pixelDelFoglio(1200, 297, 210);
  EXPECT_TRUE(big.capped);
  EXPECT_EQ(big.height, 8192);
  EXPECT_EQ(latoLungoPx(1200, 297, 210), 8192);
  EXPECT_EQ(pixelDelFoglio(0, 297, 210), (PixelDelFoglio{1, 1, false}));
}

TEST(CanvasMetrics, LayersPossibleStayWithinFourAndThreeCaps) {
  const double ref = 2800.0 * 2800.0 / 1.4142135623730951;
  EXPECT_EQ(livelliPossibili(ref, 1, 0, T::tablet), 28);
  EXPECT_EQ(livelliPossibili(ref * 2, 1, 0, T::tablet), 14);
  EXPECT_EQ(livelliPossibili(100000, 100000, 0, T::tablet), 4);
  EXPECT_EQ(livelliPossibili(1, 1, 0, T::tablet), 84);
  // Half the tier's memory halves the layers.
  EXPECT_EQ(livelliPossibili(ref, 1, 671088640 / 2.0, T::tablet), 14);
}

TEST(CanvasMetrics, ImportedImagePlacement) {
  EXPECT_EQ(fitImageSizeOnCanvas(QSizeF(100, 100), QSizeF(1000, 1000)), QSizeF(100, 100));
  EXPECT_EQ(fitImageSizeOnCanvas(QSizeF(4000, 2000), QSizeF(1000, 1000)), QSizeF(720, 360));
  EXPECT_EQ(fitImageSizeOnCanvas(QSizeF(4000, 2000), QSizeF(5, 1000)), QSizeF(4000, 2000));
  EXPECT_EQ(centerImageOnCanvas(QSizeF(1000, 800), QSizeF(200, 100)), QPointF(400, 350));
  EXPECT_EQ(risolviClasseDispositivo(QSizeF(1, 1)), CanvasFormFactor::esteso);
  EXPECT_EQ(risolviClasseDispositivo(QSizeF(1e6, 1e6)), CanvasFormFactor::esteso);
}

TEST(CanvasMetrics, DecodeForTierNeverEnlargesAndKeepsAspect) {
  auto encode = [](int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
  };
  EXPECT_EQ(decodeImageForTier(encode(4000, 3000), T::phone).size(), QSize(2400, 1800));
  EXPECT_EQ(decodeImageForTier(encode(300, 400), T::phone).size(), QSize(300, 400));
  // Bytes that are no image fail with the reader's reason, which the memory reload logs.
  try {
    decodeImageForTier(QByteArray("not an image"), T::phone);
    ADD_FAILURE() << "bytes that are no image decoded";
  } catch (const ImageDecodeError& error) {
    EXPECT_STRNE(error.what(), "");
  }
}

// A phone's portrait photo is stored lying on its side: the decode turns it upright, also
// when the tier shrinks it.
TEST(CanvasMetrics, DecodeForTierTurnsAPhonePhotoUpright) {
  QImage stored(4000, 3000, QImage::Format_RGB32);
  stored.fill(Qt::white);
  stored.setPixel(0, 0, qRgb(0, 0, 0));
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 600; ++x) stored.setPixel(x, y, qRgb(200, 0, 0));  // the stored top left
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  stored.save(&buffer, "JPEG", 90);
  const struct {
    int orientation;
    QSize size;
    QPoint red;  // where the stored top left lands
  } cases[] = {{1, {2400, 1800}, {100, 100}}, {6, {1800, 2400}, {1700, 100}}, {8, {1800, 2400}, {100, 2300}}};
  for (const auto& c : cases) {
    const QImage upright = decodeImageForTier(testing::withExifOrientation(jpeg, c.orientation), T::phone);
    ASSERT_EQ(upright.size(), c.size) << c.orientation;
    EXPECT_GT(qRed(upright.pixel(c.red)), 150) << c.orientation;
    EXPECT_LT(qGreen(upright.pixel(c.red)), 60) << c.orientation;
  }
}

TEST(MemoryStatus, TextMatchesWordsExactly) {
  EXPECT_EQ(memoriaInParole(3, 1, nullptr, 10.4, 20.6, 640),
            QString::fromUtf8("In uso 31 di 640 MB\nImmagini 10 MB · scheda grafica 21 MB\n"
                              "Immagini tolte dalla memoria: 1 di 3\nUltimo alleggerimento: nessuno"));
  CanvasMemoryLadderRun empty;
  EXPECT_TRUE(memoriaInParole(0, 0, &empty, 0, 0, 1)
                  .endsWith(QString::fromUtf8("Ultimo alleggerimento: non è servito")));
  CanvasMemoryLadderRun run{
      {CanvasMemoryEvictionStep::rasterCaches, CanvasMemoryEvictionStep::cpuImageUnload},
      100 * 1048576,
      50 * 1048576,
      0};
  EXPECT_TRUE(memoriaInParole(0, 0, &run, 0, 0, 1)
                  .endsWith("Ultimo alleggerimento: anteprime, immagini (liberati 50 MB)"));
  CanvasMemoryLadderRun grew{{CanvasMemoryEvictionStep::importRefusal}, 10, 20, 0};
  EXPECT_TRUE(memoriaInParole(0, 0, &grew, 0, 0, 1).endsWith("stop alle foto nuove (liberati 0 MB)"));
}

}  // namespace
}  // namespace orv

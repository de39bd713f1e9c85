#include "orv_design_core/src/corpo/motivo_sul_braccio.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <cmath>

#include "orv_design_core/src/corpo/fascia_cono.h"

namespace orv {
namespace {

QImage pieno(int w, int h, QRgb colore) {
  QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
  out.fill(colore);
  return out;
}

// Columns [x0, x1) of the image painted in colour.
void colonne(QImage& image, int x0, int x1, QRgb colore) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = x0; x < x1; ++x) image.setPixel(x, y, colore);
}

QByteArray png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

constexpr QRgb kRosso = 0xFFFF0000, kVerde = 0xFF00FF00, kBlu = 0xFF0000FF;

TEST(MotivoSulBraccio, ThreeRepetitionsOnAThousandPixels) {
  // A module as wide as the folded cell (334), red with a green first column: each cell's
  // start shows green.
  QImage modulo = pieno(334, 20, kRosso);
  colonne(modulo, 0, 2, kVerde);
  const auto striscia = componiStrisciaMotivo(40, 1000, modulo, MotivoArto{30, 10, 3});
  ASSERT_TRUE(striscia);
  EXPECT_EQ(striscia->size(), QSize(1000, 40));
  // Cells start at 0, 333.33 and 666.67: the pixel the start falls in, or the next one.
  for (const int x : {0, 333, 666})
    EXPECT_GT(std::max(qGreen(striscia->pixel(x, 20)), qGreen(striscia->pixel(x + 1, 20))), 100) << x;
  for (const int x : {100, 500, 900}) EXPECT_EQ(striscia->pixel(x, 20), kRosso) << x;
  // The last cell ends at exactly 1000, and cells meet without a seam.
  for (int x = 0; x < 1000; ++x) ASSERT_EQ(qAlpha(striscia->pixel(x, 20)), 255) << x;
  EXPECT_FALSE(componiStrisciaMotivo(40, 1, modulo, MotivoArto{30, 10, 3}));
  EXPECT_FALSE(componiStrisciaMotivo(40, 1000, modulo, MotivoArto{0, 10, 3}));
  EXPECT_FALSE(componiStrisciaMotivo(40, 1000, QImage(), MotivoArto{30, 10, 3}));
}

TEST(MotivoSulBraccio, AWideModuleIsFoldedIntoOverlaidSlices) {
  // 900 pixels folded to 334: slices 0–334 red, 334–668 green, 668–900 blue, the later on top.
  QImage modulo = pieno(900, 10, kRosso);
  colonne(modulo, 334, 668, kVerde);
  colonne(modulo, 668, 900, kBlu);
  const auto piegato = piegaInModulo(modulo, 334);
  ASSERT_TRUE(piegato);
  EXPECT_EQ(piegato->size(), QSize(334, 10));
  EXPECT_EQ(piegato->pixel(100, 5), kBlu);
  EXPECT_EQ(piegato->pixel(300, 5), kVerde);
  // Narrower than the width: left alone at the left, empty beside it.
  const auto stretto = piegaInModulo(pieno(100, 10, kRosso), 334);
  ASSERT_TRUE(stretto);
  EXPECT_EQ(stretto->pixel(50, 5), kRosso);
  EXPECT_EQ(qAlpha(stretto->pixel(200, 5)), 0);
  EXPECT_FALSE(piegaInModulo(modulo, 0));
}

TEST(MotivoSulBraccio, EverySecondModuleMirrored) {
  QImage modulo = pieno(100, 20, kBlu);
  colonne(modulo, 0, 50, kRosso);
  const auto striscia = componiStrisciaMotivo(20, 500, modulo, MotivoArto{50, 10, 5, true});
  ASSERT_TRUE(striscia);
  for (int i = 0; i < 5; ++i) {
    const bool specchiato = i % 2 == 1;
    EXPECT_EQ(striscia->pixel(i * 100 + 10, 10), specchiato ? kBlu : kRosso) << "cell " << i + 1;
    EXPECT_EQ(striscia->pixel(i * 100 + 90, 10), specchiato ? kRosso : kBlu) << "cell " << i + 1;
  }
}

TEST(MotivoSulBraccio, InputsAreCheckedInOrderBeforeDecoding) {
  const QImage braccio = pieno(300, 100, kRosso);
  const QByteArray modulo = png(pieno(10, 10, kBlu));
  const MotivoArto m{30, 10, 3};
  const auto errore = [](const EsitoMotivo& e) {
    EXPECT_FALSE(e.pronto);
    return e.errore;
  };
  EXPECT_EQ(errore(preparaMotivoSulBraccio(std::nullopt, {}, std::nullopt, "x", m)),
            MotivoErrore::bracciaSparito);
  EXPECT_EQ(errore(preparaMotivoSulBraccio(braccio, {}, std::nullopt, "x", m)), MotivoErrore::senzaMisura);
  EXPECT_EQ(errore(preparaMotivoSulBraccio(braccio, {}, QSizeF(30, NAN), "x", m)), MotivoErrore::senzaMisura);
  EXPECT_EQ(errore(preparaMotivoSulBraccio(braccio, {}, QSizeF(30, 10), "", m)),
            MotivoErrore::moduloIllegibile);
  EXPECT_EQ(errore(preparaMotivoSulBraccio(braccio, {}, QSizeF(30, 10), "nope", m)),
            MotivoErrore::moduloIllegibile);
  // A cone past a full turn draws nothing.
  EXPECT_EQ(errore(preparaMotivoSulBraccio(braccio, ArtoConoCm{10, 70, 5}, QSizeF(30, 10), modulo, m)),
            MotivoErrore::composizioneFallita);
}

TEST(MotivoSulBraccio, TheMotifTakesTheArmsOutline) {
  // The arm's left half is transparent, its right half half-covered.
  QImage braccio(300, 100, QImage::Format_ARGB32_Premultiplied);
  braccio.fill(Qt::transparent);
  colonne(braccio, 150, 300, qPremultiply(qRgba(255, 255, 255, 128)));
  const QByteArray modulo = png(pieno(100, 10, kBlu));
  // An invalid cone is left aside: the straight way on the layer's size.
  const EsitoMotivo e =
      preparaMotivoSulBraccio(braccio, ArtoConoCm{0, 30, 10}, QSizeF(30, 10), modulo, MotivoArto{30, 10, 3});
  ASSERT_TRUE(e.pronto);
  EXPECT_FALSE(e.errore);
  EXPECT_DOUBLE_EQ(e.pronto->larghezzaMm, 300);
  EXPECT_DOUBLE_EQ(e.pronto->altezzaMm, 100);
  const QImage fatto = QImage::fromData(e.pronto->png).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(fatto.size(), braccio.size());
  EXPECT_EQ(qAlpha(fatto.pixel(50, 50)), 0);
  EXPECT_NEAR(qAlpha(fatto.pixel(250, 50)), 128, 2);
  EXPECT_GE(qBlue(fatto.pixel(250, 50)), 250);
}

TEST(MotivoSulBraccio, OnAConeTheBandIsLaidOnItsSector) {
  const ArtoConoCm cono{20, 30, 15};
  const FoglioCono foglio = FoglioCono::perMisure(cono);
  // The arm at 10 px per cm of the paper, wholly opaque.
  const QImage braccio = pieno(int(std::round(foglio.foglioCm.width() * 10)),
                               int(std::round(foglio.foglioCm.height() * 10)), 0xFFFFFFFF);
  const EsitoMotivo e = preparaMotivoSulBraccio(braccio, cono, QSizeF(29.5, 16.6), png(pieno(100, 10, kBlu)),
                                                MotivoArto{25, 15, 4});
  ASSERT_TRUE(e.pronto);
  EXPECT_DOUBLE_EQ(e.pronto->larghezzaMm, 295);
  const QImage fatto = QImage::fromData(e.pronto->png).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(fatto.size(), braccio.size());
  EXPECT_EQ(qAlpha(fatto.pixel(1, 1)), 0) << "a top corner is outside the sector";
  EXPECT_EQ(fatto.pixel(fatto.width() / 2, fatto.height() - 3), kBlu);
}

}  // namespace
}  // namespace orv

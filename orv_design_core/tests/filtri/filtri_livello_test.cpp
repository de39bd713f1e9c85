#include "orv_design_core/src/filtri/filtri_livello.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>

#include <QThread>

#include "orv_design_core/src/surface/calcola_fuori_dal_filo.h"
#include "platform/testing/test_support.h"

namespace orv {
namespace {

constexpr int kW = 24;
constexpr int kH = 16;

// A small picture with opaque, half-transparent and empty areas and hard edges.
RgbaDritti immagineDiProva() {
  RgbaDritti px(kW * kH * 4, 0);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      std::uint8_t* p = &px[(y * kW + x) * 4];
      if (x < 4) continue;
      p[0] = static_cast<std::uint8_t>(x * 10);
      p[1] = static_cast<std::uint8_t>(y * 15);
      p[2] = (x / 3 + y / 3) % 2 ? 20 : 230;
      p[3] = x < 10 ? 128 : 255;
      if (x > 14 && x < 19 && y > 4 && y < 11) p[0] = p[1] = p[2] = 0;
    }
  }
  return px;
}

std::filesystem::path cartellaGolden() {
  return testing::sourceDir() / "orv_design_core/tests/data/filtri";
}

// Compares with the stored straight-RGBA PNG; ORV_UPDATE_GOLDENS=1 rewrites it instead.
void confrontaConGolden(const RgbaDritti& px, const char* nome) {
  const auto path = cartellaGolden() / (std::string(nome) + ".png");
  if (std::getenv("ORV_UPDATE_GOLDENS")) {
    std::filesystem::create_directories(cartellaGolden());
    QImage img(px.data(), kW, kH, kW * 4, QImage::Format_RGBA8888);
    ASSERT_TRUE(img.save(QString::fromStdString(path.string()), "PNG"));
    return;
  }
  QImage golden(QString::fromStdString(path.string()));
  ASSERT_FALSE(golden.isNull()) << path;
  golden = golden.convertToFormat(QImage::Format_RGBA8888);
  ASSERT_EQ(golden.width(), kW);
  ASSERT_EQ(golden.height(), kH);
  for (int y = 0; y < kH; ++y) {
    const uchar* riga = golden.constScanLine(y);
    for (int i = 0; i < kW * 4; ++i) {
      // PNG keeps colour under zero alpha as written; compare those pixels by alpha only.
      const int x = i / 4;
      if (px[(y * kW + x) * 4 + 3] == 0 && riga[x * 4 + 3] == 0) continue;
      ASSERT_EQ(px[y * kW * 4 + i], riga[i]) << nome << " at " << x << "," << y << " channel " << i % 4;
    }
  }
}

TEST(FiltriLivello, MatchGoldenImages) {
  const RgbaDritti src = immagineDiProva();
  confrontaConGolden(applicaFiltro(src, kW, kH, {FiltroLivello::puntini, 6, 30, 0}), "puntini_6_30");
  confrontaConGolden(applicaFiltro(src, kW, kH, {FiltroLivello::sfoca, 3.4, 0, 0}), "sfoca_3");
  confrontaConGolden(applicaFiltro(src, kW, kH, {FiltroLivello::mosso, 7, 35, 0}), "mosso_7_35");
  confrontaConGolden(applicaFiltro(src, kW, kH, {FiltroLivello::mosso, 6, 0, 0}), "mosso_6_0");
  confrontaConGolden(applicaFiltro(src, kW, kH, {FiltroLivello::grana, 0, 0, 0.6}), "grana_06");
}

TEST(FiltriLivello, SmallParametersGiveCopies) {
  const RgbaDritti src = immagineDiProva();
  EXPECT_EQ(applicaFiltro(src, kW, kH, {FiltroLivello::sfoca, 0.4, 0, 0}), src);
  EXPECT_EQ(applicaFiltro(src, kW, kH, {FiltroLivello::mosso, 1.4, 90, 0}), src);
  EXPECT_EQ(grana(src, kW, kH, 0), src);
  EXPECT_NE(sfoca(src, kW, kH, 1), src);
  EXPECT_EQ(puntini(src, kW, kH, 1, 20), puntini(src, kW, kH, 2, 20));
}

TEST(FiltriLivello, TransparentInputStaysTransparent) {
  const RgbaDritti vuota(kW * kH * 4, 0);
  for (FiltroLivello f :
       {FiltroLivello::puntini, FiltroLivello::sfoca, FiltroLivello::mosso, FiltroLivello::grana}) {
    EXPECT_EQ(applicaFiltro(vuota, kW, kH, {f, 5, 30, 1}), vuota) << nomeFiltroLivello(f).toStdString();
  }
}

TEST(FiltriLivello, BuffersOfTheWrongLengthComeBackUnchanged) {
  const RgbaDritti corto(10, 7);
  for (FiltroLivello f :
       {FiltroLivello::puntini, FiltroLivello::sfoca, FiltroLivello::mosso, FiltroLivello::grana}) {
    EXPECT_EQ(applicaFiltro(corto, 2, 2, {f, 5, 30, 1}), corto);
    EXPECT_EQ(applicaFiltro(corto, 0, 0, {f, 5, 30, 1}), corto);
  }
}

TEST(Grana, IsDeterministicAndLeavesTransparentPixels) {
  RgbaDritti px{100, 150, 250, 200, 9, 9, 9, 0};
  const RgbaDritti a = grana(px, 2, 1, 0.5);
  EXPECT_EQ(a, grana(px, 2, 1, 0.5));
  // First state of the generator from 171 is 1870041864: f = 0.8708.
  EXPECT_EQ(a, (RgbaDritti{107, 157, 255, 113, 9, 9, 9, 0}));
}

TEST(Sfoca, PixelsWhoseAlphaFallsBelowHalfBecomeZero) {
  RgbaDritti px(9 * 9 * 4, 0);
  px[(4 * 9 + 4) * 4 + 0] = 255;
  px[(4 * 9 + 4) * 4 + 3] = 1;
  const RgbaDritti out = sfoca(px, 9, 9, 1);
  EXPECT_EQ(out, RgbaDritti(px.size(), 0));
}

TEST(Scatola, DividesByTheFullWindowEvenOnAOnePixelLine) {
  PixelFloat px{10, 20, 30, 50};
  _scatola(px, 1, 1, 2, true);
  EXPECT_EQ(px, (PixelFloat{2, 4, 6, 10}));
  PixelFloat riga{5, 0, 0, 5, 10, 0, 0, 10, 0, 0, 0, 0};
  _scatola(riga, 3, 1, 1, true);
  EXPECT_FLOAT_EQ(riga[3], 5.0f);
  EXPECT_FLOAT_EQ(riga[7], 5.0f);
  EXPECT_FLOAT_EQ(riga[11], 10.0f / 3);
}

TEST(Premoltiplica, RoundTripsOpaqueAndDropsColourUnderZeroAlpha) {
  const RgbaDritti px{10, 20, 30, 255, 40, 50, 60, 0, 200, 100, 0, 128};
  EXPECT_EQ(_dividi(_premoltiplica(px)), (RgbaDritti{10, 20, 30, 255, 0, 0, 0, 0, 200, 100, 0, 128}));
}

TEST(Puntini, DarkOpaqueCellsGiveLargerDotsThanWhiteOnes) {
  EXPECT_DOUBLE_EQ(_copertura(std::array<std::uint8_t, 4>{0, 0, 0, 255}.data()), 1.0);
  EXPECT_NEAR(_copertura(std::array<std::uint8_t, 4>{255, 255, 255, 255}.data()), 0.15, 1e-12);
  EXPECT_DOUBLE_EQ(_copertura(std::array<std::uint8_t, 4>{0, 0, 0, 0}.data()), 0.0);
}

TEST(Mosso, HorizontalStreakAveragesNeighboursAndFadesAtTheBorder) {
  // One row of three opaque pixels, length 3 at angle 0: the middle averages all three.
  const RgbaDritti px{30, 0, 0, 255, 60, 0, 0, 255, 90, 0, 0, 255};
  const RgbaDritti out = mosso(px, 3, 1, 3, 0);
  EXPECT_EQ(out[4], 60);
  EXPECT_EQ(out[7], 255);
  EXPECT_EQ(out[3], 170);  // two of three samples inside
  EXPECT_EQ(out[0], 45);
}

// Expected bytes worked out by hand from the filters' formulas on tiny pictures, so these
// values do not come from the code they check (the golden images above do).
struct CasoAMano {
  const char* nome;
  int width;
  int height;
  RgbaDritti input;
  SceltaFiltro scelta;
  RgbaDritti atteso;
};

TEST(FiltriLivello, TinyPicturesGiveTheBytesTheFormulasGive) {
  const RgbaDritti puntoSolo = [] {
    RgbaDritti px(5 * 5 * 4, 0);
    px[(2 * 5 + 2) * 4 + 0] = 240;
    px[(2 * 5 + 2) * 4 + 1] = 120;
    px[(2 * 5 + 2) * 4 + 2] = 60;
    px[(2 * 5 + 2) * 4 + 3] = 255;
    return px;
  }();
  // One opaque pixel through three box passes each way (radius 1): the kernel
  // 1 3 6 7 6 3 1 / 27 cut at the border, colour kept where alpha stays at 0.5 or more.
  RgbaDritti sfocato;
  for (const int a : {3, 6, 7, 6, 3, 6, 13, 15, 13, 6, 7, 15, 17, 15, 7, 6, 13, 15, 13, 6, 3, 6, 7, 6, 3}) {
    sfocato.insert(sfocato.end(), {240, 120, 60, static_cast<std::uint8_t>(a)});
  }
  const std::vector<CasoAMano> casi = {
      // Cells of 2 pixels at angle 0: a dark cell, a white one (15 % coverage: only its
      // centre), a half-transparent red one, an empty one.
      {"puntini 2 / 0",
       4,
       4,
       {20,  20, 20, 255, 20,  20, 20, 255, 255, 255, 255, 255, 255, 255, 255, 255,
        20,  20, 20, 255, 20,  20, 20, 255, 255, 255, 255, 255, 255, 255, 255, 255,
        200, 30, 30, 128, 200, 30, 30, 128, 0,   0,   0,   0,   0,   0,   0,   0,
        200, 30, 30, 128, 200, 30, 30, 128, 0,   0,   0,   0,   0,   0,   0,   0},
       {FiltroLivello::puntini, 2, 0, 0},
       {20, 20,  20, 50, 20,  20, 20,  156, 0,   0,   0,  0,   0, 0, 0,   0,  20, 20, 20, 156, 20, 20,
        20, 255, 0,  0,  0,   0,  255, 255, 255, 241, 0,  0,   0, 0, 200, 30, 30, 50, 0,  0,   0,  0,
        0,  0,   0,  0,  200, 30, 30,  50,  200, 30,  30, 255, 0, 0, 0,   0,  0,  0,  0,  0}},
      {"sfoca 1", 5, 5, puntoSolo, {FiltroLivello::sfoca, 1, 0, 0}, sfocato},
      // Length 2 straight down: offsets -0.5 and +0.5 round away from zero, so the top
      // pixel finds only the one below it and the bottom one only itself.
      {"mosso 2 / 90",
       1,
       4,
       {200, 0, 0, 255, 0, 200, 0, 255, 0, 0, 200, 128, 90, 90, 90, 60},
       {FiltroLivello::mosso, 2, 90, 0},
       {0, 200, 0, 128, 0, 133, 67, 192, 29, 29, 165, 94, 90, 90, 90, 30}},
      // Length 3 on the diagonal: each pixel averages itself and its two diagonal
      // neighbours, those outside counting as transparent (even channels, so no mean of
      // two lands on a half).
      {"mosso 3 / 45",
       3,
       3,
       {250, 10,  0,   255, 0,   240, 20, 255, 30, 0,   230, 255, 220, 200, 0,  255, 0,  210,
        190, 255, 200, 20,  180, 255, 14, 28,  32, 255, 42,  54,  68,  255, 72, 84,  96, 255},
       {FiltroLivello::mosso, 3, 45, 0},
       {125, 110, 95,  170, 100, 130, 100, 170, 30, 0,  230, 85,  131, 127, 34, 170, 107, 101,
        95,  255, 100, 130, 100, 170, 14,  28,  32, 85, 131, 127, 34,  170, 36, 147, 143, 170}},
      // Grain 0.5: the generator from 171 gives f = 0.8708, 0.6756 (a transparent pixel:
      // the state still advances) and 0.9610 for the three pixels.
      {"grana 0.5",
       3,
       1,
       {100, 150, 200, 255, 10, 20, 30, 0, 0, 0, 0, 40},
       {FiltroLivello::grana, 0, 0, 0.5},
       {107, 157, 207, 144, 10, 20, 30, 0, 9, 9, 9, 21}},
  };
  for (const CasoAMano& c : casi) {
    EXPECT_EQ(applicaFiltro(c.input, c.width, c.height, c.scelta), c.atteso) << c.nome;
  }
}

TEST(FiltriLivello, RunOnAWorkerOnCopiedData) {
  const RgbaDritti src = immagineDiProva();
  QThread* filo = nullptr;
  const SceltaFiltro scelta{FiltroLivello::mosso, 5, 20, 0};
  const RgbaDritti filtrata = QCoro::waitFor(calcolaFuoriDalFilo(src, [scelta, &filo](RgbaDritti rgba) {
    filo = QThread::currentThread();
    return applicaFiltro(rgba, kW, kH, scelta);
  }));
  EXPECT_EQ(filtrata, mosso(src, kW, kH, 5, 20));
  EXPECT_NE(filo, nullptr);
  EXPECT_NE(filo, QThread::currentThread());
}

TEST(FiltroLivello, NamesRoundTrip) {
  EXPECT_EQ(nomeFiltroLivello(FiltroLivello::mosso), "FiltroLivello.mosso");
  EXPECT_EQ(filtroLivelloDaNome("FiltroLivello.grana"), FiltroLivello::grana);
  EXPECT_FALSE(filtroLivelloDaNome("grana"));
}

}  // namespace
}  // namespace orv

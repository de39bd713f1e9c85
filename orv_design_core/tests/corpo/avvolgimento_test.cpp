#include "orv_design_core/src/corpo/avvolgimento.h"

#include <gtest/gtest.h>

#include <limits>

#include "orv_design_core/tests/corpo/corpi_di_prova.h"
#include "platform/src/json/json.h"

namespace orv {
namespace {

QImage tinta(int w, int h, QRgb colore) {
  QImage i(w, h, QImage::Format_ARGB32_Premultiplied);
  i.fill(colore);
  return i;
}

TEST(PosaAvvolgimento, CopyClampsWidthAndOpacityAndKeepsOldValuesForNonNumbers) {
  const PosaAvvolgimento p;
  EXPECT_DOUBLE_EQ(p.copia({}, {}, 5.0).w, 3.0);
  EXPECT_DOUBLE_EQ(p.copia({}, {}, {}, {}, 0.0).op, 0.05);
  EXPECT_DOUBLE_EQ(p.copia(7.0).cx, 7.0);  // the centre is not clamped
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(p.copia(nan, nan, nan, nan, nan), p);
  const QRectF r = p.rettangolo(QSizeF(400, 200), QSizeF(100, 50));
  EXPECT_EQ(r, QRectF(200 - 45, 100 - 22.5, 90, 45));
}

TEST(PosaAvvolgimento, FadeByFacing) {
  EXPECT_DOUBLE_EQ(SfumaDiTaglio::forza(0.342), 1.0);
  EXPECT_DOUBLE_EQ(SfumaDiTaglio::forza(0.139), 0.0);
  EXPECT_DOUBLE_EQ(SfumaDiTaglio::forza(1.0), 1.0);
  EXPECT_NEAR(SfumaDiTaglio::forza(0.139 + 0.203 / 2), 0.5, 1e-12);
}

TEST(AvvolgimentoFatto, JsonKeysOrderAndEntriesToSkip) {
  AvvolgimentoFatto a;
  a.png = "xyz";
  a.riq = QSizeF(300, 200);
  Json j = a.toJson();
  EXPECT_EQ(j.dump(), R"({"png":"eHl6","posa":{"cx":0.5,"cy":0.5,"w":0.45,"rot":0.0,"op":0.9},)"
                      R"("cam":{"yaw":0.35,"pitch":-0.15,"zoom":1.0},"riq":{"w":300.0,"h":200.0}})");
  a.ossa = PosaCorpo({{"l_elbow", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5, 0, 0, 1}}});
  j = a.toJson();
  ASSERT_TRUE(j.contains("ossa"));
  const auto letto = AvvolgimentoFatto::fromJson(j);
  ASSERT_TRUE(letto);
  EXPECT_EQ(letto->png, "xyz");
  EXPECT_EQ(letto->ossa, a.ossa);
  EXPECT_EQ(letto->riq, a.riq);

  const auto con = [&](const char* chiave, Json valore) {
    Json k = a.toJson();
    k[chiave] = std::move(valore);
    return AvvolgimentoFatto::fromJson(k);
  };
  EXPECT_FALSE(con("riq", Json{{"w", 0}, {"h", 300}}));
  EXPECT_FALSE(con("riq", Json{{"h", 300}}));
  EXPECT_FALSE(con("png", ""));
  EXPECT_FALSE(con("png", "@@@"));
  // Not a number (NaN is written as null) skips the entry instead of aborting the list.
  EXPECT_FALSE(con("posa", Json{{"cx", nullptr}}));
  EXPECT_FALSE(con("cam", Json{{"yaw", "a"}}));
  EXPECT_FALSE(con("riq", Json{{"w", nullptr}, {"h", 300}}));
  const auto posaNonOggetto = con("posa", 3);
  ASSERT_TRUE(posaNonOggetto);
  EXPECT_EQ(posaNonOggetto->posa, PosaAvvolgimento());
  const auto camParziale = con("cam", Json{{"zoom", 2}});
  ASSERT_TRUE(camParziale);
  EXPECT_EQ(camParziale->cam, (CameraMaglia{0.35, -0.15, 2}));
}

struct Avvolgimento : ::testing::Test {
  MagliaGlbPtr corpo = bracioDavantiAlTorso();
  PianoAvvolgimento piano{corpo, QSizeF(200, 200), CameraMaglia{0, 0, 1}};
  QImage pelle = tinta(64, 32, 0xFFFFFFFF);
  QImage nero = tinta(10, 10, 0xFF000000);
};

TEST_F(Avvolgimento, PrintsVisibleSkinButNotTheTorsoUnderTheArm) {
  const auto stampata = avvolgiSullaPelle(nero, pelle, piano, PosaAvvolgimento().copia({}, {}, 3.0, {}, 1.0));
  ASSERT_TRUE(stampata);
  EXPECT_EQ(stampata->size(), pelle.size());
  EXPECT_LT(qRed(stampata->pixel(5, 16)), 40);      // left torso
  EXPECT_LT(qRed(stampata->pixel(48, 16)), 40);     // the arm
  EXPECT_EQ(stampata->pixel(16, 16), 0xFFFFFFFFu);  // torso under the arm
}

TEST_F(Avvolgimento, AnswersNothingOffTheBodyAndTheSkinUnchangedAtOpacityZero) {
  EXPECT_FALSE(avvolgiSullaPelle(nero, pelle, piano, PosaAvvolgimento().copia(-0.4, 0.5, 0.1)));
  const auto trasparente = avvolgiSullaPelle(nero, pelle, piano, PosaAvvolgimento{0.5, 0.5, 0.45, 0, 0});
  ASSERT_TRUE(trasparente);
  EXPECT_EQ(trasparente->convertToFormat(QImage::Format_ARGB32),
            pelle.convertToFormat(QImage::Format_ARGB32));
  const auto senzaUv = magliaDiQuadri({{-1, -1, 1, 1, 0}}, false);
  EXPECT_FALSE(avvolgiSullaPelle(nero, pelle, PianoAvvolgimento(senzaUv, QSizeF(200, 200), {0, 0, 1}),
                                 PosaAvvolgimento()));
}

// The print runs on past an island's edges into the gutter around it (so a smooth sampling
// of the skin across the seam picks up the design), and no further.
TEST_F(Avvolgimento, ThePrintRunsPastTheIslandsEdges) {
  const auto isola = magliaDiQuadri({{-1, -1, 1, 1, 0, 0.25, 0.25, 0.75, 0.75}});
  const PianoAvvolgimento diFronte(isola, QSizeF(200, 200), CameraMaglia{0, 0, 1});
  const QImage bianca = tinta(64, 64, 0xFFFFFFFF);
  const auto stampata =
      avvolgiSullaPelle(nero, bianca, diFronte, PosaAvvolgimento().copia({}, {}, 3.0, {}, 1.0));
  ASSERT_TRUE(stampata);
  for (const int x : {15, 16, 32, 47, 48}) EXPECT_LT(qRed(stampata->pixel(x, 32)), 40) << x;
  for (const int y : {15, 48}) EXPECT_LT(qRed(stampata->pixel(32, y)), 40) << y;
  for (const int x : {12, 51}) EXPECT_EQ(stampata->pixel(x, 32), 0xFFFFFFFFu) << x;
}

TEST_F(Avvolgimento, SkinTurnedAwayBeyondTheFadeGetsNothing) {
  // Seen almost edge-on (facing cos 1.43 ≈ 0.14), the quad is drawn but not printed.
  const auto quad = magliaDiQuadri({{-1, -1, 1, 1, 0}});
  const PianoAvvolgimento diTaglio(quad, QSizeF(200, 200), CameraMaglia{1.432, 0, 1});
  ASSERT_FALSE(diTaglio.proiezione()->triangoli.empty());
  EXPECT_FALSE(avvolgiSullaPelle(nero, pelle, diTaglio, PosaAvvolgimento().copia({}, {}, 3.0)));
  const PianoAvvolgimento obliquo(quad, QSizeF(200, 200), CameraMaglia{1.22, 0, 1});  // cos ≈ 0.344
  EXPECT_TRUE(avvolgiSullaPelle(nero, pelle, obliquo, PosaAvvolgimento().copia({}, {}, 3.0)));
}

}  // namespace
}  // namespace orv

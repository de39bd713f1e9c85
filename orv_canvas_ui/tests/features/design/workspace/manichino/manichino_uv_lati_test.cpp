#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_lati.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/tests/features/design/workspace/manichino/tocchi_di_prova.h"

namespace orv::ui {
namespace {

constexpr double kDensita = TocchiDueIsole::kDensita;

std::vector<float> punti(std::initializer_list<QPointF> ps) {
  std::vector<float> out;
  for (const QPointF& p : ps) {
    out.push_back(float(p.x()));
    out.push_back(float(p.y()));
  }
  return out;
}

TEST(LatiDelTratto, ProbesPerSideFollowTheBrushWidth) {
  struct Caso {
    double larghezza;
    int passi;
    double passo;
  };
  for (const Caso& caso : {Caso{6, 1, 6}, Caso{40, 4, 10}, Caso{100, 4, 25}}) {
    SCOPED_TRACE(caso.larghezza);
    TocchiDueIsole tocchi;
    tocchi.confine = 400;
    LatiDelTratto lati(tocchi, tocchi.atlante(), caso.larghezza, kDensita, true);
    const auto vista = punti({{150, 40}, {150, 50}});
    const auto risposta = lati.bordi(vista, tocchi.mappa(vista));
    tocchi.chiamate.erase(tocchi.chiamate.begin());
    // Moving down the view, the normal points to -x: side +1 to the left, then side -1.
    ASSERT_EQ(tocchi.chiamate.size(), 1u) << "the first sample has no direction and is not probed";
    const std::vector<float>& sonde = tocchi.chiamate[0];
    ASSERT_EQ(sonde.size(), std::size_t(caso.passi) * 4);
    for (int k = 1; k <= caso.passi; ++k) {
      EXPECT_FLOAT_EQ(sonde[(k - 1) * 2], float(150 - caso.passo * k));
      EXPECT_FLOAT_EQ(sonde[(caso.passi + k - 1) * 2], float(150 + caso.passo * k));
      EXPECT_FLOAT_EQ(sonde[(k - 1) * 2 + 1], 50);
    }
    EXPECT_EQ(risposta[0], (BordiDelCampione{std::nullopt, 1, {}}));
    ASSERT_TRUE(risposta[1].densita);
    EXPECT_NEAR(*risposta[1].densita, kDensita, 1e-6);
    EXPECT_TRUE(risposta[1].oltre.empty());
  }
}

TEST(LatiDelTratto, ASeamBesideTheStrokePlacesItsCentreOnTheFarIsland) {
  struct Caso {
    double scala;
    bool tenuto;
  };
  for (const Caso& caso :
       {Caso{1, true}, Caso{2.4, true}, Caso{2.6, false}, Caso{0.45, true}, Caso{0.38, false}}) {
    SCOPED_TRACE(caso.scala);
    TocchiDueIsole tocchi;
    tocchi.scalaDestra = caso.scala;
    LatiDelTratto lati(tocchi, tocchi.atlante(), 40, kDensita, true);
    // Down the view 5 px left of the seam at x = 100: the right probes land on island 2.
    const auto vista = punti({{95, 30}, {95, 40}, {95, 50}});
    const auto risposta = lati.bordi(vista, tocchi.mappa(vista));
    ASSERT_EQ(tocchi.chiamate.size(), 3u) << "the samples, their probes, the refinements";
    EXPECT_EQ(tocchi.chiamate[2].size(), 8u) << "two points for each of the two jumps";
    for (std::size_t i = 1; i < 3; ++i) {
      ASSERT_TRUE(risposta[i].densita);
      EXPECT_NEAR(*risposta[i].densita, kDensita, 1e-6) << "measured on the left side only";
      EXPECT_EQ(risposta[i].isola, 1);
      if (!caso.tenuto) {
        EXPECT_TRUE(risposta[i].oltre.empty());
        continue;
      }
      ASSERT_EQ(risposta[i].oltre.size(), 1u);
      const OltreLaCucitura& o = risposta[i].oltre[0];
      EXPECT_EQ(o.isola, 2);
      EXPECT_NEAR(o.densita, kDensita * caso.scala, 1e-6);
      // The far chart carried back 10 px from its first probe at x = 105.
      EXPECT_NEAR(o.uv.x(), tocchi.uvDestra(105, 0).x() - 10 * kDensita * caso.scala, 1e-5);
      EXPECT_NEAR(o.uv.y(), tocchi.uvDestra(0, 30 + 10.0 * double(i)).y(), 1e-5);
    }
  }
}

TEST(LatiDelTratto, OffTheBodyAndWithoutAWidth) {
  TocchiDueIsole tocchi;
  LatiDelTratto lati(tocchi, tocchi.atlante(), 40, kDensita, true);
  // Off the view: island 0 and no probes, but the direction still follows the points.
  auto vista = punti({{50, 40}, {50, -30}, {50, 50}});
  auto risposta = lati.bordi(vista, tocchi.mappa(vista));
  EXPECT_EQ(risposta[1], (BordiDelCampione{std::nullopt, 0, {}}));
  ASSERT_EQ(tocchi.chiamate.size(), 2u);
  EXPECT_EQ(tocchi.chiamate[1].size(), 16u) << "only the last sample is probed";
  EXPECT_TRUE(risposta[2].densita);

  TocchiDueIsole altri;
  LatiDelTratto senza(altri, altri.atlante(), 0, kDensita, true);
  vista = punti({{50, 40}, {50, 50}});
  risposta = senza.bordi(vista, altri.mappa(vista));
  EXPECT_EQ(altri.chiamate.size(), 1u);
  EXPECT_EQ(risposta[1], (BordiDelCampione{std::nullopt, 1, {}}));
}

}  // namespace
}  // namespace orv::ui

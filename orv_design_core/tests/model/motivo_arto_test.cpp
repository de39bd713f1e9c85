#include "orv_design_core/src/model/motivo_arto.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv {
namespace {

TEST(MotivoArto, AFlattenedLimbRepeatsItsModuleByGirthOverHeightWithinOneToFourHundred) {
  struct Case {
    double altezza, giro;
    std::optional<int> forzate;
    int attese;
  };
  for (const Case& c : {Case{10, 30, {}, 3}, Case{10, 34.9, {}, 3}, Case{10, 35, {}, 4}, Case{0, 30, {}, 1},
                        Case{10, -5, {}, 1}, Case{0.01, 1000, {}, 400}, Case{10, 30, 0, 1},
                        Case{10, 30, 999, 400}, Case{NAN, 30, {}, 1}})
    EXPECT_EQ(MotivoArto::perLayerSteso(c.altezza, c.giro, c.forzate).ripetizioni, c.attese)
        << c.altezza << " " << c.giro;
  const MotivoArto m = MotivoArto::perLayerSteso(10, 30);
  EXPECT_EQ(m.conRipetizioni(0).ripetizioni, 1);
  EXPECT_EQ(m.conRipetizioni(401).ripetizioni, 400);
  EXPECT_TRUE(m.conSpecchiatura(true).specchiato);
}

TEST(MotivoArto, AnInsaneModuleSuggestsTheNearestSaneCountOneMoreFirst) {
  // 30 / 3 / 10 = 1: sane, kept.
  EXPECT_TRUE((MotivoArto{30, 10, 3}.rapportoSano()));
  EXPECT_EQ((MotivoArto{30, 10, 3}.ripetizioniSane()), 3);
  // 30 / 1 / 2 = 15: 30 / 5 / 2 = 3 is the first sane count upwards.
  EXPECT_FALSE((MotivoArto{30, 2, 1}.rapportoSano()));
  EXPECT_EQ((MotivoArto{30, 2, 1}.ripetizioniSane()), 5);
  // 30 / 40 / 10 = 0.075: downwards to 30 / 9 / 10 = 0.333… (1/3 included).
  EXPECT_EQ((MotivoArto{30, 10, 40}.ripetizioniSane()), 9);
  // Nothing sane exists within 1..400: the count stays.
  EXPECT_EQ((MotivoArto{100000, 1, 7}.ripetizioniSane()), 7);
  EXPECT_EQ((MotivoArto{0, 10, 7}.ripetizioniSane()), 7) << "not valid";
  EXPECT_EQ((MotivoArto{30, 0, 1}.rapportoModulo()), 0);
}

TEST(MotivoArto, ThePlaceholdersWriteCentimetresToATenthAndWholeOnesWithoutDecimals) {
  const auto p = segnapostoMotivo(MotivoArto{31, 10.04, 4});
  const std::vector<std::pair<QString, QString>> attesi{
      {"ripetizioni", "4"}, {"larghezza", "7.8"}, {"altezza", "10"}, {"giro", "31"}};
  EXPECT_EQ(p, attesi);
  EXPECT_EQ(testoCm(-1), "0");
  EXPECT_EQ(testoCm(NAN), "0");
  EXPECT_EQ(testoCm(INFINITY), "0");
}

TEST(MotivoArto, GirthOrHeightNotAboveZeroIsKeptAsZeroWithOneRepetition) {
  struct Case {
    double altezza, giro;
    std::optional<int> forzate;
    MotivoArto atteso;
  };
  for (const Case& c : {Case{5, 30, {}, {30, 5, 6}}, Case{0.05, 30, {}, {30, 0.05, 400}},
                        Case{5, -3, 7, {0, 5, 1}}, Case{-2, 30, 7, {30, 0, 1}}, Case{NAN, 30, {}, {30, 0, 1}},
                        Case{5, 30, 0, {30, 5, 1}}, Case{5, 30, 1000, {30, 5, 400}}}) {
    const MotivoArto m = MotivoArto::perLayerSteso(c.altezza, c.giro, c.forzate);
    EXPECT_EQ(m, c.atteso) << c.altezza << " " << c.giro;
    EXPECT_EQ(m.valido(), c.atteso.giro > 0 && c.atteso.altezza > 0);
  }
  EXPECT_FALSE((MotivoArto{30, 5, 0}.valido()));
}

TEST(MotivoArto, ABandsCountComesFromItsGirthAndModuleHeight) {
  struct Case {
    std::optional<int> forzate;
    double giro, altezza;
    int attese;
  };
  for (const Case& c : {Case{{}, 30, 5, 6}, Case{{}, 30, 0.05, 400}, Case{{}, 30, 0, 1}, Case{{}, NAN, 5, 1},
                        Case{{}, -30, 5, 1}, Case{0, 30, 5, 1}, Case{1000, 30, 5, 400}, Case{12, -1, 5, 12},
                        Case{{}, 1e300, 1e-300, 400}})
    EXPECT_EQ(FasciaRipetizione::perCirconferenza(c.forzate, c.giro, c.altezza).ripetizioni, c.attese)
        << c.giro << " / " << c.altezza;
}

TEST(MotivoArto, TextFormAndPlaceholdersOfABand) {
  EXPECT_EQ((MotivoArto{30, 5, 6, false}.testo()), "MotivoArto(30cm × 5cm, 6 × 5cm, specchiato: false)");
  EXPECT_EQ((MotivoArto{30, 5, 0, true}.testo()), "MotivoArto(30cm × 5cm, 0 × 0cm, specchiato: true)");
  const std::vector<std::pair<QString, QString>> attesi{
      {"ripetizioni", "7"}, {"larghezza", "4.3"}, {"altezza", "5"}, {"giro", "30"}};
  EXPECT_EQ(segnapostoMotivo(MotivoArto{30, 5, 7}), attesi);
  // 30 / 20 / 10 = 0.15: 21, 19, 22, 18 … are tried and 9 is the first sane.
  EXPECT_EQ((MotivoArto{30, 10, 20}.ripetizioniSane()), 9);
  EXPECT_TRUE((MotivoArto{30, 10, 1}.rapportoSano())) << "a ratio of exactly 3";
}

}  // namespace
}  // namespace orv

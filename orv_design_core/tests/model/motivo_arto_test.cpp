#include "orv_design_core/src/model/motivo_arto.h"

#include <gtest/gtest.h>

#include <QBuffer>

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

TEST(MotivoArto, ABandIsRefusedForAMissingLimbSizeOrModuleBeforeItIsComposed) {
  QImage limb(4, 4, QImage::Format_ARGB32_Premultiplied);
  limb.fill(Qt::white);
  const QByteArray png = [&] {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    limb.save(&buffer, "PNG");
    return bytes;
  }();
  const MotivoArto m{30, 10, 3};
  EXPECT_EQ(preparaMotivoSulBraccio(std::nullopt, {}, QSizeF(30, 10), png, m).errore,
            ErroreMotivo::bracciaSparito);
  EXPECT_EQ(preparaMotivoSulBraccio(limb, {}, QSizeF(0, 10), png, m).errore, ErroreMotivo::senzaMisura);
  EXPECT_EQ(preparaMotivoSulBraccio(limb, {}, std::nullopt, png, m).errore, ErroreMotivo::senzaMisura);
  EXPECT_EQ(preparaMotivoSulBraccio(limb, {}, QSizeF(30, 10), QByteArray("nope"), m).errore,
            ErroreMotivo::moduloIllegibile);
  const EsitoMotivo checked = preparaMotivoSulBraccio(limb, {}, QSizeF(30, 10), png, m);
  EXPECT_FALSE(checked.pronto);
  EXPECT_EQ(checked.errore, ErroreMotivo::composizioneFallita);
}

}  // namespace
}  // namespace orv

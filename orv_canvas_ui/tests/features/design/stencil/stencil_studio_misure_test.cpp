#include "orv_canvas_ui/src/features/design/stencil/stencil_studio_misure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orv::ui {
namespace {

TEST(StencilStudioMisure, GirthsBetweenMeasuresAreInterpolatedAndHeldBeyondThem) {
  const std::vector<GiroSulCorpo> due{{0.8, 30.0}, {0.2, 20.0}, {0.5, std::nullopt}};
  struct Case {
    double t;
    double giro;
  };
  for (const Case c : {Case{0.5, 25}, Case{0.1, 20}, Case{0.9, 30}, Case{0.2, 20}})
    EXPECT_DOUBLE_EQ(giroAllaPosizione(due, ParteDelCorpo::avambraccio, c.t), c.giro) << c.t;
  const std::vector<GiroSulCorpo> uno{{0.4, 30.0}};
  for (const double t : {-1.0, 0.0, 0.4, 2.0})
    EXPECT_DOUBLE_EQ(giroAllaPosizione(uno, ParteDelCorpo::coscia, t), 30) << "a straight limb at " << t;
}

TEST(StencilStudioMisure, WithoutGirthsTheBodyPartsProfileIsUsed) {
  struct Case {
    ParteDelCorpo parte;
    double t;
    double giro;
  };
  const std::vector<GiroSulCorpo> vuoti{{0, std::nullopt}, {1, 0.0}};
  for (const Case c : {Case{ParteDelCorpo::polpaccio, 0, 33}, Case{ParteDelCorpo::polpaccio, 0.5, 36},
                       Case{ParteDelCorpo::polpaccio, 1, 23}, Case{ParteDelCorpo::polpaccio, -0.18, 33},
                       Case{ParteDelCorpo::avambraccio, 0.25, 25}, Case{ParteDelCorpo::coscia, 0.75, 46}})
    EXPECT_DOUBLE_EQ(giroAllaPosizione(vuoti, c.parte, c.t), c.giro) << c.t;
}

TEST(StencilStudioMisure, LengthsReadWithADecimalComma) {
  EXPECT_EQ(etichettaGiro(24.5), QStringLiteral("24,5 cm"));
  EXPECT_EQ(etichettaGiro(std::nullopt), QStringLiteral("\u2014 cm"));
  EXPECT_EQ(mmLeggibili(0.3), QStringLiteral("0,3"));
  EXPECT_EQ(mmLeggibili(0.25), QStringLiteral("0,25"));
  EXPECT_EQ(mmLeggibili(0.05), QStringLiteral("0,05"));
  EXPECT_EQ(cmUnaCifra(4), QStringLiteral("4.0"));
}

TEST(StencilStudioMisure, TypedNumbersTakeCommasAndBlanks) {
  EXPECT_EQ(leggiNumeroDigitato(QStringLiteral("32,5")), 32.5);
  EXPECT_EQ(leggiNumeroDigitato(QStringLiteral(" 32.5 ")), 32.5);
  EXPECT_FALSE(leggiNumeroDigitato(QStringLiteral("")));
  EXPECT_FALSE(leggiNumeroDigitato(QStringLiteral("trenta")));
  EXPECT_FALSE(leggiNumeroDigitato(QStringLiteral("nan")));
}

TEST(StencilStudioMisure, TheLineCheckMeasuresAtTwelvePixelsAMillimetreUpTo2400) {
  EXPECT_EQ(latoControlloLinee(15, 600), 1800);
  EXPECT_EQ(latoControlloLinee(30, 600), 2400);
  EXPECT_EQ(latoControlloLinee(40, 600), 2400);
  EXPECT_EQ(latoControlloLinee(0, 600), 600);
  EXPECT_EQ(raggioMascheraRossa(2400, 1800), 8);
  EXPECT_EQ(raggioMascheraRossa(500, 400), 1);
}

TEST(StencilStudioMisure, TheNearestChoiceKeepsTheEarlierOnTies) {
  struct Case {
    double realismo;
    OmbreStencil ombre;
  };
  for (const Case c : {Case{0.35, OmbreStencil::hatched}, Case{0.6, OmbreStencil::hatched},
                       Case{0.7, OmbreStencil::realism}, Case{0.325, OmbreStencil::hatched},
                       Case{0.675, OmbreStencil::realism}, Case{0.0, OmbreStencil::lineArt},
                       Case{std::numeric_limits<double>::quiet_NaN(), OmbreStencil::lineArt}})
    EXPECT_EQ(ombreStencilPiuVicine(c.realismo), c.ombre) << c.realismo;
  EXPECT_EQ(ombreStencilText(OmbreStencil::hatched), QStringLiteral("OmbreStencil.hatched"));
  EXPECT_DOUBLE_EQ(pesoLineaPiuVicino(0.3), 0.15);
  EXPECT_DOUBLE_EQ(pesoLineaPiuVicino(0.7), 0.85);
  EXPECT_DOUBLE_EQ(pesoLineaPiuVicino(0.5), 0.5);
}

}  // namespace
}  // namespace orv::ui

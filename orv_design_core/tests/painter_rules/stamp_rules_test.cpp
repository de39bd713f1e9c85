#include "orv_design_core/src/painter_rules/stamp_rules.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using K = GpuBrushKind;

TEST(StampRules, PressureAndTiltAreClampedFirst) {
  EXPECT_DOUBLE_EQ(raggioTimbroStile(K::sumi, 10, 0), 10 * (0.25 + 0.75 * 0.05));
  EXPECT_DOUBLE_EQ(raggioTimbroStile(K::sumi, 10, 0), 2.875);
  EXPECT_DOUBLE_EQ(raggioTimbroAerografo(4, 1, 0), 12);
  EXPECT_DOUBLE_EQ(raggioTimbroAerografo(4, 1, 1), 18);
  EXPECT_DOUBLE_EQ(raggioTimbroAerografo(4, 3, 5), 18);
  EXPECT_DOUBLE_EQ(raggioTimbroMatita(10, 1, 0.45), 10);
  EXPECT_DOUBLE_EQ(raggioTimbroMatita(10, 0.5, 0.2), 10 * 0.9);
  EXPECT_DOUBLE_EQ(raggioTimbroMatita(10, 1, 0.7), 10 * 2.25);
  EXPECT_DOUBLE_EQ(raggioTimbroMatita(10, 1, 1), 35);
  EXPECT_DOUBLE_EQ(inclinazioneMatita(0.7), 0.5);
  EXPECT_DOUBLE_EQ(raggioTimbroCarboncino(10, 1, 1), 24);
  EXPECT_DOUBLE_EQ(raggioTimbroAcquerello(10, 0), 10 * (0.55 + 0.45 * 0.05));
  EXPECT_DOUBLE_EQ(raggioSegnoInchiostratore(4, 1), 4);
  EXPECT_DOUBLE_EQ(raggioTimbroInchiostratore(4, 1), 4.5);
  EXPECT_DOUBLE_EQ(raggioTimbroInchiostroSecco(10, 0.5), 6.5);
  EXPECT_DOUBLE_EQ(raggioTimbroBagnato(10, 0.5), 6.5);
  EXPECT_DOUBLE_EQ(raggioTimbroPennarelloPelle(10, 0.5), 10 * (0.8 + 0.19999999999999996 * 0.5));
  EXPECT_DOUBLE_EQ(raggioTimbroMatita(10, std::nan(""), std::nan("")), 10 * (0.8 + 0.2 * 0.05));
}

TEST(StampRules, StyleRadiiAndSteps) {
  struct Case {
    K kind;
    double radius;  // at r 10, p 1
    double step;    // at r 10
  };
  for (Case c : {Case{K::lavaggio, 10, 2},
                 {K::pennarello, 10, 0.6},
                 {K::pennarelloPelle, 10, 0.8},
                 {K::pennino, 10, 0.4},
                 {K::puntini, 10, 5},
                 {K::frusta, 10, 5},
                 {K::schizzi, 10, 6},
                 {K::graffio, 10, 1},
                 {K::sumi, 10, 0.6},
                 {K::motivo, 18, 18},
                 {K::sfumino, 10, 2.5}}) {
    EXPECT_DOUBLE_EQ(raggioTimbroStile(c.kind, 10, 1), c.radius) << int(c.kind);
    EXPECT_DOUBLE_EQ(passoStile(c.kind, 10), c.step) << int(c.kind);
    EXPECT_TRUE(isStyleBrushKind(c.kind));
  }
  EXPECT_EQ(passoStile(K::lavaggio, 4), 2);
  EXPECT_DOUBLE_EQ(passoStile(K::lavaggio, 40), 6);
  EXPECT_DOUBLE_EQ(passoStile(K::pennino, 5), 0.3);
  for (K k : {K::pencil, K::airbrush, K::acquerello, K::inchiostratore}) {
    EXPECT_FALSE(isStyleBrushKind(k));
    try {
      raggioTimbroStile(k, 1, 1);
      ADD_FAILURE() << "no error";
    } catch (const NotAStyleBrushError& e) {
      EXPECT_STREQ(e.what(), "non è un pennello per stile");
      EXPECT_STREQ(e.argumentName(), "kind");
      EXPECT_EQ(e.kind(), k);
    }
    EXPECT_THROW(passoStile(k, 1), NotAStyleBrushError);
  }
}

TEST(StampRules, TipTurningAndMotif) {
  for (K k : {K::graffio, K::sumi, K::motivo, K::inchiostroSecco, K::bagnato})
    EXPECT_TRUE(seguePuntaLaDirezione(k));
  for (K k : {K::pencil, K::pennino, K::sfumino, K::airbrush}) EXPECT_FALSE(seguePuntaLaDirezione(k));
  EXPECT_EQ(indiceMotivo(27, 10), 2);
  EXPECT_EQ(indiceMotivo(26, 10), 1);
  EXPECT_EQ(indiceMotivo(-27, 10), -2);
  EXPECT_EQ(indiceMotivo(std::nan(""), 10), 0);
  EXPECT_EQ(indiceMotivo(1e300, 0), std::numeric_limits<int>::max());
}

TEST(StampRules, StampStepNeverStalls) {
  EXPECT_DOUBLE_EQ(stampStepPx(0.06, 20), 1.2);
  for (double spacing : {0.0, -0.5, 1e-9, std::nan("")}) EXPECT_EQ(stampStepPx(spacing, 20), kMinStampStepPx);
  EXPECT_EQ(stampStepPx(0.1, std::numeric_limits<double>::infinity()), kMinStampStepPx);
}

TEST(StampRules, EraserRules) {
  DrawStroke e;
  e.width = 300;
  EXPECT_EQ(eraserRadius(e), 240);
  e.width = 0.2;
  EXPECT_EQ(eraserRadius(e), 0.5);
  e.width = 10;
  e.widthScale = 2;
  EXPECT_EQ(eraserRadius(e), 20);
  e.opacityScale = 0;
  EXPECT_EQ(eraserStrength(e), 0.02);
  e.opacityScale = 3;
  EXPECT_EQ(eraserStrength(e), 1);
  e.pressureWidth = true;
  EXPECT_EQ(eraserPressureScale(e, 0), 0.55);
  EXPECT_EQ(eraserPressureScale(e, 4), 1);
  e.pressureWidth = false;
  EXPECT_EQ(eraserPressureScale(e, 0), 1);
}

}  // namespace
}  // namespace orv

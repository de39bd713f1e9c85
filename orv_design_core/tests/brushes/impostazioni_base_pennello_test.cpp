#include "orv_design_core/src/brushes/impostazioni_base_pennello.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/src/json/json.h"

namespace orv {
namespace {

const QString kBrush = QStringLiteral("vector.classic");

TEST(ImpostazioniBasePennello, TheStoredObjectKeepsItsKeyOrderAndReadsBackTheSame) {
  ImpostazioniBasePennello base;
  base.daJson(Json::parse(R"({"curva": {"a": [0.2, 0.5, 0.7, 0.9]}, "mano": {"b": "pesante", "c": "normale"},
      "velocita": {"a": -0.5}, "inclinazione": {"a": 0.25}, "correzione": {"b": 0.4},
      "misure": {"a": [3, 1.5]}, "curvaGenerale": [0.3, 0.6, 0.6, 0.9]})"));
  const Json stored = base.comeJson();
  std::vector<std::string> keys;
  for (const auto& [key, value] : stored.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"correzione", "mano", "velocita", "inclinazione", "misure",
                                            "curva", "curvaGenerale"}));
  EXPECT_EQ(stored["misure"]["a"], Json::parse("[1.5, 3]"));
  EXPECT_EQ(stored["mano"], Json::parse(R"({"b": "pesante", "c": "normale"})"));

  ImpostazioniBasePennello again;
  again.daJson(stored);
  EXPECT_EQ(again.comeJson(), stored);
  EXPECT_EQ(again.mano(QStringLiteral("b")), ManoPennello::pesante);
  EXPECT_EQ(again.correzione(QStringLiteral("b")), 0.4);
  EXPECT_DOUBLE_EQ(again.velocitaSpessore(QStringLiteral("a")), -0.5);

  // Without a general curve the key is left out.
  ImpostazioniBasePennello empty;
  EXPECT_EQ(empty.comeJson().dump(),
            R"({"correzione":{},"mano":{},"velocita":{},"inclinazione":{},"misure":{},"curva":{}})");
}

TEST(ImpostazioniBasePennello, EntriesThatCannotBeReadAreSkippedOneByOne) {
  ImpostazioniBasePennello base;
  int heard = 0;
  base.addListener([&heard] { ++heard; });
  base.daJson(Json::parse(R"({"curva": {"a": [0.2, 0.5, 0.7], "b": [0.2, 0.5, 0.7, 0.9]},
      "mano": {"a": "forte", "b": 3, "c": "leggera"},
      "velocita": {"a": 4, "b": "x"}, "inclinazione": {"a": -2}, "correzione": {"a": 1.5},
      "misure": {"a": [0, -1, "2", 4, 2, 9, 7], "b": [0], "c": 5},
      "curvaGenerale": [1, 2, 3]})"));
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(base.curvaGenerale());
  EXPECT_FALSE(base.curva(QStringLiteral("a")));
  EXPECT_TRUE(base.curva(QStringLiteral("b")));
  EXPECT_EQ(base.mano(QStringLiteral("a")), ManoPennello::normale);
  EXPECT_EQ(base.mano(QStringLiteral("c")), ManoPennello::leggera);
  EXPECT_DOUBLE_EQ(base.velocitaSpessore(QStringLiteral("a")), 1);
  EXPECT_DOUBLE_EQ(base.velocitaSpessore(QStringLiteral("b")), 0);
  EXPECT_DOUBLE_EQ(base.inclinazioneSpessore(QStringLiteral("a")), 0);
  EXPECT_EQ(base.correzione(QStringLiteral("a")), 1.0);
  EXPECT_EQ(base.misure(QStringLiteral("a")), (std::vector<double>{2, 4, 9}));
  EXPECT_TRUE(base.misure(QStringLiteral("b")).empty());
  EXPECT_TRUE(base.misure(QStringLiteral("c")).empty());
}

TEST(ImpostazioniBasePennello, ThePressurePassesTheGeneralCurveThenTheBrushsOwnCurveOrHand) {
  ImpostazioniBasePennello base;
  base.daJson(Json::parse(R"({"mano": {"light": "leggera", "heavy": "pesante"},
      "curva": {"own": [0.3, 0.6, 0.6, 0.9], "heavy": [0.3, 0.6, 0.6, 0.9]}})"));
  EXPECT_NEAR(base.pressioneDelPennello(QStringLiteral("light"), 0.25), std::pow(0.25, 0.6), 1e-12);
  // An own curve wins over the hand weight.
  EXPECT_NEAR(base.pressioneDelPennello(QStringLiteral("heavy"), 0.3), 0.6, 1e-12);
  EXPECT_NEAR(base.pressioneDelPennello(QStringLiteral("own"), 0.6), 0.9, 1e-12);
  EXPECT_DOUBLE_EQ(base.pressioneDelPennello(kBrush, 0.37), 0.37);

  base.impostaCurvaGenerale(CurvaMano{0.3, 0.6, 0.6, 0.9});
  EXPECT_NEAR(base.pressioneDelPennello(QStringLiteral("own"), 0.3), 0.9, 1e-12);
  EXPECT_NEAR(base.pressioneDelPennello(QStringLiteral("light"), 0.3), std::pow(0.6, 0.6), 1e-12);
}

TEST(ImpostazioniBasePennello, WeightsAreClampedAndEveryChangeIsSaved) {
  ImpostazioniBasePennello base;
  int saved = 0;
  base.installaSalvataggio([&saved] { ++saved; });
  base.impostaVelocitaSpessore(kBrush, -3.0);
  base.impostaInclinazioneSpessore(kBrush, 2.0);
  EXPECT_DOUBLE_EQ(base.velocitaSpessore(kBrush), -1);
  EXPECT_DOUBLE_EQ(base.inclinazioneSpessore(kBrush), 1);
  base.impostaVelocitaSpessore(kBrush, std::nullopt);
  EXPECT_DOUBLE_EQ(base.velocitaSpessore(kBrush), 0);
  EXPECT_EQ(saved, 3);
  // Loading replaces the state but writes nothing.
  base.daJson(Json::object());
  EXPECT_EQ(saved, 3);
  EXPECT_DOUBLE_EQ(base.inclinazioneSpessore(kBrush), 0);
}

TEST(ManoPennello, HandCurvesFollowTheirPowers) {
  EXPECT_NEAR(curvaDellaMano(ManoPennello::leggera).y1, 0.5173, 1e-4);
  EXPECT_NEAR(curvaDellaMano(ManoPennello::leggera).y2, 0.7841, 1e-4);
  EXPECT_NEAR(curvaDellaMano(ManoPennello::pesante).y1, 0.1724, 1e-4);
  EXPECT_NEAR(curvaDellaMano(ManoPennello::pesante).y2, 0.5227, 1e-4);
  EXPECT_TRUE(curvaDellaMano(ManoPennello::normale).eDritta());
  EXPECT_DOUBLE_EQ(pressioneConLaMano(ManoPennello::pesante, 2), 1);
  EXPECT_EQ(manoPennelloFromName(QStringLiteral("pesante")), ManoPennello::pesante);
  EXPECT_FALSE(manoPennelloFromName(QStringLiteral("Pesante")));
}

TEST(ImpostazioniBasePennello, SettersStoreWhatAStrokeReadsAndSaveEachChange) {
  ImpostazioniBasePennello base;
  int saved = 0;
  base.installaSalvataggio([&saved] { ++saved; });
  const QString brush = QStringLiteral("stamp.inker");
  base.impostaMano(brush, ManoPennello::pesante);
  EXPECT_NEAR(base.pressioneDelPennello(brush, 0.5), 0.3299, 1e-4);
  EXPECT_EQ(base.curvaDaMostrare(brush), curvaDellaMano(ManoPennello::pesante));
  base.impostaCurva(brush, CurvaMano{0.3, 0.6, 0.6, 0.9});
  EXPECT_TRUE(base.curva(brush));
  EXPECT_EQ(base.mano(brush), ManoPennello::pesante);
  base.impostaCurva(brush, CurvaMano{0.3, 0.3, 0.6, 0.605});
  EXPECT_FALSE(base.curva(brush)) << "a straight curve removes the curve";
  EXPECT_EQ(base.mano(brush), ManoPennello::normale) << "and the hand";

  const struct {
    std::vector<double> before;
    double mm;
    std::vector<double> after;
  } sizes[] = {
      {{}, 4.567, {4.57}},  {{2, 5, 9}, 6, {2, 6, 9}},      {{2, 5, 9}, 5, {2, 5, 9}},
      {{2, 5}, -1, {2, 5}}, {{2, 5}, std::nan(""), {2, 5}},
  };
  for (const auto& c : sizes) {
    base.ripristina(brush);
    for (double mm : c.before) base.salvaMisura(brush, mm);
    const int before = saved;
    base.salvaMisura(brush, c.mm);
    EXPECT_EQ(base.misure(brush), c.after) << c.mm;
    EXPECT_EQ(saved - before, c.after == c.before ? 0 : 1) << "nothing new, nothing saved";
  }

  base.impostaCurvaGenerale(CurvaMano{0.3, 0.6, 0.6, 0.9});
  base.impostaCorrezione(brush, 1.7);
  EXPECT_EQ(base.correzione(brush), 1.0);
  base.ripristina(brush);
  EXPECT_FALSE(base.correzione(brush));
  EXPECT_TRUE(base.misure(brush).empty());
  EXPECT_TRUE(base.curvaGenerale()) << "the general curve belongs to no brush";
  base.installaSalvataggio({});
}

}  // namespace
}  // namespace orv

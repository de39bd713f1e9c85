#include "orv_design_core/src/brushes/needle_tuning_table.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/src/json/json.h"

namespace orv {
namespace {

using P = TattooNeedlePreset;

Json doc(const std::string& sections) {
  return *parseJson(R"({"type": "zr_design_aghi_taratura", "name": "Taratura")" + sections + "}");
}

TEST(NeedleTuningTable, ProblemsAreReportedInDocumentOrderWithExactMessages) {
  struct Case {
    Json json;
    const char* message;  // empty: valid
  };
  const std::string longName(41, 'a');
  const std::vector<Case> cases = {
      {Json::array(), "non è un oggetto"},
      {*parseJson(R"({"name": "x"})"), "type diverso da zr_design_aghi_taratura"},
      {*parseJson(R"({"type": "altro", "name": "x"})"), "type diverso da zr_design_aghi_taratura"},
      {*parseJson(R"({"type": "zr_design_aghi_taratura"})"), "name mancante"},
      {*parseJson(R"({"type": "zr_design_aghi_taratura", "name": ""})"), "name mancante"},
      {*parseJson(R"({"type": "zr_design_aghi_taratura", "name": 5})"), "name mancante"},
      {*parseJson(R"({"type": "zr_design_aghi_taratura", "name": ")" + longName + "\"}"), "name mancante"},
      {*parseJson(R"({"type": "zr_design_aghi_taratura", "name": ")" + std::string(40, 'a') + "\"}"), ""},
      {doc(""), ""},
      {doc(R"(, "penna": null, "simulazione": null)"), ""},
      {doc(R"(, "simulazione": [1])"), "simulazione non è un oggetto"},
      {doc(R"(, "simulazione": {"rl": {"hzScale": 4}})"), "simulazione.rl.hzScale=4 fuori da 0.15–3.5"},
      {doc(R"(, "simulazione": {"rl": {"hzScale": 4.5}})"), "simulazione.rl.hzScale=4.5 fuori da 0.15–3.5"},
      {doc(R"(, "simulazione": {"rl": {"hzScale": 3.5}})"), ""},
      {doc(R"(, "simulazione": {"rl": {"hzScale": 3.51}})"), "simulazione.rl.hzScale=3.51 fuori da 0.15–3.5"},
      {doc(R"(, "simulazione": {"rl7": {"spacingMaxPxSim": 0}})"),
       "simulazione.rl7.spacingMaxPxSim=0 fuori da 1.0–64.0"},
      {doc(R"(, "simulazione": {"base": {"jitterScale": -0.5}})"),
       "simulazione.base.jitterScale=-0.5 fuori da 0.0–3.0"},
      {doc(R"(, "penna": {"fl": {}})"), "penna: ago o famiglia sconosciuta «fl»"},
      {doc(R"(, "simulazione": {"RL": {}})"), "simulazione: ago o famiglia sconosciuta «RL»"},
      {doc(R"(, "simulazione": {"f": {}, "fm18": {}, "fl15": {}})"), ""},
      {doc(R"(, "simulazione": {"base": {"hz": 1}})"), "simulazione.base: parametro sconosciuto «hz»"},
      {doc(R"(, "simulazione": {"base": 3})"), "simulazione.base non è un oggetto"},
      {doc(R"(, "simulazione": {"base": {"jitterEnabled": 1}})"),
       "simulazione.base.jitterEnabled non è vero/falso"},
      {doc(R"(, "simulazione": {"base": {"radiusScale": "1"}})"),
       "simulazione.base.radiusScale non è un numero"},
      {doc(R"(, "simulazione": {"base": {"radiusScale": true}})"),
       "simulazione.base.radiusScale non è un numero"},
      // The pen section is checked first even though it never takes effect.
      {doc(R"(, "simulazione": {"base": {"hz": 1}}, "penna": {"rl": {"skinBleed": 2}})"),
       "penna.rl.skinBleed=2 fuori da 0.0–1.0"},
      // The first problem in document order wins.
      {doc(R"(, "simulazione": {"rs": {"opacityScale": 9, "hz": 1}})"),
       "simulazione.rs.opacityScale=9 fuori da 0.0–2.0"},
      {doc(R"(, "extra": [1, 2], "simulazione": {"mg": {"slowBoostEnabled": false, "edgeAccumFade": 1}})"),
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json.dump());
    auto p = NeedleTuningTable::problem(c.json);
    if (*c.message) {
      ASSERT_TRUE(p);
      EXPECT_EQ(*p, QString::fromUtf8(c.message));
      EXPECT_FALSE(NeedleTuningTable::fromJson(c.json));
    } else {
      EXPECT_FALSE(p) << p->toStdString();
      EXPECT_TRUE(NeedleTuningTable::fromJson(c.json));
    }
  }
}

TEST(NeedleTuningTable, NonFiniteNumberIsNotANumber) {
  Json j = doc("");
  j["simulazione"] = {{"base", {{"hzScale", std::numeric_limits<double>::infinity()}}}};
  EXPECT_EQ(NeedleTuningTable::problem(j), QStringLiteral("simulazione.base.hzScale non è un numero"));
}

TEST(NeedleTuningTable, LevelsAndTouches) {
  const QStringList& levels = NeedleTuningTable::_livelli();
  EXPECT_EQ(levels.size(), 6 + 48);
  EXPECT_EQ(levels.mid(0, 6), (QStringList{"base", "rl", "rs", "rm", "mg", "f"}));
  EXPECT_EQ(levels[6], "rl3");
  EXPECT_EQ(levels.last(), "fl15");

  auto base = NeedleTuningTable::fromJson(doc(R"(, "simulazione": {"base": {}})"));
  for (P p : allNeedlePresets()) EXPECT_TRUE(base->touches(p));
  auto flat = NeedleTuningTable::fromJson(doc(R"(, "simulazione": {"f": {}})"));
  EXPECT_TRUE(flat->touches(P::fl5));
  EXPECT_FALSE(flat->touches(P::fm5));
  auto mg = NeedleTuningTable::fromJson(doc(R"(, "simulazione": {"mg": {}})"));
  EXPECT_TRUE(mg->touches(P::fm18));
  auto none = NeedleTuningTable::fromJson(doc(""));
  EXPECT_EQ(none->name(), "Taratura");
  EXPECT_FALSE(none->touches(P::rl7));
  EXPECT_FALSE(none->resolve(NeedleStrokeLiveTuning{}, P::rl7));
  // The pen section never takes effect.
  auto pen = NeedleTuningTable::fromJson(doc(R"(, "penna": {"base": {"hzScale": 2}})"));
  EXPECT_FALSE(pen->touches(P::rl7));
}

TEST(NeedleTuningTable, ResolveLayersBaseFamilyPreset) {
  auto only = NeedleTuningTable::fromJson(doc(R"(, "simulazione": {"rl7": {"hzScale": 2}})"));
  NeedleStrokeLiveTuning start;
  start.radiusScale = 1.7;
  auto r = only->resolve(start, P::rl7);
  ASSERT_TRUE(r);
  NeedleStrokeLiveTuning want = start;
  want.hzScale = 2;
  EXPECT_EQ(*r, want);
  EXPECT_FALSE(only->resolve(start, P::rs11));

  auto layered = NeedleTuningTable::fromJson(doc(R"(, "simulazione": {
      "rs9": {"hzScale": 3, "jitterEnabled": false},
      "rs": {"hzScale": 2, "spreadScale": 2},
      "base": {"hzScale": 1.5, "spreadScale": 1.5, "opacityScale": 0.5}})"));
  auto rs9 = layered->resolve(NeedleStrokeLiveTuning{}, P::rs9);
  EXPECT_EQ(rs9->hzScale, 3);
  EXPECT_EQ(rs9->spreadScale, 2);
  EXPECT_EQ(rs9->opacityScale, 0.5);
  EXPECT_FALSE(rs9->jitterEnabled);
  auto rl3 = layered->resolve(NeedleStrokeLiveTuning{}, P::rl3);
  EXPECT_EQ(rl3->hzScale, 1.5);
  EXPECT_TRUE(rl3->jitterEnabled);
  EXPECT_EQ(layered->simulazione()["rs9"]["hzScale"].is_number_float(), true);
}

TEST(NeedleStrokeLiveTuning, JsonHolds21KeysAndReadsDefaults) {
  Json j = NeedleStrokeLiveTuning{}.toJson();
  ASSERT_EQ(j.size(), 21u);
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys.front(), "hzScale");
  EXPECT_EQ(keys[13], "jitterEnabled");
  EXPECT_EQ(keys.back(), "skinBleed");
  EXPECT_EQ(dumpJson(j["spacingMaxPxSim"]), "38.0");
  EXPECT_EQ(NeedleStrokeLiveTuning::fromJson(Json::object()), NeedleStrokeLiveTuning{});
  auto t = NeedleStrokeLiveTuning::fromJson(
      *parseJson(R"({"hzScale": 2, "edgeAccumFade": null, "skinBleed": 0.3})"));
  EXPECT_EQ(t.hzScale, 2);
  EXPECT_EQ(t.edgeAccumFade, 0.5);
  EXPECT_EQ(t.skinBleed, 0.3);
  EXPECT_EQ(NeedleStrokeLiveTuning::fromJson(t.toJson()), t);
  EXPECT_THROW(NeedleStrokeLiveTuning::fromJson(*parseJson(R"({"hzScale": "2"})")), NeedleTuningTypeError);
  EXPECT_THROW(NeedleStrokeLiveTuning::fromJson(*parseJson(R"({"jitterEnabled": 1})")),
               NeedleTuningTypeError);
}

}  // namespace
}  // namespace orv

#include "orv_design_core/src/brushes/regolazioni_tratto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/src/json/json.h"

namespace orv {
namespace {

TEST(RegolazioniTratto, FromJsonGivesNoneForNonObjectsAndNeutralValues) {
  for (const char* text : {"{}", "[1]", "3", "null", R"({"flusso": 1.00005, "rotazione": -0.00009})",
                           R"({"flusso": "x", "spaziatura": true})"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(RegolazioniTratto::fromJson(*parseJson(text)));
  }
}

TEST(RegolazioniTratto, FromJsonReadsFiniteNumbersOnly) {
  auto r = RegolazioniTratto::fromJson(*parseJson(R"({"flusso": "x", "rotazione": 0.3})"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->flow, 1);
  EXPECT_EQ(r->spacing, 1);
  EXPECT_EQ(r->rotation, 0.3);
  auto all = RegolazioniTratto::fromJson(*parseJson(
      R"({"flusso": 0.5, "spaziatura": 2, "dispersione": 0.1, "variazione": -0.2, "rotazione": 1})"));
  ASSERT_TRUE(all);
  EXPECT_EQ(*all, (RegolazioniTratto{0.5, 2, 0.1, -0.2, 1}));
}

TEST(RegolazioniTratto, ToJsonWritesOnlyNonNeutralKeysInOrder) {
  EXPECT_EQ(dumpJson(RegolazioniTratto{}.toJson()), "{}");
  EXPECT_EQ(dumpJson(RegolazioniTratto{1.00005, 1, 0.25, 0, -0.5}.toJson()),
            R"({"dispersione":0.25,"rotazione":-0.5})");
  RegolazioniTratto all{0.5, 2, 0.1, 0.2, 0.3};
  EXPECT_EQ(dumpJson(all.toJson()),
            R"({"flusso":0.5,"spaziatura":2.0,"dispersione":0.1,"variazione":0.2,"rotazione":0.3})");
  EXPECT_EQ(RegolazioniTratto::fromJson(all.toJson()), all);
}

TEST(RegolazioniTratto, NeutralityAndEquality) {
  EXPECT_TRUE(RegolazioniTratto{}.neutre());
  EXPECT_TRUE((RegolazioniTratto{1.00009, 0.99991, 0.00009, -0.00009, 0}.neutre()));
  EXPECT_FALSE((RegolazioniTratto{1.00011, 1, 0, 0, 0}.neutre()));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  RegolazioniTratto withNan{1, 1, nan, 0, 0};
  EXPECT_FALSE(withNan.neutre());
  EXPECT_FALSE(withNan == withNan);
  RegolazioniTratto a{0.5, 1, 0, 0, 0.2};
  EXPECT_EQ(a, (RegolazioniTratto{0.5, 1, 0, 0, 0.2}));
  EXPECT_EQ(a.hash(), (RegolazioniTratto{0.5, 1, 0, 0, 0.2}).hash());
  EXPECT_NE(a.hash(), (RegolazioniTratto{1, 0.5, 0, 0, 0.2}).hash());
}

TEST(RegolazioniTratto, TraComparesFactoryAndCurrent) {
  using V = RegolazioniTratto::Valori;
  EXPECT_FALSE(RegolazioniTratto::tra(V{0.1, 0.8, 0.2, 0.1, 0}, V{0.1, 0.8, 0.2, 0.1, 0}));
  auto zeroFlow = RegolazioniTratto::tra(V{0, 0, 0, 0.1, 0}, V{0.2, 0.5, 0, 0.1, 0});
  ASSERT_TRUE(zeroFlow);
  EXPECT_EQ(zeroFlow->flow, 1);
  EXPECT_DOUBLE_EQ(zeroFlow->scatter, 0.2);
  auto changed = RegolazioniTratto::tra(V{0.1, 0.8, 0.2, 0.1, 0.05}, V{0.3, 0.4, 0.5, 0.2, 0.0});
  ASSERT_TRUE(changed);
  EXPECT_DOUBLE_EQ(changed->flow, 0.5);
  EXPECT_DOUBLE_EQ(changed->spacing, 2);
  EXPECT_DOUBLE_EQ(changed->scatter, 0.2);
  EXPECT_DOUBLE_EQ(changed->rotation, 0.3);
  EXPECT_DOUBLE_EQ(changed->sizeJitter, -0.05);
  // A current flow of 0 keeps the ratio neutral instead of zeroing the stroke.
  EXPECT_EQ(RegolazioniTratto::tra(V{0, 0.8, 0, 0.1, 0}, V{0, 0, 0, 0.1, 0}), std::nullopt);
  StampBrush factory;
  factory.flow = 0.8;
  StampBrush current = factory;
  current.flow = 0.4;
  EXPECT_DOUBLE_EQ(RegolazioniTratto::tra(factory, current)->flow, 0.5);
}

}  // namespace
}  // namespace orv

#include "orv_design_core/src/corpo/posa_corpo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "orv_design_core/src/corpo/posa_maglia.h"
#include "platform/src/json/json.h"

namespace orv {
namespace {

std::vector<double> identita() {
  return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

std::vector<double> traslata(double x, double y = 0, double z = 0) {
  std::vector<double> m = identita();
  m[12] = x;
  m[13] = y;
  m[14] = z;
  return m;
}

TEST(PosaCorpo, KeepsOnlyMatricesThatMove) {
  std::vector<double> vicina = identita();
  vicina[13] = 1e-7;
  std::vector<double> lontana = identita();
  lontana[13] = 2e-6;
  std::vector<double> nan = identita();
  nan[3] = std::numeric_limits<double>::quiet_NaN();
  const PosaCorpo p({{"quindici", std::vector<double>(15, 3)},
                     {"diciassette", std::vector<double>(17, 3)},
                     {"ferma", identita()},
                     {"vicina", vicina},
                     {"nan", nan},
                     {"lontana", lontana}});
  ASSERT_EQ(p.voci().size(), 1u);
  EXPECT_EQ(p.voci()[0].first, "lontana");
  EXPECT_EQ((*p["lontana"])[13], 2e-6);
  EXPECT_EQ(p["ferma"], nullptr);
  const PosaCorpo soloFerme({{"a", identita()}, {"b", vicina}});
  EXPECT_TRUE(soloFerme.identita());
  EXPECT_EQ(soloFerme, PosaCorpo::riposo());
}

TEST(PosaCorpo, Json) {
  EXPECT_EQ(dumpJson(PosaCorpo::riposo().toJson()), "{}");
  for (const char* testo : {"[1,2]", "3", "null", "\"x\""}) {
    EXPECT_TRUE(PosaCorpo::fromJson(Json::parse(testo)).identita()) << testo;
  }
  Json j = PosaCorpo({{"l_elbow", traslata(1)}, {"head", traslata(0, 2)}}).toJson();
  EXPECT_EQ(PosaCorpo::fromJson(j), PosaCorpo({{"l_elbow", traslata(1)}, {"head", traslata(0, 2)}}));
  // Entries with a text, a NaN (written as null) or an infinity are skipped, the rest stay.
  Json conTesto = traslata(3);
  conTesto[4] = "x";
  j["testo"] = conTesto;
  Json conNull = traslata(3);
  conNull[4] = nullptr;
  j["nan"] = conNull;
  Json infinita = traslata(3);
  infinita[4] = std::numeric_limits<double>::infinity();
  j["infinita"] = infinita;
  j["corta"] = std::vector<double>(15, 1);
  const PosaCorpo letta = PosaCorpo::fromJson(j);
  EXPECT_EQ(letta.voci().size(), 2u);
  EXPECT_NE(letta["l_elbow"], nullptr);
}

TEST(PosaCorpo, EqualityAndHashIgnoreBoneOrder) {
  const PosaCorpo a({{"a", traslata(1)}, {"b", traslata(2)}});
  const PosaCorpo b({{"b", traslata(2)}, {"a", traslata(1)}});
  const PosaCorpo c({{"b", traslata(2)}, {"a", traslata(1)}, {"c", traslata(3)}});
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());
  EXPECT_NE(a, c);
  EXPECT_NE(a, PosaCorpo({{"a", traslata(1)}, {"b", traslata(2.5)}}));
  EXPECT_EQ(PosaCorpo({{"a", traslata(-0.0, 1)}}).hash(), PosaCorpo({{"a", traslata(0.0, 1)}}).hash());
}

MagliaGlbPtr conDueOssa(std::vector<float> pesi) {
  MagliaGlb::Extra e;
  OssoMaglia a, b;
  a.nome = "fermo";
  b.nome = "mosso";
  e.ossa = {listaMaglia(std::vector<OssoMaglia>{a, b}),
            listaMaglia(std::vector<std::int32_t>{0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0}),
            listaMaglia(std::move(pesi))};
  return MagliaGlb::crea({0, 0, 0, 1, 0, 0, 0, 1, 0}, {}, {}, {0, 1, 2}, {}, {}, false, e);
}

TEST(PosaMaglia, BlendsTheBonesByTheirWeights) {
  const MagliaGlbPtr m = conDueOssa({0.5f, 0.5f, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0});
  // Nothing to do: the same record.
  EXPECT_EQ(posaMaglia(m, PosaCorpo::riposo()), m);
  EXPECT_EQ(posaMaglia(m, PosaCorpo({{"altro", traslata(2)}})), m);
  const MagliaGlbPtr posata = posaMaglia(m, PosaCorpo({{"mosso", traslata(2)}}));
  ASSERT_NE(posata, m);
  // Half on a bone without a matrix and half on one moved by 2: moved by 1. All weights 0:
  // left at rest. Weights are divided by their sum.
  EXPECT_EQ(*posata->positions, (std::vector<float>{1, 0, 0, 1, 0, 0, 2, 1, 0}));
  EXPECT_EQ(posata->scatola(), m->scatola());
  EXPECT_EQ(posata->uvs, m->uvs);
  EXPECT_EQ(posata->ossa, m->ossa);
}

}  // namespace
}  // namespace orv

#include "orv_design_core/src/gpu/motore/timbri_del_tratto.h"

#include <gtest/gtest.h>

#include <random>

#include "orv_design_core/src/gpu/motore/config_pennello.h"

namespace orv {
namespace {

ConfigPennello penna(GpuBrushKind kind = GpuBrushKind::technicalPen, double r = 4) {
  ConfigPennello c;
  c.kind = kind;
  c.baseRadius = r;
  return c;
}

std::vector<GpuPointerSample> curva(int n) {
  std::vector<GpuPointerSample> out;
  for (int i = 0; i < n; ++i)
    out.push_back(GpuPointerSample{100 + 3.1 * i, 50 + 5 * std::sin(i * 0.3), 0.3 + 0.6 * (i % 7) / 7.0,
                                   0.1 * (i % 3), 0.05 * i, i / 120.0});
  return out;
}

TEST(TimbriDelTratto, SeedAndFirstRandomValuesFromTheFirstSample) {
  EXPECT_EQ(TimbriDelTratto::_semeDel(100, 50), 2911240275u);
  EXPECT_EQ(TimbriDelTratto::_semeDel(0, 0), 3911581779u);
  TimbriDelTratto t(penna());
  std::vector<GpuPointerSample> s{{100, 50, 1, 0, 0, 0}, {101, 50, 1, 0, 0, 0}};
  const auto timbri = t.timbra(s);
  ASSERT_GE(timbri.size(), 3u);
  EXPECT_DOUBLE_EQ(timbri[0].seme, 0.677825927734375);
  EXPECT_DOUBLE_EQ(timbri[0].caso, 0.4705968499183655);
  EXPECT_DOUBLE_EQ(timbri[1].caso, 0.5158111453056335);
  EXPECT_DOUBLE_EQ(timbri[2].caso, 0.8807585835456848);
}

TEST(TimbriDelTratto, AnyBatchSplitGivesTheSameStamps) {
  const auto campioni = curva(120);
  for (GpuBrushKind kind : {GpuBrushKind::technicalPen, GpuBrushKind::pencil, GpuBrushKind::sumi,
                            GpuBrushKind::acquerello, GpuBrushKind::roundLiner}) {
    const ConfigPennello c = penna(kind, 6);
    const auto intero = TimbriDelTratto(c).timbra(campioni);
    std::mt19937 rng(7);
    for (int prova = 0; prova < 5; ++prova) {
      TimbriDelTratto t(c);
      std::vector<Timbro> aPezzi;
      for (std::size_t i = 0; i < campioni.size();) {
        const std::size_t n = std::min<std::size_t>(campioni.size() - i, 1 + rng() % 9);
        const auto parte = t.timbra({campioni.begin() + long(i), campioni.begin() + long(i + n)});
        aPezzi.insert(aPezzi.end(), parte.begin(), parte.end());
        i += n;
      }
      EXPECT_EQ(aPezzi, intero) << toString(kind);
    }
  }
}

// Every stamp knows the length of the sample segment it lies on, which the pen's speed
// opacity reads: spaced stamps and one-per-sample machine hits alike; the first has none.
TEST(TimbriDelTratto, StampsCarryTheLengthOfTheirSampleSegment) {
  const std::vector<GpuPointerSample> s{{0, 0, 1, 0, 0, 0}, {3, 4, 1, 0, 0, 0}, {3, 34, 1, 0, 0, 0}};
  for (const bool macchina : {false, true}) {
    ConfigPennello c = penna();
    c.machineSimulation = macchina;
    const auto timbri = TimbriDelTratto(c).timbra(s);
    ASSERT_GE(timbri.size(), 3u) << macchina;
    EXPECT_EQ(timbri.front().segmento, 0) << macchina;
    EXPECT_DOUBLE_EQ(timbri.back().segmento, 30) << macchina;
    for (std::size_t i = 1; i < timbri.size(); ++i) {
      const double atteso = timbri[i].y <= 4 + 1e-9 ? 5 : 30;
      EXPECT_DOUBLE_EQ(timbri[i].segmento, atteso) << macchina << " " << toString(timbri[i]);
    }
  }
}

TEST(TimbriDelTratto, EdgeCasesOfThePath) {
  {
    TimbriDelTratto t(penna());
    const auto uno = t.timbra({{5, 5, 0, 0, 0, 0}});
    ASSERT_EQ(uno.size(), 1u);
    EXPECT_EQ(uno[0].angolo, 0);
    EXPECT_EQ(uno[0].distanza, 0);
    EXPECT_DOUBLE_EQ(uno[0].pressione, 0.05);
    EXPECT_TRUE(t.timbra({{5.0005, 5, 1, 0, 0, 0}, {5, 5.0004, 1, 0, 0, 0}}).empty());
    EXPECT_TRUE(t.timbra({}).empty());
  }
  {
    ConfigPennello c = penna(GpuBrushKind::roundLiner);
    c.machineSimulation = true;
    TimbriDelTratto t(c);
    const auto timbri = t.timbra({{0, 0, 1, 0, 0.5, 0}, {40, 0, 1, 0, 0.7, 0}, {40, 30, 1, 0, 0.9, 0}});
    ASSERT_EQ(timbri.size(), 3u);
    EXPECT_DOUBLE_EQ(timbri[1].distanza, 40);
    EXPECT_DOUBLE_EQ(timbri[2].distanza, 70);
    EXPECT_DOUBLE_EQ(timbri[2].angolo, 0.9);
  }
  {
    ConfigPennello c = penna();
    c.origineSeme = QPointF(100, 50);
    EXPECT_EQ(TimbriDelTratto(c).timbra({{3, 3, 1, 0, 0, 0}})[0].seme, 0.677825927734375);
  }
}

TEST(TimbriDelTratto, SpacingByKind) {
  struct Caso {
    GpuBrushKind kind;
    double raggio;
    double passo;
  };
  const Caso casi[] = {{GpuBrushKind::technicalPen, 4, 0.2}, {GpuBrushKind::technicalPen, 50, 1},
                       {GpuBrushKind::pencil, 1, 1.5},       {GpuBrushKind::airbrush, 1, 2.5},
                       {GpuBrushKind::airbrush, 10, 6},      {GpuBrushKind::texturedStamp, 10, 3},
                       {GpuBrushKind::eraser, 10, 0.8},      {GpuBrushKind::riempimento, 10, 1},
                       {GpuBrushKind::lavaggio, 10, 2},      {GpuBrushKind::inchiostratore, 10, 0.8}};
  for (const Caso& c : casi) EXPECT_DOUBLE_EQ(TimbriDelTratto(penna(c.kind, c.raggio)).passo(), c.passo);
}

}  // namespace
}  // namespace orv

#include "orv_design_core/src/gpu/motore/stamps/timbri_del_tratto.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "orv_design_core/src/gpu/motore/stamps/config_pennello.h"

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
// opacity reads: spaced stamps and one-per-sample machine hits alike. A machine's first hit
// has none; the pen's first stamp waits for the first segment and lies on it.
TEST(TimbriDelTratto, StampsCarryTheLengthOfTheirSampleSegment) {
  const std::vector<GpuPointerSample> s{{0, 0, 1, 0, 0, 0}, {3, 4, 1, 0, 0, 0}, {3, 34, 1, 0, 0, 0}};
  for (const bool macchina : {false, true}) {
    ConfigPennello c = penna();
    c.machineSimulation = macchina;
    const auto timbri = TimbriDelTratto(c).timbra(s);
    ASSERT_GE(timbri.size(), 3u) << macchina;
    EXPECT_EQ(timbri.front().segmento, macchina ? 0 : 5) << macchina;
    EXPECT_DOUBLE_EQ(timbri.back().segmento, 30) << macchina;
    for (std::size_t i = 1; i < timbri.size(); ++i) {
      const double atteso = timbri[i].y <= 4 + 1e-9 ? 5 : 30;
      EXPECT_DOUBLE_EQ(timbri[i].segmento, atteso) << macchina << " " << toString(timbri[i]);
    }
  }
}

TEST(TimbriDelTratto, EdgeCasesOfThePath) {
  // A one-sample stroke gives one stamp: the pencil at once, the pen (which keeps its first
  // stamp until the hand moves) when the stroke ends; repeated samples give none.
  for (const GpuBrushKind kind : {GpuBrushKind::pencil, GpuBrushKind::technicalPen}) {
    TimbriDelTratto t(penna(kind));
    std::vector<Timbro> uno = t.timbra({{5, 5, 0, 0, 0, 0}});
    EXPECT_TRUE(t.timbra({{5.0005, 5, 1, 0, 0, 0}, {5, 5.0004, 1, 0, 0, 0}}).empty()) << toString(kind);
    EXPECT_TRUE(t.timbra({}).empty()) << toString(kind);
    EXPECT_EQ(uno.empty(), kind == GpuBrushKind::technicalPen) << toString(kind);
    for (const Timbro& resto : t.chiudi()) uno.push_back(resto);
    ASSERT_EQ(uno.size(), 1u) << toString(kind);
    EXPECT_EQ(uno[0].angolo, 0);
    EXPECT_EQ(uno[0].distanza, 0);
    EXPECT_DOUBLE_EQ(uno[0].pressione, 0.05);
    EXPECT_FALSE(uno[0].pezzo) << toString(kind);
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

// A pen lays its stroke a piece per sample segment, as the CPU pen lays its smoothed
// segments: from the middle of the segment before (the first sample for the first) through
// the segment's first sample's pull to the segment's middle, carried by the segment's first
// stamp, every other stamp of it marked as laid by that one. The last half of the last
// segment is laid when the stroke ends; a segment too short for a stamp leaves no gap.
TEST(TimbriDelTratto, APenLaysAPiecePerSegmentFromMiddleToMiddle) {
  struct Caso {
    const char* nome;
    std::vector<GpuPointerSample> campioni;
    // The pieces (from, pull, to) in the order laid, the stroke's end included.
    std::vector<std::array<QPointF, 3>> pezzi;
  } casi[] = {
      {"a bent stroke",
       {{0, 0, 0.4, 0, 0, 0}, {20, 0, 0.6, 0, 0, 0}, {20, 30, 0.8, 0, 0, 0}, {50, 30, 1, 0, 0, 0}},
       {{QPointF(0, 0), QPointF(0, 0), QPointF(10, 0)},
        {QPointF(10, 0), QPointF(20, 0), QPointF(20, 15)},
        {QPointF(20, 15), QPointF(20, 30), QPointF(35, 30)},
        {QPointF(35, 30), QPointF(50, 30), QPointF(50, 30)}}},
      {"one segment",
       {{0, 0, 1, 0, 0, 0}, {0, 40, 1, 0, 0, 0}},
       {{QPointF(0, 0), QPointF(0, 0), QPointF(0, 20)}, {QPointF(0, 20), QPointF(0, 40), QPointF(0, 40)}}},
      // The pen resting before it went on: the repeated sample gives no segment, the hair's
      // move no stamp (a pixel apart at this width), and the next piece starts where the
      // last one ended.
      {"a pause in the stroke",
       {{0, 0, 1, 0, 0, 0},
        {20.5, 0, 1, 0, 0, 0},
        {20.5, 0, 1, 0, 0, 0},
        {20.6, 0, 1, 0, 0, 0},
        {40, 0, 1, 0, 0, 0}},
       {{QPointF(0, 0), QPointF(0, 0), QPointF(10.25, 0)},
        {QPointF(10.25, 0), QPointF(20.6, 0), QPointF(30.3, 0)},
        {QPointF(30.3, 0), QPointF(40, 0), QPointF(40, 0)}}},
  };
  for (const Caso& caso : casi) {
    TimbriDelTratto t(penna(GpuBrushKind::technicalPen, 50));
    // One sample at a time, as a hand delivers them.
    std::vector<Timbro> timbri;
    for (const GpuPointerSample& s : caso.campioni)
      for (const Timbro& timbro : t.timbra({s})) timbri.push_back(timbro);
    ASSERT_FALSE(timbri.empty()) << caso.nome;
    const std::vector<Timbro> resto = t.chiudi();
    ASSERT_EQ(resto.size(), 1u) << caso.nome;
    timbri.push_back(resto.front());
    std::vector<std::array<QPointF, 3>> pezzi;
    for (const Timbro& timbro : timbri) {
      EXPECT_NE(bool(timbro.pezzo), timbro.nelPezzo) << caso.nome << " " << toString(timbro);
      if (timbro.pezzo)
        pezzi.push_back({QPointF(timbro.pezzo->daX, timbro.pezzo->daY),
                         QPointF(timbro.pezzo->perX, timbro.pezzo->perY),
                         QPointF(timbro.pezzo->aX, timbro.pezzo->aY)});
    }
    EXPECT_EQ(pezzi, caso.pezzi) << caso.nome;
    // The end's piece keeps the last segment's ink and width.
    const Timbro& fine = timbri.back();
    const GpuPointerSample& ultimo = caso.campioni.back();
    EXPECT_DOUBLE_EQ(fine.pezzo->pressioneA, ultimo.pressure) << caso.nome;
    EXPECT_DOUBLE_EQ(fine.segmento, std::hypot(ultimo.x - fine.daX, ultimo.y - fine.daY)) << caso.nome;
    EXPECT_TRUE(t.chiudi().empty()) << caso.nome;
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

#include "orv_design_core/src/gpu/motore/stamps/blob_rigioco.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace orv {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// A blob written by hand: header, then records of N floats and M samples.
struct Grezzo {
  std::vector<std::uint8_t> b;
  Grezzo(int n, std::uint32_t s) {
    b = {1, 0, std::uint8_t(n), std::uint8_t(n >> 8)};
    u32(s);
  }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
  }
  void f(double v) { u32(std::bit_cast<std::uint32_t>(float(v))); }
  // A technical pen record of N floats with overrides.
  void tratto(int n, std::vector<std::pair<int, double>> h = {}, int campioni = 0) {
    u32(std::uint32_t(campioni));
    std::vector<double> v(std::size_t(n), 0);
    if (n > 1) v[1] = 4;
    if (n > 5) v[5] = 255;
    for (auto [i, x] : h) v[std::size_t(i)] = x;
    for (double x : v) f(x);
    for (int i = 0; i < campioni * 6; ++i) f(i);
  }
};

// One pen stroke with an n-float header whose last float is `ultimo`, and no zones, read.
std::optional<std::vector<TrattoDaRigiocare>> conLUltimo(int n, double ultimo) {
  Grezzo g(n, 1);
  g.tratto(n, {{n - 1, ultimo}});
  g.u32(0);
  return leggiBlobRigioco(g.b);
}

TrattoDaRigiocare unTratto() {
  TrattoDaRigiocare t;
  t.campioni = {{10, 20, 0.5, 0.25, 1.5, 0.125}};
  return t;
}

TEST(BlobRigioco, OneStrokeOneSampleIs128Bytes) {
  const auto blob = scriviBlobRigioco({unTratto()});
  ASSERT_EQ(blob.size(), 128u);
  EXPECT_EQ(std::vector<std::uint8_t>(blob.begin(), blob.begin() + 8),
            (std::vector<std::uint8_t>{0x01, 0x00, 0x17, 0x00, 0x01, 0x00, 0x00, 0x00}));
  const auto letti = leggiBlobRigioco(blob);
  ASSERT_TRUE(letti && letti->size() == 1);
  EXPECT_EQ(letti->front().campioni, unTratto().campioni);
  EXPECT_EQ(letti->front().config, configComeNelBlob(ConfigPennello{}));
  EXPECT_FLOAT_EQ(float(letti->front().config.dotMicro), 0.24f);
}

TEST(BlobRigioco, EngineWriterPicksTheSmallestHeader) {
  auto wet = unTratto();
  wet.config.wetMix = 0.5;
  auto inside = unTratto();
  inside.config.restaDentroLaLinea = true;
  auto zoned = unTratto();
  zoned.config.zona = ZonaScelta({PezzoZona{FormaZona::rettangolo, {QPointF(1, 1), QPointF(9, 9)}, false}});
  EXPECT_EQ(scriviBlobRigioco({})[2], 23);
  EXPECT_EQ(scriviBlobRigioco({wet})[2], 28);
  EXPECT_EQ(scriviBlobRigioco({wet, inside})[2], 29);
  const auto conZona = scriviBlobRigioco({zoned, wet, zoned});
  EXPECT_EQ(conZona[2], 30);
  const auto letti = leggiBlobRigioco(conZona);
  ASSERT_TRUE(letti);
  ASSERT_EQ(letti->size(), 3u);
  EXPECT_EQ((*letti)[0].config.zona, zoned.config.zona);
  EXPECT_FALSE((*letti)[1].config.zona);
  EXPECT_DOUBLE_EQ((*letti)[1].config.wetMix, 0.5);
  // One zone table entry for the two strokes of the same zone.
  const std::size_t record = 4 + 4 * 30 + 24;
  EXPECT_EQ(conZona[8 + 3 * record], 1);
}

// A pen with speed opacity carries the native pixels of a sheet unit in a 31-float header,
// which is followed by its zone table like the 30-float one, empty or not.
TEST(BlobRigioco, ThePensSpeedOpacityTravelsInThe31FloatHeader) {
  auto veloce = unTratto();
  veloce.config.unitaDellaVelocita = 2.6;
  auto zoned = unTratto();
  zoned.config.zona = ZonaScelta({PezzoZona{FormaZona::rettangolo, {QPointF(1, 1), QPointF(9, 9)}, false}});
  for (const auto& tratti : {std::vector{veloce, unTratto()}, std::vector{zoned, veloce}}) {
    const auto blob = scriviBlobRigioco(tratti);
    EXPECT_EQ(blob[2], 31);
    const auto letti = leggiBlobRigioco(blob);
    ASSERT_TRUE(letti);
    ASSERT_EQ(letti->size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_FLOAT_EQ(float((*letti)[i].config.unitaDellaVelocita),
                      float(tratti[i].config.unitaDellaVelocita));
      EXPECT_EQ((*letti)[i].config.zona, tratti[i].config.zona);
    }
  }
  EXPECT_FLOAT_EQ(float(configComeNelBlob(veloce.config).unitaDellaVelocita), 2.6f);
  // A unit that is not a positive number reads as no speed opacity.
  for (double unita : {kNan, -1.0, 0.0}) {
    const auto letti = conLUltimo(31, unita);
    ASSERT_TRUE(letti) << unita;
    EXPECT_EQ(letti->front().config.unitaDellaVelocita, 0) << unita;
  }
}

// A pen's grain unit, with or without speed opacity, goes in a 32-float header; one that is
// not a positive number reads as none.
TEST(BlobRigioco, ThePensGrainUnitTravelsInThe32FloatHeader) {
  auto granito = unTratto();
  granito.config.unitaDellaGrana = 1.7;
  auto veloce = unTratto();
  veloce.config.unitaDellaVelocita = 2.6;
  veloce.config.unitaDellaGrana = 2.6;
  const std::vector tratti{granito, veloce, unTratto()};
  const auto blob = scriviBlobRigioco(tratti);
  EXPECT_EQ(blob[2], 32);
  const auto letti = leggiBlobRigioco(blob);
  ASSERT_TRUE(letti);
  ASSERT_EQ(letti->size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(float((*letti)[i].config.unitaDellaGrana), float(tratti[i].config.unitaDellaGrana)) << i;
    EXPECT_FLOAT_EQ(float((*letti)[i].config.unitaDellaVelocita), float(tratti[i].config.unitaDellaVelocita))
        << i;
  }
  for (double unita : {kNan, -1.0, 0.0}) {
    const auto letti = conLUltimo(32, unita);
    ASSERT_TRUE(letti) << unita;
    EXPECT_EQ(letti->front().config.unitaDellaGrana, 0) << unita;
  }
}

TEST(BlobRigioco, RejectedBlobsGiveNothing) {
  struct Caso {
    const char* nome;
    std::vector<std::uint8_t> blob;
  };
  std::vector<Caso> casi;
  casi.push_back({"short", {1, 0, 23, 0}});
  {
    Grezzo g(23, 1);
    g.tratto(23);
    g.b[0] = 2;
    casi.push_back({"version 2", g.b});
  }
  for (int n : {24, 26, 32}) {
    Grezzo g(n, 1);
    g.tratto(n);
    casi.push_back({"unknown N", g.b});
  }
  casi.push_back({"too many strokes", Grezzo(23, kMassimoTrattiNelBlob + 1).b});
  {
    Grezzo g(23, 2);
    g.tratto(23);
    casi.push_back({"record past the end", g.b});
  }
  {
    Grezzo g(23, 1);
    g.tratto(23, {}, 2);
    g.b.resize(g.b.size() - 1);
    casi.push_back({"samples past the end", g.b});
  }
  {
    // A count whose bytes overflow 32 bits must not wrap to a size the blob holds.
    Grezzo g(23, 1);
    g.tratto(23, {}, 1);
    for (int i = 0; i < 4; ++i) g.b[8 + std::size_t(i)] = 0xff;
    casi.push_back({"sample count past 32 bits", g.b});
  }
  for (double kind : {23.0, -1.0}) {
    Grezzo g(23, 1);
    g.tratto(23, {{0, kind}});
    casi.push_back({"unknown kind", g.b});
  }
  {
    Grezzo g(30, 1);
    g.tratto(30);
    casi.push_back({"no zone table", g.b});
  }
  {
    Grezzo g(30, 1);
    g.tratto(30, {{29, 1}});
    g.u32(2);
    casi.push_back({"more zones than strokes", g.b});
  }
  {
    Grezzo g(30, 1);
    g.tratto(30, {{29, 2}});
    g.u32(0);
    casi.push_back({"zone index out of range", g.b});
  }
  {
    Grezzo g(30, 1);
    g.tratto(30);
    g.u32(1);
    g.u32(1000);
    casi.push_back({"zone past the end", g.b});
  }
  for (const Caso& c : casi) EXPECT_FALSE(leggiBlobRigioco(c.blob)) << c.nome;
}

TEST(BlobRigioco, NonFiniteKindOrFootprintIsAnError) {
  for (int indice : {0, 7}) {
    for (double v : {kNan, std::numeric_limits<double>::infinity()}) {
      Grezzo g(23, 1);
      g.tratto(23, {{indice, v}});
      EXPECT_THROW(leggiBlobRigioco(g.b), ErroreBlobRigioco) << indice;
    }
  }
}

TEST(BlobRigioco, HeaderFieldsAsRead) {
  Grezzo g(28, 4);
  g.tratto(28, {{0, 22.4}, {1, 0.1}, {23, 5}, {24, kNan}, {25, 3.6}, {26, -1.2}, {27, 1.7}});
  g.tratto(28, {{0, 15}, {25, 4}, {26, -1}, {27, -0.2}}, 1);
  g.tratto(28, {{27, kNan}, {23, 7}, {24, 8}});
  g.tratto(28, {{7, 2.5}});
  g.b.push_back(99);  // trailing bytes are ignored
  const auto letti = leggiBlobRigioco(g.b);
  ASSERT_TRUE(letti);
  const auto& r = *letti;
  EXPECT_EQ(r[0].config.kind, GpuBrushKind::bagnato);
  EXPECT_DOUBLE_EQ(r[0].config.baseRadius, 0.5);
  EXPECT_FALSE(r[0].config.origineSeme);
  EXPECT_EQ(r[0].config.posa, QPointF(4, -1));
  EXPECT_DOUBLE_EQ(r[0].config.wetMix, 1);
  EXPECT_EQ(r[1].config.kind, GpuBrushKind::riempimento);
  EXPECT_EQ(r[1].config.posa, QPointF(0, 0));
  EXPECT_DOUBLE_EQ(r[1].campioni[0].x, 0 + 4);
  EXPECT_DOUBLE_EQ(r[1].campioni[0].y, 1 - 1);
  EXPECT_DOUBLE_EQ(r[1].config.wetMix, 0);
  EXPECT_DOUBLE_EQ(r[2].config.wetMix, 0);
  EXPECT_EQ(r[2].config.origineSeme, QPointF(7, 8));
  EXPECT_EQ(r[3].config.footprint, 3);

  Grezzo vecchio(22, 1);
  vecchio.tratto(22);
  ASSERT_TRUE(leggiBlobRigioco(vecchio.b));
  EXPECT_EQ(leggiBlobRigioco(vecchio.b)->front().config.pelle, 0);
}

TEST(BlobRigioco, NormaliserQuantisesAndKeepsShapeMaskAndYears) {
  ConfigPennello c;
  c.rgba = {0.5, 0.1, 0.2, 1};
  c.shapeMask = true;
  c.anni = 3;
  c.wetMix = 1.7;
  c.origineSeme = QPointF(1, 2);
  c.posa = QPointF(3, 4);
  c.baseRadius = 0.1;
  const ConfigPennello r = configComeNelBlob(c);
  EXPECT_DOUBLE_EQ(r.rgba[0], 128.0 / 255);
  EXPECT_TRUE(r.shapeMask);
  EXPECT_DOUBLE_EQ(r.anni, 3);
  EXPECT_DOUBLE_EQ(r.wetMix, 1);
  EXPECT_FALSE(r.origineSeme);
  EXPECT_EQ(r.posa, QPointF(0, 0));
  EXPECT_DOUBLE_EQ(r.baseRadius, 0.5);
  EXPECT_EQ(configComeNelBlob(r), r);
}

}  // namespace
}  // namespace orv

#include "orv_metal_canvas/src/metal_stroke_batch_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "orv_design_core/src/gpu/motore/stamps/blob_rigioco.h"

namespace orv::metal {
namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

MetalReplayStroke unTratto(std::vector<MetalPointerSample> samples = {{10, 20, 0.5, 0.25, 1, 0.1}}) {
  MetalReplayStroke s;
  s.config.kind = MetalBrushKind::pencil;
  s.config.baseRadius = 6.5;
  s.config.r = 200;
  s.config.g = 100;
  s.config.b = 50;
  s.config.a = 255;
  s.config.footprint = 3;
  s.config.stamp.flow = 0.85;
  s.config.stamp.grainAnchored = false;
  s.config.pelle = 0.4;
  s.samples = std::move(samples);
  return s;
}

std::vector<TrattoDaRigiocare> letti(const std::vector<std::uint8_t>& blob) {
  auto r = leggiBlobRigioco(blob);
  EXPECT_TRUE(r.has_value());
  return r.value_or(std::vector<TrattoDaRigiocare>{});
}

ZonaScelta rettangolo(double x) {
  return ZonaScelta({PezzoZona{FormaZona::rettangolo, {QPointF(x, 0), QPointF(x + 10, 10)}, false}});
}

TEST(MetalStrokeBatchCodec, SizesAndHeaders) {
  struct Caso {
    const char* nome;
    std::vector<MetalReplayStroke> tratti;
    bool extended;
    std::size_t size;
    std::vector<std::uint8_t> inizio;
  } casi[] = {
      {"empty", {}, false, 8, {1, 0, 23, 0, 0, 0, 0, 0}},
      {"empty extended", {}, true, 8, {1, 0, 29, 0, 0, 0, 0, 0}},
      {"one sample", {unTratto()}, false, 128, {1, 0, 0x17, 0, 1, 0, 0, 0}},
      {"one sample extended", {unTratto()}, true, 152, {1, 0, 0x1D, 0, 1, 0, 0, 0}},
      {"no samples", {unTratto({})}, false, 8 + 4 + 92, {1, 0, 23, 0, 1, 0, 0, 0}},
  };
  for (const Caso& c : casi) {
    const auto blob = MetalStrokeBatchCodec::encode(c.tratti, c.extended);
    ASSERT_EQ(blob.size(), c.size) << c.nome;
    EXPECT_EQ(std::vector<std::uint8_t>(blob.begin(), blob.begin() + 8), c.inizio) << c.nome;
    EXPECT_EQ(letti(blob).size(), c.tratti.size()) << c.nome;
  }
}

// The plain form is byte for byte what the engine writes for the strokes it reads back.
TEST(MetalStrokeBatchCodec, PlainBlobIsWhatTheEngineWritesForWhatItReads) {
  MetalReplayStroke a = unTratto(), b = unTratto({{1, 2, 1, 0, 0, 0}, {3.25, 4.5, 0.75, 0.5, -1, 2}});
  b.config.kind = MetalBrushKind::bagnato;
  b.config.machineSimulation = true;
  b.config.stamp.followDirection = true;
  b.config.stamp.grainAnchored = true;
  const auto blob = MetalStrokeBatchCodec::encode({a, b}, false);
  const auto tratti = letti(blob);
  ASSERT_EQ(tratti.size(), 2u);
  EXPECT_EQ(scriviBlobRigioco(tratti), blob);

  const ConfigPennello& c = tratti[0].config;
  EXPECT_EQ(c.kind, GpuBrushKind::pencil);
  EXPECT_DOUBLE_EQ(c.baseRadius, 6.5);
  EXPECT_DOUBLE_EQ(c.rgba[0], 200 / 255.0);
  EXPECT_EQ(c.footprint, 3);
  EXPECT_FLOAT_EQ(float(c.flow), 0.85f);
  EXPECT_TRUE(c.grainAnchored);  // always written as anchored
  EXPECT_FLOAT_EQ(float(c.pelle), 0.4f);
  EXPECT_EQ(tratti[1].config.kind, GpuBrushKind::bagnato);
  EXPECT_TRUE(tratti[1].config.machineSimulation);
  EXPECT_TRUE(tratti[1].config.followDirection);
  EXPECT_EQ(tratti[1].campioni[1], (GpuPointerSample{3.25, 4.5, 0.75, 0.5, -1, 2}));
}

TEST(MetalStrokeBatchCodec, ExtrasReachTheEngineOnlyWhenExtended) {
  MetalReplayStroke s = unTratto();
  s.seedOrigin = QPointF(7, 8);
  s.liveSamples = std::vector<MetalPointerSample>{{50, 60, 1, 0, 0, 0}, {51, 61, 1, 0, 0, 0}};
  s.liveOffset = QPointF(10.3, 5.7);
  s.wetMix = 0.25;
  s.insideLine = true;
  s.zoneNumbers = rettangolo(0).aNumeri();
  s.speedUnit = 2.6;

  const auto blobEsteso = MetalStrokeBatchCodec::encode({s}, true);
  EXPECT_EQ(blobEsteso[2], 31);
  const auto esteso = letti(blobEsteso);
  ASSERT_EQ(esteso.size(), 1u);
  EXPECT_EQ(esteso[0].campioni.size(), 2u);  // the live samples
  EXPECT_EQ(esteso[0].config.origineSeme, QPointF(7, 8));
  EXPECT_EQ(esteso[0].config.posa, QPointF(10, 6));  // written unrounded, read to whole pixels
  EXPECT_DOUBLE_EQ(esteso[0].config.wetMix, 0.25);
  EXPECT_TRUE(esteso[0].config.restaDentroLaLinea);
  EXPECT_EQ(esteso[0].config.zona, rettangolo(0));
  EXPECT_FLOAT_EQ(float(esteso[0].config.unitaDellaVelocita), 2.6f);
  EXPECT_EQ(esteso[0].config.unitaDellaGrana, 0);
  MetalReplayStroke granito = s;
  granito.grainUnit = 1.7;
  const auto blobGranito = MetalStrokeBatchCodec::encode({granito}, true);
  EXPECT_EQ(blobGranito[2], 32);
  const auto conGrana = letti(blobGranito);
  ASSERT_EQ(conGrana.size(), 1u);
  EXPECT_FLOAT_EQ(float(conGrana[0].config.unitaDellaVelocita), 2.6f);
  EXPECT_FLOAT_EQ(float(conGrana[0].config.unitaDellaGrana), 1.7f);
  EXPECT_EQ(conGrana[0].config.zona, rettangolo(0));

  const auto semplice = letti(MetalStrokeBatchCodec::encode({s}, false));
  ASSERT_EQ(semplice.size(), 1u);
  EXPECT_EQ(semplice[0].campioni.size(), 1u);  // the recorded samples
  EXPECT_FALSE(semplice[0].config.origineSeme);
  EXPECT_EQ(semplice[0].config.posa, QPointF(0, 0));
  EXPECT_EQ(semplice[0].config.wetMix, 0);
  EXPECT_FALSE(semplice[0].config.restaDentroLaLinea);
  EXPECT_FALSE(semplice[0].config.zona);
  EXPECT_EQ(semplice[0].config.unitaDellaVelocita, 0);

  s.liveOffset.reset();  // live samples without their offset are not used
  const auto senzaPosa = letti(MetalStrokeBatchCodec::encode({s}, true));
  EXPECT_EQ(senzaPosa[0].campioni.size(), 1u);
  EXPECT_EQ(senzaPosa[0].config.posa, QPointF(0, 0));
}

TEST(MetalStrokeBatchCodec, EqualZoneListsShareOneEntryAndNaNListsNever) {
  MetalReplayStroke a = unTratto(), b = unTratto(), c = unTratto(), d = unTratto(), e = unTratto();
  a.zoneNumbers = b.zoneNumbers = rettangolo(0).aNumeri();
  c.zoneNumbers = rettangolo(20).aNumeri();
  d.zoneNumbers = e.zoneNumbers = std::vector<float>{1, kNan};
  EXPECT_FALSE(MetalStrokeBatchCodec::_stessiNumeri(*d.zoneNumbers, *e.zoneNumbers));
  EXPECT_FALSE(MetalStrokeBatchCodec::_stessiNumeri({1, 2}, {1, 2, 3}));

  const auto blob = MetalStrokeBatchCodec::encode({a, b, c}, true);
  const auto tratti = letti(blob);
  ASSERT_EQ(tratti.size(), 3u);
  EXPECT_EQ(tratti[0].config.zona, rettangolo(0));
  EXPECT_EQ(tratti[1].config.zona, rettangolo(0));
  EXPECT_EQ(tratti[2].config.zona, rettangolo(20));
  const std::size_t record = 4 + 4 * 30 + 24;
  const std::size_t zoneStart = 8 + 3 * record;
  EXPECT_EQ(blob[zoneStart], 2);  // two entries for three zoned strokes
  EXPECT_EQ(blob.size(), zoneStart + 4 + 2 * (4 + 4 * rettangolo(0).aNumeri().size()));

  const auto conNaN = MetalStrokeBatchCodec::encode({d, e}, true);
  EXPECT_EQ(conNaN[8 + 2 * record], 2);  // each NaN list stands alone
}

}  // namespace
}  // namespace orv::metal

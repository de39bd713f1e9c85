#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"

#include <gtest/gtest.h>

#include <bit>

#include "orv_canvas_ui/src/features/design/gpu/accensione_motore_unico.h"
#include "orv_canvas_ui/src/telemetry/registro_tempi_chiavi.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "orv_canvas_ui/tests/telemetry/registro_tempi_test_support.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/stamps/blob_rigioco.h"
#include "orv_metal_canvas/src/binary_messenger_json.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "platform/src/asset_store.h"
#include "platform/src/json/json.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

using metal::ChannelReply;
using metal::MethodCall;

class NativoMotoreUnicoTest : public ::testing::Test {
 protected:
  void SetUp() override { AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets"); }

  ChannelReply call(const std::string& method, Json args = nullptr) {
    return host.send(metal::kEngineChannel, MethodCall{method, std::move(args)});
  }
  // A live canvas of the size given, its handle.
  long long canvas(int w = 64, int h = 48) {
    const long long handle = call("createCanvas").value["handle"].get<long long>();
    call("resize", {{"handle", handle}, {"width", w}, {"height", h}});
    return handle;
  }

  NativoMotoreUnico host;
};

TEST_F(NativoMotoreUnicoTest, HandlesAndFailures) {
  struct Caso {
    const char* nome;
    std::string method;
    Json args;
    ChannelReply::Kind kind;
    Json value;
    std::string message;
  };
  EXPECT_EQ(call("createCanvas").value, (Json{{"handle", 1}, {"textureId", 1}}));
  EXPECT_EQ(call("createCanvas").value, (Json{{"handle", 2}, {"textureId", 2}}));
  EXPECT_TRUE(call("disposeCanvas", {{"handle", 1}}).isSuccess());
  const Caso casi[] = {
      {"dispose without handle", "disposeCanvas", Json::object(), ChannelReply::Kind::success, nullptr, ""},
      {"disposed handle",
       "present",
       {{"handle", 1}},
       ChannelReply::Kind::error,
       nullptr,
       "canvas 1 non esiste"},
      {"no handle", "present", nullptr, ChannelReply::Kind::error, nullptr, "canvas null non esiste"},
      {"unknown method, live handle",
       "meshUpsert",
       {{"handle", 2}},
       ChannelReply::Kind::notImplemented,
       nullptr,
       ""},
      {"unknown method, unknown handle",
       "meshUpsert",
       {{"handle", 9}},
       ChannelReply::Kind::error,
       nullptr,
       "canvas 9 non esiste"},
      {"offscreen canvas",
       "createCanvas",
       {{"offscreen", true}},
       ChannelReply::Kind::notImplemented,
       nullptr,
       ""},
      {"samples without data",
       "appendPointerSamples",
       {{"handle", 2}},
       ChannelReply::Kind::error,
       nullptr,
       ""},
      {"texture without data",
       "setBrushTexture",
       {{"handle", 2}},
       ChannelReply::Kind::error,
       nullptr,
       "data richiesto"},
      {"snapshot without id",
       "layerSnapshot",
       {{"handle", 2}, {"layerId", "__base"}},
       ChannelReply::Kind::error,
       nullptr,
       ""},
      {"ops not a list", "docBatch", {{"handle", 2}, {"ops", 3}}, ChannelReply::Kind::error, nullptr, ""},
      {"replay of version 2",
       "strokeReplayBatch",
       {{"handle", 2}, {"layerId", "__base"}, {"blob", Json::binary({2, 0, 23, 0, 0, 0, 0, 0})}},
       ChannelReply::Kind::success,
       {{"ok", false}, {"strokes", 0}},
       ""},
      {"other channel", "", nullptr, ChannelReply::Kind::notImplemented, nullptr, ""},
  };
  for (const Caso& c : casi) {
    const ChannelReply r = std::string(c.nome) == "other channel"
                               ? host.send("orv_metal_canvas/pencil", MethodCall{"present", {{"handle", 2}}})
                               : call(c.method, c.args);
    EXPECT_EQ(r.kind, c.kind) << c.nome;
    if (r.isSuccess()) {
      EXPECT_EQ(r.value, c.value) << c.nome;
    }
    if (r.isError()) {
      EXPECT_EQ(r.code, "bad_args") << c.nome;
    }
    if (!c.message.empty()) {
      EXPECT_EQ(r.message, c.message) << c.nome;
    }
  }
  EXPECT_EQ(call("createCanvas").value["handle"], 3);
}

TEST_F(NativoMotoreUnicoTest, BrushConfigDefaultsAndClamps) {
  const long long h = canvas();
  ASSERT_TRUE(call("setBrushConfig", {{"handle", h}}).isSuccess());
  const ConfigPennello c = host.motore(h)->config;
  EXPECT_EQ(c.kind, GpuBrushKind::technicalPen);
  EXPECT_DOUBLE_EQ(c.baseRadius, 10);
  EXPECT_EQ(c.rgba, (std::array<double, 4>{0, 0, 0, 1}));
  EXPECT_FLOAT_EQ(float(c.needleCount), 7);
  EXPECT_FLOAT_EQ(float(c.dotMicro), 0.24f);
  EXPECT_FLOAT_EQ(float(c.centerNeedle), 1);
  EXPECT_FLOAT_EQ(float(c.spacingFrac), 0.15f);
  EXPECT_FLOAT_EQ(float(c.grainScale), 256);
  EXPECT_TRUE(c.grainAnchored);

  call("setBrushConfig", {{"handle", h}, {"baseRadius", 0.1}, {"wetMix", 3}, {"kind", 99}});
  EXPECT_DOUBLE_EQ(host.motore(h)->config.baseRadius, 0.5);
  EXPECT_DOUBLE_EQ(host.motore(h)->config.wetMix, 1);
  EXPECT_EQ(host.motore(h)->config.kind, GpuBrushKind::technicalPen);
  EXPECT_TRUE(call("setBrushConfig", {{"handle", h}, {"machineSimulation", "yes"}}).isError());
}

TEST_F(NativoMotoreUnicoTest, DocBatchCountsAppliedOpsAndPresentsOnce) {
  const long long h = canvas();
  int avvisi = 0;
  host.motore(h)->addListener([&] { ++avvisi; });
  const Json ops = Json::array({Json{{"op", "imageRemove"}, {"imageId", "x"}},
                                Json{{"op", "layerClear"}, {"layerId", "__base"}}, 7, Json{{"op", "boh"}}});
  EXPECT_EQ(call("docBatch", {{"handle", h}, {"ops", ops}}).value,
            (Json{{"ok", true}, {"applied", 1}, {"count", 4}}));
  EXPECT_EQ(avvisi, 1);
  call("layerSync", {{"handle", h}, {"layers", Json::array()}, {"activeLayerId", 3}});
  EXPECT_EQ(avvisi, 2);
  EXPECT_TRUE(host.motore(h)->documento.livello("__base"));
}

TEST_F(NativoMotoreUnicoTest, ResizeIsBoundedAndLeavesABreadcrumbOnChange) {
  const long long h = canvas(10, 10);
  const auto ultima = [] { return SessionSentinel::recentBreadcrumbs().back(); };
  SessionSentinel::breadcrumb(QStringLiteral("segno"));
  call("resize", {{"handle", h}, {"width", 10}, {"height", 10}});
  EXPECT_EQ(ultima().phase, QStringLiteral("segno"));
  call("resize", {{"handle", h}, {"width", 0}, {"height", "x"}});
  EXPECT_EQ(host.motore(h)->larghezza, 1);
  EXPECT_EQ(host.motore(h)->altezza, 1);
  EXPECT_EQ(ultima().phase, QStringLiteral("tela"));
  EXPECT_EQ(ultima().detail, QStringLiteral("0x1"));
  call("resize", {{"handle", h}, {"width", 1e9}, {"height", 20}});
  EXPECT_LE(host.motore(h)->larghezza, 8192);
  EXPECT_TRUE(call("resize", {{"handle", h}, {"width", std::nan("")}}).isError());
}

TEST_F(NativoMotoreUnicoTest, BrushTextureChecksItsBytes) {
  const long long h = canvas();
  const Json ok{{"handle", h}, {"slot", "shape"}, {"data", Json::binary(std::vector<std::uint8_t>(16, 255))},
                {"width", 2},  {"height", 2},     {"cells", 0}};
  ASSERT_TRUE(call("setBrushTexture", ok).isSuccess());
  const GpuImage tenuta = host.motore(h)->texture.at("shape");
  // The last case has all its bytes but is wider than the GPU takes.
  const int largo = ContestoGpu::instance()->maxTextureSize() + 1;
  for (auto [w, hh, n] : {std::tuple{0, 2, 16}, {3, 2, 16}, {1 << 20, 1, 16}, {largo, 1, largo * 4}}) {
    Json bad = ok;
    bad["width"] = w;
    bad["height"] = hh;
    bad["data"] = Json::binary(std::vector<std::uint8_t>(std::size_t(n), 1));
    EXPECT_TRUE(call("setBrushTexture", bad).isError()) << w;
  }
  EXPECT_EQ(host.motore(h)->texture.at("shape"), tenuta);
}

TEST_F(NativoMotoreUnicoTest, MirrorsZonePaperAndSamplePacking) {
  std::vector<std::uint8_t> data(50);
  for (int i = 0; i < 12; ++i) {
    const auto v = std::bit_cast<std::uint32_t>(float(i + 1));
    for (int k = 0; k < 4; ++k) data[std::size_t(i * 4 + k)] = std::uint8_t(v >> (8 * k));
  }
  const auto s = campioniDaFloat32(data);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[1], (GpuPointerSample{7, 8, 9, 10, 11, 12}));

  const long long h = canvas();
  call("beginStroke", {{"handle", h}, {"specchi", {-1, 0, 0, 1, 64, 0, 1, 2}}});
  EXPECT_EQ(host.motore(h)->specchi.affini(), (std::vector<GpuAffine>{{-1, 0, 0, 1, 64, 0}}));
  call("impostaCarta", {{"handle", h}, {"argb", 0xFFFFFFFFu}});
  EXPECT_EQ(host.motore(h)->pennelli.carta, (std::array<double, 4>{1, 1, 1, 1}));
  call("impostaCarta", {{"handle", h}, {"argb", nullptr}});
  EXPECT_FALSE(host.motore(h)->pennelli.carta);
}

TEST_F(NativoMotoreUnicoTest, ImageTransformWithoutBlendResetsToNormal) {
  const long long h = canvas();
  const Json up{{"handle", h},    {"layerId", "__base"},
                {"imageId", "i"}, {"rgba", Json::binary(std::vector<std::uint8_t>(16, 200))},
                {"width", 2},     {"height", 2},
                {"opacity", 0.4}, {"blend", "multiply"}};
  EXPECT_EQ(call("imageUpsert", up).value, true);
  EXPECT_EQ(call("imageTransform", {{"handle", h}, {"imageId", "i"}, {"tx", 5}}).value, (Json{{"ok", true}}));
  const ImmagineGpu& img = host.motore(h)->documento.livello("__base")->immagini.at(0);
  EXPECT_EQ(img.fusione, OpGpu::srcOver);
  EXPECT_DOUBLE_EQ(img.opacita, 0.4);
  EXPECT_DOUBLE_EQ(img.affine.tx, 5);
  EXPECT_EQ(call("imageTransform", {{"handle", h}, {"imageId", "nope"}}).value, (Json{{"ok", false}}));
  Json corto = up;
  corto["rgba"] = Json::binary(std::vector<std::uint8_t>(15, 1));
  EXPECT_EQ(call("imageUpsert", corto).value, false);
}

TEST_F(NativoMotoreUnicoTest, ReplayCountsStrokesAndFailsOnANonFiniteKind) {
  const long long h = canvas();
  TrattoDaRigiocare t;
  t.campioni = {{10, 10, 1, 0, 0, 0}, {30, 20, 1, 0, 0, 0}};
  const auto blob = scriviBlobRigioco({t, t});
  EXPECT_EQ(
      call("strokeReplayBatch", {{"handle", h}, {"layerId", "__base"}, {"blob", Json::binary(blob)}}).value,
      (Json{{"ok", true}, {"strokes", 2}}));
  EXPECT_EQ(
      call("strokeReplayBatch", {{"handle", h}, {"layerId", "none"}, {"blob", Json::binary(blob)}}).value,
      (Json{{"ok", false}, {"strokes", 2}}));
  auto rotto = blob;
  rotto[12] = 0x00;
  rotto[13] = 0x00;
  rotto[14] = 0xC0;
  rotto[15] = 0x7F;  // h[0] = NaN
  const ChannelReply r =
      call("strokeReplayBatch", {{"handle", h}, {"layerId", "__base"}, {"blob", Json::binary(rotto)}});
  EXPECT_TRUE(r.isError());
  EXPECT_EQ(r.code, "bad_args");
}

// While recording is allowed every stroke becomes one measurement: the engine's size, the
// eraser flag of that engine's last brush, its batches and samples, and the cadence the
// frame probe measured; the probe's result is published with recording off as well.
TEST_F(NativoMotoreUnicoTest, WhileRecordingEachStrokeIsMeasuredWithItsEngineEraserFlagAndCadence) {
  auto probe = std::make_shared<MisuraFotogrammiTratto>([] { return 60.0; });
  host.impostaMisura(probe);
  RecordingTimer timer;
  const long long a = canvas(64, 48), b = canvas(30, 20);
  call("setBrushConfig", {{"handle", a}, {"kind", 4}});
  const auto tratto = [&](long long h, std::size_t bytes) {
    call("beginStroke", {{"handle", h}});
    for (std::int64_t i = 0; i < 4; ++i) probe->fotogramma(i * 16667 + (i == 3 ? 30000 : 0));
    call("appendPointerSamples",
         {{"handle", h}, {"data", Json::binary(std::vector<std::uint8_t>(bytes, 0))}});
    call("present", {{"handle", h}});
    call("endStroke", {{"handle", h}});
  };
  tratto(a, 100);
  ASSERT_EQ(timer.recorded.size(), 1u);
  ASSERT_TRUE(esitoUltimoTratto().value());
  const EsitoFotogrammi esito = *esitoUltimoTratto().value();
  const Json& v = *timer.recorded[0].valori;
  EXPECT_EQ(timer.recorded[0].nome, "misura.tratto");
  EXPECT_EQ(v["gomma"], 1);
  EXPECT_EQ(v["campioni"], 4);
  EXPECT_EQ(v["lotti"], 1);
  EXPECT_EQ(v["tela_w"], 64);
  EXPECT_EQ(v["tela_h"], 48);
  EXPECT_EQ(v["hz"], 60);
  EXPECT_EQ(v["cadenza_lenti"], 1);
  EXPECT_EQ(esito.lenti, 1);
  EXPECT_EQ(v["cadenza_medio_ms"], msDaMicro(std::llround(esito.medio_ms * 1000)));
  EXPECT_EQ(v["cadenza_peggiore_ms"], msDaMicro(46667));
  EXPECT_GE(v["mostra_peggiore_ms"].get<double>(), 0);

  tratto(b, 48);  // another engine, never given a brush
  ASSERT_EQ(timer.recorded.size(), 2u);
  EXPECT_EQ((*timer.recorded[1].valori)["gomma"], 0);
  EXPECT_EQ((*timer.recorded[1].valori)["campioni"], 2);
  EXPECT_EQ((*timer.recorded[1].valori)["tela_w"], 30);

  RegistroTempiDisegno::concedi(false);
  esitoUltimoTratto().setValue(std::nullopt);
  tratto(a, 24);
  EXPECT_EQ(timer.recorded.size(), 2u);
  EXPECT_TRUE(esitoUltimoTratto().value());
}

TEST_F(NativoMotoreUnicoTest, StartUpRoutesTheOneHost) {
  EXPECT_FALSE(accendiMotoreUnicoSeRichiesto());
  richiediAccensioneMotore();
  const auto a = accendiMotoreUnicoSeRichiesto();
  ASSERT_TRUE(a);
  EXPECT_EQ(accendiMotoreUnico(), a);
  EXPECT_EQ(metal::MetalCanvasController::nativoInterno(), a);
  metal::MetalCanvasController::usaNativoInterno(nullptr);
  richiediAccensioneMotore(false);
}

}  // namespace
}  // namespace orv::ui

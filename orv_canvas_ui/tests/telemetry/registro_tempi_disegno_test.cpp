#include "orv_canvas_ui/src/telemetry/registro_tempi_disegno.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orv_canvas_ui/src/telemetry/registro_tempi_chiavi.h"
#include "orv_canvas_ui/tests/telemetry/registro_tempi_test_support.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

TEST(RegistroTempiFoglio, NothingIsMeasuredWithoutTheGrant) {
  RecordingTimer r(false);
  RegistroTempiFoglio::vistaInizia(100);
  RegistroTempiFoglio::vistaCambia(1);
  RegistroTempiFoglio::vistaFinisce(200);
  EXPECT_FALSE(RegistroTempiDisegno::aperta());
  EXPECT_TRUE(r.recorded.empty());
}

TEST(RegistroTempiFoglio, CountsDistinctViewsAndKeepsAnOpenMeasurement) {
  RecordingTimer r;
  RegistroTempiDisegno::aperta() = MisuraDiTempi{QStringLiteral("misura.immagine"), Json{{"byte_kb", 3}}};
  // Another measurement is open: the view neither opens nor counts nor closes it.
  RegistroTempiFoglio::vistaInizia(100);
  RegistroTempiFoglio::vistaCambia(1);
  RegistroTempiFoglio::vistaFinisce(100);
  ASSERT_TRUE(RegistroTempiDisegno::aperta());
  EXPECT_EQ(RegistroTempiDisegno::aperta()->nome, "misura.immagine");
  RegistroTempiDisegno::lascia();

  RegistroTempiFoglio::vistaInizia(80);
  RegistroTempiFoglio::vistaInizia(90);  // already open
  for (double f : {5.0, 5.0, 6.0, 6.0, 5.0}) RegistroTempiFoglio::vistaCambia(f);
  RegistroTempiFoglio::vistaFinisce(120);
  ASSERT_EQ(r.recorded.size(), 1u);
  const Json& view = *r.recorded[0].valori;
  EXPECT_EQ(view["zoom_inizio_x100"], 80);
  EXPECT_EQ(view["cambi"], 3);
  EXPECT_EQ(view["zoom_fine_x100"], 120);
  // Every key of the kind is there, in the table's order.
  std::vector<std::string> keys;
  for (const auto& [key, value] : view.items()) keys.push_back(key);
  EXPECT_EQ(keys.size(), chiaviDi(QStringLiteral("misura.vista")).size());
  EXPECT_EQ(keys.front(), "durata_ms");
  EXPECT_FALSE(RegistroTempiDisegno::aperta());
}

TEST(RegistroDelRipiego, TheFirstFallbackIsReportedAtOnceAndLaterOnesEveryTenSecondsWithTheirCount) {
  {
    RecordingTimer off(false);
    RegistroDelRipiego::segna(5);
    EXPECT_TRUE(off.recorded.empty());
  }
  RecordingTimer r;
  std::int64_t now = 1'000'000;
  RegistroDelRipiego::setOrologio([&now] { return now; });
  RegistroDelRipiego::segna(5);
  RegistroDelRipiego::segna(1);
  now += 9'999'999;
  RegistroDelRipiego::segna(5);
  RegistroDelRipiego::segna(5);
  now += 1;
  RegistroDelRipiego::segna(5);
  ASSERT_EQ(r.recorded.size(), 3u);
  EXPECT_EQ(r.recorded[0].nome, "misura.ripiego");
  EXPECT_EQ(r.recorded[0].valori, (Json{{"posto", 5}, {"volte", 1}}));
  EXPECT_EQ(r.recorded[1].valori, (Json{{"posto", 1}, {"volte", 1}}));
  EXPECT_EQ(r.recorded[2].valori, (Json{{"posto", 5}, {"volte", 3}}));
}

TEST(RegistroTempiDisegno, AStrokeCountsItsBatchesPresentsAndCadenceThenCloses) {
  RecordingTimer r;
  RegistroTempiDisegno::trattoInizia(true);
  RegistroTempiDisegno::telaW = 300;
  RegistroTempiDisegno::telaH = 200;
  RegistroTempiDisegno::comando("appendPointerSamples", 1234, 4);
  RegistroTempiDisegno::comando("appendPointerSamples", 5678, 2);
  RegistroTempiDisegno::comando("present", 2500, 0);
  RegistroTempiDisegno::comando("present", 900, 0);
  RegistroTempiDisegno::comando("setContentTransform", 100, 0);  // counted only in moves
  RegistroTempiDisegno::trattoFinisce(59.6, 2, 16.66666, 20.001, 33.3);
  ASSERT_EQ(r.recorded.size(), 1u);
  EXPECT_EQ(r.recorded[0].nome, "misura.tratto");
  const Json& v = *r.recorded[0].valori;
  std::vector<std::string> chiavi;
  for (const auto& [k, _] : v.items()) chiavi.push_back(k);
  const auto& attese = chiaviDi(QStringLiteral("misura.tratto"));
  EXPECT_EQ(chiavi, std::vector<std::string>(attese.begin(), attese.end()));
  EXPECT_EQ(v["gomma"], 1);
  EXPECT_EQ(v["campioni"], 6);
  EXPECT_EQ(v["lotti"], 2);
  EXPECT_NEAR(v["lotti_ms"].get<double>(), 6.91, 1e-9);
  EXPECT_EQ(v["lotto_peggiore_ms"], 5.68);
  EXPECT_EQ(v["mostra_peggiore_ms"], 2.5);
  EXPECT_EQ(v["cadenza_medio_ms"], 16.67);
  EXPECT_EQ(v["cadenza_p95_ms"], 20.0);
  EXPECT_EQ(v["cadenza_peggiore_ms"], 33.3);
  EXPECT_EQ(v["cadenza_lenti"], 2);
  EXPECT_EQ(v["hz"], 60);
  EXPECT_EQ(v["tela_w"], 300);
  EXPECT_EQ(v["tela_h"], 200);
  EXPECT_FALSE(v.contains("pose"));
  EXPECT_FALSE(RegistroTempiDisegno::aperta());

  // A stroke without a cadence keeps its zeros; a new stroke forgets the open one.
  RegistroTempiDisegno::trattoInizia(true);
  RegistroTempiDisegno::trattoInizia(false);
  RegistroTempiDisegno::trattoFinisce({}, {}, {}, {}, {});
  ASSERT_EQ(r.recorded.size(), 2u);
  for (const char* k : {"gomma", "campioni", "cadenza_medio_ms", "cadenza_lenti", "hz"})
    EXPECT_EQ((*r.recorded[1].valori)[k], 0) << k;
}

TEST(RegistroTempiDisegno, CommandsGoOnlyToAnOpenMeasurementOfTheirKind) {
  RecordingTimer r;
  RegistroTempiDisegno::comando("present", 1000, 0);  // nothing open: nothing happens
  RegistroTempiDisegno::trattoFinisce(60, 0, 1, 1, 1);
  EXPECT_TRUE(r.recorded.empty());

  RegistroTempiFoglio::vistaInizia(100);
  RegistroTempiDisegno::comando("present", 3000, 0);
  RegistroTempiDisegno::comando("layerSync", 1000, 0);
  RegistroTempiDisegno::comando("appendPointerSamples", 1000, 9);  // not a stroke: no batch
  RegistroTempiDisegno::trattoFinisce(60, 0, 1, 1, 1);             // not a stroke: stays open
  ASSERT_TRUE(RegistroTempiDisegno::aperta());
  const Json& v = *RegistroTempiDisegno::aperta()->valori;
  EXPECT_EQ(v["comandi"], 3);
  EXPECT_EQ(v["comandi_ms"], 5.0);
  EXPECT_EQ(v["comando_peggiore_ms"], 3.0);
  EXPECT_EQ(v["mostra_peggiore_ms"], 3.0);
  EXPECT_FALSE(v.contains("campioni"));

  RegistroTempiDisegno::aperta() = MisuraDiTempi{QStringLiteral("misura.spostamento"), Json::object()};
  for (const char* m :
       {"setContentTransform", "setContentTransform", "bakeContentTransform", "strokeReplayBatch"})
    RegistroTempiDisegno::comando(m, 2000, 0);
  EXPECT_EQ(RegistroTempiDisegno::aperta()->valori, (Json{{"pose", 2},
                                                          {"posa_peggiore_ms", 2.0},
                                                          {"cotture_ms", 2.0},
                                                          {"ridisegni", 1},
                                                          {"ridisegno_ms", 2.0}}));

  RecordingTimer negato(false);
  RegistroTempiDisegno::trattoInizia(true);
  EXPECT_FALSE(RegistroTempiDisegno::aperta());
}

TEST(RegistroTempiDisegno, AMoveClosesWithItsReleaseTimeAndAStillGestureIsDroppedUnlessATurn) {
  RecordingTimer timer;
  std::int64_t now = 1'000'000;
  RegistroDelRipiego::setOrologio([&now] { return now; });
  struct Case {
    const char* name;
    int handle;
    int moves;
    bool delivered;
  };
  const std::vector<Case> cases = {
      {"a body drag that moved", 0, 3, true},
      {"a tap on the body", 0, 0, false},
      {"a corner held still", 1, 0, false},
      {"a turn held still", 2, 0, true},
  };
  for (const Case& k : cases) {
    timer.recorded.clear();
    RegistroTempiDisegno::spostamentoInizia(0, 500, false, k.handle, 4);
    for (int i = 0; i < k.moves; ++i) RegistroTempiDisegno::spostamentoMossa(1000);
    RegistroTempiDisegno::spostamentoFinisce();
    EXPECT_TRUE(RegistroTempiDisegno::aperta()) << k.name << ": nothing closes before the release";
    RegistroTempiDisegno::spostamentoRilasciato();
    now += 2500;
    RegistroTempiDisegno::spostamentoRilasciato();
    now += 1500;
    RegistroTempiDisegno::spostamentoFinisce();
    EXPECT_FALSE(RegistroTempiDisegno::aperta()) << k.name;
    ASSERT_EQ(timer.recorded.size(), k.delivered ? 1u : 0u) << k.name;
    if (k.delivered) {
      EXPECT_EQ(timer.recorded[0].nome, QStringLiteral("misura.spostamento"));
      EXPECT_EQ((*timer.recorded[0].valori)["rilascio_ms"], 4.0) << k.name << ": from the first release on";
      EXPECT_EQ((*timer.recorded[0].valori)["mosse"], k.moves);
    }
  }
}

TEST(RegistroTempiDisegno, AStrokeRecordsHowMuchLaterThanItsBestSampleEachSampleCame) {
  RecordingTimer timer;
  std::int64_t now = 10'000'000;
  RegistroDelRipiego::setOrologio([&now] { return now; });
  RegistroTempiFoglio::campione(now - 500);  // no stroke open: not kept
  RegistroTempiDisegno::trattoInizia(false);
  // Each sample arrives this long after its event; the best is 1 000 µs.
  for (const std::int64_t late : {1'000, 3'000, 1'000, 11'000, 2'000}) {
    now += 8'000;
    RegistroTempiFoglio::campione(now - late);
  }
  RegistroTempiDisegno::trattoFinisce(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  ASSERT_EQ(timer.recorded.size(), 1U);
  const Json& v = *timer.recorded[0].valori;
  // Beyond the best: 0, 0, 1, 2, 10 ms.
  EXPECT_EQ(v["ritardo_extra_medio_ms"], 2.6);
  EXPECT_EQ(v["ritardo_extra_p95_ms"], 10.0);
  EXPECT_EQ(v["ritardo_extra_peggiore_ms"], 10.0);

  // The next stroke starts with no samples of its own.
  RegistroTempiDisegno::trattoInizia(false);
  RegistroTempiDisegno::trattoFinisce(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  ASSERT_EQ(timer.recorded.size(), 2U);
  EXPECT_EQ((*timer.recorded[1].valori)["ritardo_extra_peggiore_ms"], 0);
}

TEST(RegistroTempiFoglio, AnImageImportIsMeasuredOnlyWhileNothingElseIsOpen) {
  RecordingTimer timer;
  RegistroTempiFoglio::immagineInizia(2'560'000, 12'340);
  RegistroTempiFoglio::immagineDecodificata(45'670, 3000, 4000);
  RegistroTempiDisegno::comando("uploadImage", 8'000, 0);
  RegistroTempiFoglio::immagineFinisce(true, 3'210);
  ASSERT_EQ(timer.recorded.size(), 1U);
  EXPECT_EQ(timer.recorded[0].nome, QStringLiteral("misura.immagine"));
  const Json& v = *timer.recorded[0].valori;
  EXPECT_EQ(v["byte_kb"], 2500);
  EXPECT_EQ(v["lettura_ms"], 12.34);
  EXPECT_EQ(v["decodifica_ms"], 45.67);
  EXPECT_EQ(v["larghezza"], 4000);
  EXPECT_EQ(v["altezza"], 3000);
  EXPECT_EQ(v["posa_ms"], 3.21);
  EXPECT_EQ(v["livello_nuovo"], 1);
  EXPECT_EQ(v["comandi"], 1);

  // During a stroke the import records nothing and leaves the stroke alone.
  RegistroTempiDisegno::trattoInizia(false);
  RegistroTempiFoglio::immagineInizia(1024, 1);
  RegistroTempiFoglio::immagineDecodificata(1, 1, 1);
  RegistroTempiFoglio::immagineFinisce(false, 1);
  RegistroTempiFoglio::immagineLascia();
  ASSERT_TRUE(RegistroTempiDisegno::aperta());
  EXPECT_EQ(RegistroTempiDisegno::aperta()->nome, QStringLiteral("misura.tratto"));
  RegistroTempiDisegno::lascia();

  // A picture that cannot be decoded is forgotten.
  RegistroTempiFoglio::immagineInizia(1024, 1);
  RegistroTempiFoglio::immagineLascia();
  EXPECT_FALSE(RegistroTempiDisegno::aperta());
  EXPECT_EQ(timer.recorded.size(), 1U);
}

TEST(RegistroTempiFoglio, AMemoryRunIsDeliveredAtOnceWithItsKeysInOrderOnlyWhileAllowed) {
  {
    RecordingTimer denied(false);
    RegistroTempiFoglio::memoria(7, 1000, true, true, 40, 0);
    EXPECT_TRUE(denied.recorded.empty());
  }
  RecordingTimer timer;
  RegistroTempiFoglio::memoria(1 | 8, 12345, false, true, 41.6, 2.5);
  RegistroTempiFoglio::vistaInizia(100);  // a gesture measurement stays open meanwhile
  RegistroTempiFoglio::memoria(7, 0, true, false, 0.2, 0);
  ASSERT_EQ(timer.recorded.size(), 2u);
  const MisuraDiTempi& first = timer.recorded[0];
  EXPECT_EQ(first.nome, QStringLiteral("misura.memoria"));
  std::vector<std::string> keys;
  for (const auto& [key, value] : first.valori->items()) keys.push_back(key);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"pressione_del_sistema", "gradini", "liberati_mb", "sotto_il_bersaglio",
                                      "durata_ms", "a_gesto_aperto", "memoria_app_mb", "motore_mb"}));
  EXPECT_EQ((*first.valori)["pressione_del_sistema"], 0);
  EXPECT_EQ((*first.valori)["gradini"], 9);
  EXPECT_EQ((*first.valori)["liberati_mb"], 42);
  EXPECT_EQ((*first.valori)["sotto_il_bersaglio"], 1);
  EXPECT_EQ((*first.valori)["durata_ms"], 12.35);
  EXPECT_EQ((*first.valori)["a_gesto_aperto"], 0);
  EXPECT_GE((*first.valori)["memoria_app_mb"].get<double>(), 0);
  EXPECT_EQ((*first.valori)["motore_mb"], 2.5);
  const Json& second = *timer.recorded[1].valori;
  EXPECT_EQ(second["pressione_del_sistema"], 1);
  EXPECT_EQ(second["sotto_il_bersaglio"], 0);
  EXPECT_EQ(second["a_gesto_aperto"], 1);
  EXPECT_TRUE(RegistroTempiDisegno::aperta()) << "the open measurement is left as it was";
}

TEST(RegistroTempiChiavi, MillisecondsKeepTwoDecimalsRoundingHalvesUp) {
  EXPECT_EQ(msDaMicro(12345), 12.35);
  EXPECT_EQ(msDaMicro(12344), 12.34);
  EXPECT_EQ(msDaMicro(0), 0.0);
  EXPECT_EQ(msDaMicro(2'000'000), 2000.0);
}

}  // namespace
}  // namespace orv::ui

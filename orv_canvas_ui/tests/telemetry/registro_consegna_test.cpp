#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include "orv_canvas_ui/src/telemetry/registro_tempi_disegno.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "orv_canvas_ui/tests/telemetry/registro_tempi_test_support.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

// The recorder with its real delivery wait on hand-driven timers and clock.
struct WaitingRecorder {
  ManualTimerService timers;
  RecordingTimer recording;
  WaitingRecorder() {
    RegistroTempiDisegno::attesaMs = 2500;
    RegistroTempiDisegno::setTimers(&timers);
    RegistroDelRipiego::setOrologio([this] { return timers.nowMicros(); });
  }
  ~WaitingRecorder() {
    RegistroTempiDisegno::setTimers(nullptr);
    RegistroTempiDisegno::attesaMs = 0;
    RegistroTempiDisegno::concedi(false);
  }
  std::vector<QString> kinds() const {
    std::vector<QString> names;
    for (const MisuraDiTempi& m : recording.recorded) names.push_back(m.nome);
    return names;
  }
};

TEST(RegistroConsegna, AClosedStrokeIsDeliveredTwoAndAHalfSecondsLaterAfterTheSheetFigures) {
  WaitingRecorder w;
  RegistroTempiDisegno::concedi(true, [] { return Json{{"livelli", 3}, {"zoom_x100", 150}}; });
  RegistroTempiDisegno::trattoInizia(false);
  w.timers.advance(12'345);
  RegistroTempiDisegno::comando("appendPointerSamples", 1'234'567, 4);
  RegistroTempiDisegno::trattoFinisce(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  EXPECT_EQ(RegistroTempiDisegno::_inAttesa(), 1);
  w.timers.advance(2'499'000);
  EXPECT_TRUE(w.recording.recorded.empty());
  w.timers.advance(1'000);
  ASSERT_EQ(w.kinds(), (std::vector<QString>{"misura.foglio", "misura.tratto"}));
  EXPECT_EQ(RegistroTempiDisegno::_inAttesa(), 0);
  const Json& sheet = *w.recording.recorded[0].valori;
  EXPECT_EQ(sheet.begin().key(), "livelli");
  EXPECT_EQ(sheet["livelli"], 3);
  EXPECT_EQ(sheet["immagini"], 0) << "a figure the reader leaves out is 0";
  EXPECT_TRUE(sheet["memoria_app_mb"].is_number_integer());
  const Json& stroke = *w.recording.recorded[1].valori;
  EXPECT_EQ(stroke["durata_ms"], 12.35);
  EXPECT_EQ(stroke["lotti_ms"], 1234.57);
  EXPECT_TRUE(stroke["campioni"].is_number_integer());
}

TEST(RegistroConsegna, ValuesKeepTwoDecimalsAndIntegersStayIntegers) {
  WaitingRecorder w;
  RegistroTempiDisegno::attesaMs = 0;
  RegistroTempiDisegno::_consegna(QStringLiteral("misura.prova"), Json{{"a", 1.23456}, {"b", 7}});
  ASSERT_EQ(w.recording.recorded.size(), 1U);
  const Json& v = *w.recording.recorded[0].valori;
  EXPECT_EQ(v["a"], 1.23);
  EXPECT_TRUE(v["b"].is_number_integer());
  EXPECT_EQ(v["b"], 7);
}

TEST(RegistroConsegna, SavesThatStartDuringAMeasurementCountInItWithTheLongest) {
  WaitingRecorder w;
  RegistroTempiDisegno::attesaMs = 0;
  RegistroTempiDisegno::trattoInizia(false);
  SessionSentinel::breadcrumb(QStringLiteral("save.autosave.start"));
  w.timers.advance(30'000);
  SessionSentinel::breadcrumb(QStringLiteral("save.autosave.end"));
  RegistroTempiDisegno::salvataggio(true);
  w.timers.advance(10'000);
  RegistroTempiDisegno::salvataggio(false);
  RegistroTempiDisegno::trattoFinisce(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  ASSERT_EQ(w.recording.recorded.size(), 1U);
  EXPECT_EQ((*w.recording.recorded[0].valori)["salvataggi"], 2);
  EXPECT_EQ((*w.recording.recorded[0].valori)["salvataggio_ms"], 30.0);
  SessionSentinel::_resetForTests();
}

TEST(RegistroConsegna, FallbacksAtAPlaceAreCountedInTenSecondWindows) {
  WaitingRecorder w;
  RegistroTempiDisegno::attesaMs = 0;
  RegistroDelRipiego::segna(2);
  w.timers.advance(3'000'000);
  RegistroDelRipiego::segna(2);
  w.timers.advance(3'000'000);
  RegistroDelRipiego::segna(2);
  w.timers.advance(6'000'000);  // 12 s after the first
  RegistroDelRipiego::segna(2);
  ASSERT_EQ(w.recording.recorded.size(), 2U);
  EXPECT_EQ((*w.recording.recorded[0].valori)["volte"], 1);
  EXPECT_EQ((*w.recording.recorded[1].valori)["volte"], 3);
}

TEST(RegistroConsegna, CommandsAfterAGestureCountInItUntilAnotherOpens) {
  WaitingRecorder w;
  RegistroTempiDisegno::trattoInizia(false);
  RegistroTempiDisegno::trattoFinisce(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  // The bake and replays that follow the stroke while it waits.
  RegistroTempiDisegno::comando("bakeContentTransform", 4'000, 0);
  RegistroTempiDisegno::comando("strokeReplayBatch", 1'500, 0);
  RegistroTempiDisegno::comando("strokeReplayBatch", 2'500, 0);
  // A move opens: the stroke stops listening, and the move's own commands stay its own.
  RegistroTempiDisegno::spostamentoInizia(0, 0, false, 2, 1);
  RegistroTempiDisegno::comando("strokeReplayBatch", 9'000, 0);
  RegistroTempiDisegno::lascia();
  RegistroTempiDisegno::comando("strokeReplayBatch", 9'000, 0);  // the stroke no longer listens
  w.timers.advance(2'500'000);
  ASSERT_EQ(w.kinds(), std::vector<QString>{"misura.tratto"});
  const Json& stroke = *w.recording.recorded[0].valori;
  EXPECT_EQ(stroke["dopo_comandi_ms"], 8.0);
  EXPECT_EQ(stroke["dopo_comando_peggiore_ms"], 4.0);
  EXPECT_EQ(stroke["dopo_ridisegni"], 2);
  EXPECT_EQ(stroke["dopo_ridisegno_ms"], 4.0);
  RegistroTempiDisegno::comando("present", 1'000, 0);  // delivered: nothing listens any more
  EXPECT_EQ(w.recording.recorded.size(), 1U);
}

TEST(RegistroConsegna, FramesCountInTheMeasurementThatSpansThemAndAfterItsCloseUntilAnotherOpens) {
  WaitingRecorder w;
  const auto frame = [](std::int64_t n, std::int64_t buildMicros, std::int64_t rasterMicros) {
    RegistroTempiDisegno::fotogramma(n);
    RegistroTempiDisegno::tempiDelFotogramma(n, buildMicros, rasterMicros);
  };
  frame(1, 0, 30'000);  // nothing open: counted nowhere
  RegistroTempiDisegno::trattoInizia(false);
  frame(2, 2'000, 5'000);   // 7 ms
  frame(3, 2'000, 7'000);   // 9 ms: over 1000/120
  frame(4, 10'000, 8'000);  // 18 ms: over both
  RegistroTempiDisegno::trattoFinisce(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  frame(5, 1'000, 12'000);  // after the close, while the stroke listens
  RegistroTempiFoglio::vistaInizia(100);
  frame(6, 0, 40'000);  // the view's; the stroke no longer listens
  RegistroTempiDisegno::lascia();
  w.timers.advance(2'500'000);
  ASSERT_EQ(w.kinds(), std::vector<QString>{"misura.tratto"});
  const Json& v = *w.recording.recorded[0].valori;
  EXPECT_EQ(v["fotogrammi"], 3);
  EXPECT_EQ(v["costruzione_peggiore_ms"], 10.0);
  EXPECT_EQ(v["disegno_peggiore_ms"], 8.0);
  EXPECT_EQ(v["fotogrammi_oltre_8ms"], 2);
  EXPECT_EQ(v["fotogrammi_oltre_16ms"], 1);
  EXPECT_EQ(v["dopo_fotogrammi"], 1);
  EXPECT_EQ(v["dopo_costruzione_peggiore_ms"], 1.0);
  EXPECT_EQ(v["dopo_disegno_peggiore_ms"], 12.0);
}

TEST(RegistroConsegna, EachUpdateOfAWindowIsAFrameOfTheOpenMeasurement) {
  WaitingRecorder w;
  RegistroTempiDisegno::attesaMs = 0;
  QWidget window;
  window.resize(200, 100);
  window.show();
  QCoreApplication::processEvents();
  RegistroTempiDisegno::trattoInizia(false);
  for (int i = 0; i < 3; ++i) {
    window.repaint();
    window.update();
    QElapsedTimer waited;
    waited.start();
    const int before = (*RegistroTempiDisegno::aperta()->valori)["fotogrammi"].get<int>();
    while ((*RegistroTempiDisegno::aperta()->valori)["fotogrammi"].get<int>() == before &&
           waited.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  EXPECT_GE((*RegistroTempiDisegno::aperta()->valori)["fotogrammi"].get<int>(), 3);
  RegistroTempiDisegno::trattoFinisce(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  ASSERT_EQ(w.kinds(), std::vector<QString>{"misura.tratto"});
}

TEST(RegistroConsegna, TheFirstAllowanceSendsTheScreenOnceAsItIs) {
  WaitingRecorder w;
  RegistroTempiDisegno::concedi(false);
  RegistroTempiDisegno::_schermoDaRegistrare();
  RegistroTempiDisegno::concedi(false);
  EXPECT_TRUE(w.recording.recorded.empty()) << "no screen record without the allowance";
  RegistroTempiDisegno::concedi(true);
  RegistroTempiDisegno::concedi(true);
  RegistroTempiDisegno::concedi(false);
  RegistroTempiDisegno::concedi(true);
  ASSERT_EQ(w.kinds(), std::vector<QString>{"misura.accesa"});
  const Json& screen = *w.recording.recorded[0].valori;
  std::vector<std::string> keys;
  for (const auto& [key, value] : screen.items()) {
    keys.push_back(key);
    EXPECT_TRUE(value.is_number_integer()) << key;
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"schermo_hz", "schermo_w", "schermo_h", "dpr_x100"}));
  EXPECT_GT(screen["schermo_w"].get<int>(), 0);
  EXPECT_GE(screen["dpr_x100"].get<int>(), 100);
}

}  // namespace
}  // namespace orv::ui

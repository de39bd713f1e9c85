#include <gtest/gtest.h>

#include "orv_canvas_ui/src/telemetry/registro_tempi_disegno.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "orv_canvas_ui/tests/telemetry/registro_tempi_test_support.h"
#include "platform/src/json.h"
#include "platform/src/timer_service.h"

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

}  // namespace
}  // namespace orv::ui

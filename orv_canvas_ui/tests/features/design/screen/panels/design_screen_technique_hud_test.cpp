#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_technique_hud.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/haptics.h"
#include "platform/src/json/json.h"
#include "platform/testing/log_capture.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

struct Coach {
  ManualTimerService timers{1'000'000'000};
  RecordingHaptics haptics;
  DesignScreenState state{DesignScreenServices{.timers = &timers, .haptics = &haptics}};
  CanvasStateAccessors a{state};
  DesignScreenTechniqueHud hud{state};

  Coach() { a._strokeTuningHudEnabled(true); }

  // A steady linea stroke: 300 px/s, pressure 0.5, one sample every 10 ms.
  void steadyStroke(int samples, double pressure = 0.5) {
    for (int i = 0; i < samples; ++i) {
      state._techniqueRecorder.sample(timers.nowMicros(), i, 0, pressure, 0.1, 300, 0.2);
      timers.advance(10'000);
    }
  }
  int repaints() const { return state._overlayRepaintTick.value(); }
};

TEST(DesignScreenTechniqueHud, LiveSamplesRepaintAtMostEvery90Ms) {
  Coach c;
  c.state._hudSpeed = 200;
  c.state._hudPressure = 0.4;
  c.state._hudLastPosition = QPointF(3, 4);
  const int before = c.repaints();
  for (int i = 0; i < 20; ++i) {
    c.hud._techniqueSample();
    c.timers.advance(10'000);
  }
  // At 0, 100 and 200 ms: a repaint needs more than 90 ms since the last one.
  EXPECT_EQ(c.repaints() - before, 2);
  c.timers.advance(1'000);
  c.hud._techniqueSample();
  EXPECT_EQ(c.repaints() - before, 3);
  const TechniqueRecorder& r = c.state._techniqueRecorder;
  EXPECT_EQ(r.pressureCount, 21);
  // Spacing is the speed over the needle rate.
  const double hz = c.hud._techniqueHzNow();
  ASSERT_GT(hz, 0);
  EXPECT_NEAR(r.spacingSum / r.spacingCount, 200 / hz, 1e-9);
}

TEST(DesignScreenTechniqueHud, StrokeEndGradesRecordedStrokesAndBuzzes) {
  Coach c;
  c.hud._techniqueToggleRecord();
  EXPECT_TRUE(c.state._techniqueRecording);
  c.steadyStroke(5);
  MachineStrokeAnalysis analysis;
  analysis.overallScore = 78;
  c.hud._techniqueOnStrokeEnd(analysis);
  const TechniqueRecorder& r = c.state._techniqueRecorder;
  ASSERT_EQ(r.strokes.size(), 1u);
  EXPECT_EQ(r.strokes[0]["grade"], "A");
  EXPECT_EQ(r.strokes[0]["overallScore"], 78.0);
  EXPECT_EQ(r.strokes[0]["inEnvelope"], true);
  ASSERT_TRUE(c.state._techniqueLastEval);
  EXPECT_TRUE(c.state._techniqueLastEval->inEnvelope);
  EXPECT_EQ(c.haptics.impacts, std::vector{HapticImpact::light});
  EXPECT_EQ(r.pressureCount, 0);  // the next stroke starts empty

  // Too light: a medium buzz now and another 90 ms later; a score that is not a number
  // grades F and is kept as 0.
  c.haptics.impacts.clear();
  c.steadyStroke(5, 0.1);
  analysis.overallScore = std::nan("");
  c.hud._techniqueOnStrokeEnd(analysis);
  EXPECT_EQ(r.strokes[1]["grade"], "F");
  EXPECT_EQ(r.strokes[1]["overallScore"], 0.0);
  EXPECT_EQ(r.strokes[1]["tooLight"], true);
  EXPECT_EQ(c.haptics.impacts, std::vector{HapticImpact::medium});
  c.timers.advance(89'000);
  EXPECT_EQ(c.haptics.impacts.size(), 1u);
  c.timers.advance(1'000);
  EXPECT_EQ(c.haptics.impacts, (std::vector{HapticImpact::medium, HapticImpact::medium}));

  // The grades at their thresholds; an endless score is no S.
  const std::pair<double, const char*> grades[] = {{90, "S"}, {89.9, "A"}, {64, "B"},       {50, "C"},
                                                   {36, "D"}, {35.9, "F"}, {INFINITY, "F"}, {-INFINITY, "F"}};
  for (auto [score, grade] : grades) {
    c.steadyStroke(2);
    analysis.overallScore = score;
    c.hud._techniqueOnStrokeEnd(analysis);
    EXPECT_EQ(r.strokes.back()["grade"], grade) << score;
  }

  // Stopping keeps what was recorded.
  c.hud._techniqueToggleRecord();
  EXPECT_FALSE(c.state._techniqueRecording);
  EXPECT_EQ(r.strokes.size(), 10u);
}

TEST(DesignScreenTechniqueHud, StrokeEndWithoutHudOrSamples) {
  Coach c;
  c.a._strokeTuningHudEnabled(false);
  c.steadyStroke(3);
  c.hud._techniqueOnStrokeEnd(std::nullopt);
  EXPECT_EQ(c.state._techniqueRecorder.pressureCount, 3);  // kept while the HUD is off
  EXPECT_FALSE(c.state._techniqueLastEval);

  c.a._strokeTuningHudEnabled(true);
  c.state._techniqueRecorder._resetStroke();
  c.hud._techniqueOnStrokeEnd(std::nullopt);
  EXPECT_FALSE(c.state._techniqueLastEval);
  EXPECT_TRUE(c.haptics.impacts.empty());
  // Between strokes the live evaluation has no samples.
  EXPECT_FALSE(c.hud._techniqueCurrentEval().hasSamples);
}

TEST(DesignScreenTechniqueHud, CurrentEvaluationReadsTheRecorderAndTheSettingsInUse) {
  Coach c;
  c.steadyStroke(4);
  const TechniqueEval e = c.hud._techniqueCurrentEval();
  EXPECT_TRUE(e.hasSamples);
  EXPECT_EQ(e.metrics[0].value, QStringLiteral("300 / 300 px/s"));
  EXPECT_EQ(e.metrics[1].value, QStringLiteral("CV 0%"));
  EXPECT_EQ(e.metrics[6].value, QStringLiteral("30 ms"));
  // The pen needle's voltage, since no machine ink is in use.
  EXPECT_EQ(e.metrics[5].value.left(5), QStringLiteral("11.5V"));
}

// An editor with no back end, saving into a temporary documents folder.
struct OfflineCoach {
  QTemporaryDir documents;
  ManualTimerService timers{1'767'225'600'000'000};
  DesignScreenState state{
      DesignScreenServices{.timers = &timers, .documentsFolder = documents.path().toStdU16String()}};
  std::vector<std::pair<QString, bool>> notices;
  DesignScreenTechniqueHud hud{state,
                               [this](const QString& t, bool error) { notices.emplace_back(t, error); }};

  std::filesystem::path docs() const { return std::filesystem::path(documents.path().toStdU16String()); }
  void recordStrokes(int n) {
    state._techniqueRecorder.recording = true;
    state._techniqueRecording = true;
    for (int s = 0; s < n; ++s) {
      for (int i = 0; i < 2; ++i)
        state._techniqueRecorder.sample(timers.nowMicros() + i * 1000, i, 0, 0.5, 1, 300, 0);
      state._techniqueRecorder.finishStroke(std::nullopt);
    }
  }
};

TEST(DesignScreenTechniqueLessons, UnreachableBackEndKeepsTheLessonPending) {
  orv::testing::LogCapture log;
  OfflineCoach c;
  // Before any save or send there is no status.
  EXPECT_FALSE(c.state._techniqueLessonStatus.value());
  c.recordStrokes(3);
  c.state._techniqueNote.setText(QStringLiteral("  prova "));
  orv::testing::waitTask(c.hud._saveTechniqueLesson());
  ASSERT_EQ(c.notices.size(), 1u);
  EXPECT_EQ(c.notices[0].first,
            QStringLiteral("Lezione salvata: 3 tratti · Linea. Non è partita: la invio appena c'è rete"));
  EXPECT_EQ(c.state._techniqueLessonStatus.value(),
            QStringLiteral(
                "Sull'iPad: 1 da inviare · 0 arrivate al server\nUltimo invio non riuscito: no back end"));
  EXPECT_TRUE(c.state._techniqueRecorder.strokes.empty());
  EXPECT_FALSE(c.state._techniqueRecording);
  EXPECT_TRUE(c.state._techniqueNote.text().isEmpty());
  const auto pending = c.hud._techniqueOutbox()->pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].parent_path().filename(), "zr_technique_lessons");
  EXPECT_EQ(pending[0].filename().string().rfind("linea_2026-01-01T", 0), 0u);
  const Json lesson = Json::parse(std::ifstream(pending[0]));
  EXPECT_EQ(lesson["note"], "prova");
  std::vector<std::string> keys;
  for (const auto& item : lesson["context"].items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"needle", "family", "diameterMm", "voltage", "hz", "simulation",
                                            "blowout", "liveEngine"}));
  EXPECT_EQ(lesson["context"]["needle"], "rl7");
  EXPECT_EQ(lesson["context"]["family"], "RL");

  // The panel's send reports the failure; the quiet send at HUD start says nothing.
  orv::testing::waitTask(c.hud._sendTechniqueLessons(true));
  EXPECT_EQ(c.notices.size(), 2u);  // it failed something, so it speaks
  EXPECT_TRUE(c.notices[1].second);
  EXPECT_EQ(c.notices[1].first, QStringLiteral("Inviate 0, 1 restano sull'iPad: riprovo dopo"));
}

TEST(DesignScreenTechniqueLessons, NothingToSendAndAFailedSaveKeepsTheStrokes) {
  orv::testing::LogCapture log;
  OfflineCoach c;
  const auto r = orv::testing::waitTask(c.hud._sendTechniqueLessons(true));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->sent + r->failed, 0);
  EXPECT_TRUE(c.notices.empty());
  orv::testing::waitTask(c.hud._sendTechniqueLessons());
  EXPECT_EQ(c.notices.back().first, QStringLiteral("Nessuna lezione da inviare"));
  EXPECT_EQ(c.state._techniqueLessonStatus.value(),
            QStringLiteral("Sull'iPad: 0 da inviare · 0 arrivate al server"));

  // Saving without strokes does nothing.
  orv::testing::waitTask(c.hud._saveTechniqueLesson());
  EXPECT_EQ(c.notices.size(), 1u);

  std::ofstream(c.docs() / "zr_technique_lessons") << "a file in the folder's place";
  c.recordStrokes(2);
  orv::testing::waitTask(c.hud._saveTechniqueLesson());
  EXPECT_EQ(c.notices.back(), std::make_pair(QStringLiteral("Salvataggio lezione fallito — vedi log"), true));
  EXPECT_EQ(c.state._techniqueRecorder.strokes.size(), 2u);
  EXPECT_TRUE(c.state._techniqueRecording);
  ASSERT_FALSE(log.lines.isEmpty());
  EXPECT_TRUE(log.lines.back().startsWith(QStringLiteral("technique lesson save/send failed: ")));
}

}  // namespace
}  // namespace orv::ui

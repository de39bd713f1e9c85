#include "orv_canvas_ui/src/features/design/widgets/design_technique_hud.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "orv_canvas_ui/src/features/design/canvas/canvas_stack_chrome.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {
namespace {

TechniqueEval evaluation(bool samples, bool inside, bool light) {
  TechniqueEval e;
  e.hasSamples = samples;
  e.inEnvelope = inside;
  e.tooLight = light;
  e.metrics = {{"Velocità", "300 px/s", "120–700 px/s", TechStatus::inside, true},
               {"Pressione", "0.20", "0.30–0.60", TechStatus::low, true},
               {"Voltaggio", "9.5V", "7.50–9V", TechStatus::high, false},
               {"CV", "—", "—", TechStatus::na, false}};
  return e;
}

QString textOf(const QWidget& root, const char* name) {
  const auto* label = root.findChild<QLabel*>(QString::fromLatin1(name));
  return label ? label->text() : QStringLiteral("<none>");
}

TEST(DesignTechniqueHud, TheBannerPrefersReadyThenTooLightThenInsideAndDotsWaitForAStroke) {
  struct Case {
    bool samples, inside, light;
    const char* banner;
  } const cases[] = {{false, true, true, "PRONTO — fai un tratto"},
                     {true, true, true, "TROPPO LEGGERO"},
                     {true, true, false, "✓ DENTRO ENVELOPE"},
                     {true, false, false, "FUORI ENVELOPE"}};
  for (const Case& c : cases)
    EXPECT_EQ(DesignTechniqueHud::_statusBanner(evaluation(c.samples, c.inside, c.light)).first,
              QString::fromUtf8(c.banner));

  const TechniqueEval before = evaluation(false, false, false);
  const TechniqueEval after = evaluation(true, false, false);
  for (TechStatus s : {TechStatus::inside, TechStatus::low, TechStatus::high, TechStatus::na})
    EXPECT_EQ(DesignTechniqueHud::dotColour(before, s), QColor(0x88, 0x88, 0x99));
  EXPECT_EQ(DesignTechniqueHud::dotColour(after, TechStatus::inside), QColor(0x64, 0xE8, 0x9E));
  EXPECT_EQ(DesignTechniqueHud::dotColour(after, TechStatus::low), QColor(0x56, 0xC8, 0xE8));
  EXPECT_EQ(DesignTechniqueHud::dotColour(after, TechStatus::high), QColor(0xFF, 0xB3, 0x47));
  EXPECT_EQ(DesignTechniqueHud::dotColour(after, TechStatus::na), QColor(0x88, 0x88, 0x99));

  DesignTechniqueHud hud({.evaluation = after}, 800);
  EXPECT_EQ(textOf(hud, "technique-banner"), QStringLiteral("FUORI ENVELOPE"));
  const auto* row = hud.findChild<QWidget*>(QStringLiteral("technique-metric-1"));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->property("dotColour").value<QColor>(), QColor(0x56, 0xC8, 0xE8));
  EXPECT_EQ(hud.width(), DesignTechniqueHud::kWidth);
}

TEST(DesignTechniqueHud, SaveNeedsARecordedStrokeAndTheStateLineIsOptional) {
  QStringList calls;
  TextEditController note;
  DesignTechniqueHud empty({.noteController = &note, .onSendLessons = [&] { calls << "send"; }}, 800);
  auto* save = empty.findChild<QPushButton*>(QStringLiteral("technique-save"));
  ASSERT_TRUE(save);
  EXPECT_FALSE(save->isEnabled());
  EXPECT_EQ(save->text(), QStringLiteral("Nessun tratto registrato"));
  EXPECT_FALSE(empty.findChild<QLabel*>(QStringLiteral("technique-lessons-state")));
  empty.findChild<QPushButton*>(QStringLiteral("technique-send-lessons"))->click();
  EXPECT_EQ(calls, QStringList{"send"});

  DesignTechniqueHud one({.recording = true,
                          .recordedStrokes = 1,
                          .noteController = &note,
                          .onSaveLesson = [&] { calls << "save"; },
                          .lessonsState = QStringLiteral("Sull'iPad: 1 da inviare · 0 arrivate al server")},
                         800);
  save = one.findChild<QPushButton*>(QStringLiteral("technique-save"));
  ASSERT_TRUE(save->isEnabled());
  EXPECT_TRUE(save->text().endsWith(QStringLiteral("Salva lezione (1 tratti)")));
  save->click();
  EXPECT_EQ(calls.back(), QStringLiteral("save"));
  EXPECT_EQ(textOf(one, "technique-record"), QStringLiteral("■ REC · 1 tratti"));
  EXPECT_EQ(textOf(one, "technique-lessons-state"),
            QStringLiteral("Sull'iPad: 1 da inviare · 0 arrivate al server"));
}

TEST(CanvasStackChrome, TheTechniquePanelShowsWhileTheTuningLayerIsOnAndItsCloseEndsIt) {
  // The layer is there for developer tools over the engine's canvas.
  InProcessEngine engine;
  CanvasHostConfig devTools;
  devTools.chrome.devTools = true;
  AppContainer app(devTools);
  ManualTimerService timers{1'000'000};
  DesignScreenState state{DesignScreenServices{.container = &app.container, .timers = &timers}};
  giveGpuClient(state);
  QWidget host;
  host.resize(900, 700);
  CanvasStackChrome chrome(state, &host);
  EXPECT_FALSE(chrome.techniquePanel());
  CanvasStateAccessors(state)._strokeTuningHudEnabled(true);
  state._overlayRepaintTick.setValue(state._overlayRepaintTick.value() + 1);
  ASSERT_TRUE(chrome.techniquePanel());
  EXPECT_EQ(chrome.techniquePanel()->pos(), QPoint(8, 8));

  // Picking a technique rebuilds the panel on it.
  auto* chip = chrome.techniquePanel()->findChild<QLabel*>(QStringLiteral("technique-chip-1"));
  ASSERT_TRUE(chip);
  QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
  EXPECT_EQ(state._technique, TattooTechnique::grattato);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(chrome.techniquePanel());
  EXPECT_TRUE(chrome.techniquePanel()
                  ->findChild<QLabel*>(QStringLiteral("technique-chip-1"))
                  ->property("selected")
                  .toBool());

  chrome.techniquePanel()->findChild<QToolButton*>(QStringLiteral("technique-close"))->click();
  EXPECT_FALSE(CanvasStateAccessors(state)._strokeTuningHudEnabled());
  EXPECT_FALSE(chrome.techniquePanel());
}

}  // namespace
}  // namespace orv::ui

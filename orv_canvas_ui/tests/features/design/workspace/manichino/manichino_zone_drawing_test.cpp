#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_zone_drawing.h"

#include <gtest/gtest.h>

#include <QTabletEvent>
#include <QTest>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_paint.h"
#include "orv_canvas_ui/tests/features/design/workspace/manichino/tocchi_di_prova.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/tests/recording_messenger.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

constexpr std::int64_t ms = 1000;

PointerEvent at(int pointer, QPointF position, std::int64_t timeUs,
                PointerDeviceKind kind = PointerDeviceKind::touch, double radius = 8) {
  PointerEvent e;
  e.pointer = pointer;
  e.position = position;
  e.timeStampUs = timeUs;
  e.kind = kind;
  e.pressure = 1;
  e.radiusMajor = radius;
  return e;
}

// A zone's overlay with the brush, its sheets and what it reported.
struct Zone {
  ManualTimerService timers;
  ManichinoZoneSheets sheets;
  ManichinoZoneDrawing drawing;
  int changes = 0;
  int starts = 0;
  int ends = 0;
  std::vector<PassoADueDita> steps;
  std::vector<WorkspaceGestureTrigger> taps;

  // `penWindow`: a finger stroke that ends inside the pen window waits on `timers`.
  explicit Zone(DrawTool tool = DrawTool::pen, bool palmRejection = true, bool penWindow = false) {
    drawing.resize(400, 600);
    EditorSettingsState settings;
    settings.palmRejection = palmRejection;
    drawing.setInputs({.drawTool = tool,
                       .sheets = &sheets,
                       .penColor = 0xFF112233,
                       .brushWidth = 6,
                       .brushId = QStringLiteral("ago.rl3"),
                       .editorSettings = settings,
                       .timers = penWindow ? &timers : nullptr,
                       .onZoneSheetsChanged = [this] { ++changes; },
                       .onDrawStart = [this] { ++starts; },
                       .onDrawEnd = [this] { ++ends; },
                       .onPasso = [this](const PassoADueDita& s) { steps.push_back(s); },
                       .onFingerTap = [this](WorkspaceGestureTrigger t) { taps.push_back(t); }});
  }
  const std::vector<DrawStrokePtr>& strokes() { return sheets.activeLayer()->strokes; }
  void down(const PointerEvent& e) { drawing.onDrawDown(e); }
  void move(const PointerEvent& e) { drawing.onDrawMove(e); }
  void up(const PointerEvent& e) { drawing.onDrawUp(e); }
};

TEST(ManichinoZoneDrawing, ATapLeavesAOnePointStrokeAndMovesGrowItOnlyPastOnePixelOfTheSmoothedPoint) {
  Zone tap;
  tap.down(at(1, QPointF(100, 100), 0, PointerDeviceKind::mouse));
  tap.drawing.onDrawUp(at(1, QPointF(100, 100), 10 * ms, PointerDeviceKind::mouse));
  ASSERT_EQ(tap.strokes().size(), 1u);
  EXPECT_EQ(tap.strokes()[0]->points.size(), 1u);
  EXPECT_EQ(tap.strokes()[0]->color, 0xFF112233u);
  EXPECT_DOUBLE_EQ(tap.strokes()[0]->width, 6);
  EXPECT_EQ(tap.strokes()[0]->brushId.value(), QStringLiteral("ago.rl3"));
  EXPECT_EQ(tap.changes, 1);
  EXPECT_EQ(tap.starts, 1);
  EXPECT_EQ(tap.ends, 1);

  Zone drag;
  drag.down(at(1, QPointF(100, 100), 0, PointerDeviceKind::mouse));
  // 35 % of 2 px is 0.7 px: no point; the smoothed point still follows (100.7).
  drag.move(at(1, QPointF(102, 100), 5 * ms, PointerDeviceKind::mouse));
  EXPECT_EQ(drag.drawing.liveStroke()->points.size(), 1u);
  // 100.7 + 0.35 × (104 − 100.7) = 101.855: past 1 px of the last point.
  drag.move(at(1, QPointF(104, 100), 10 * ms, PointerDeviceKind::mouse));
  ASSERT_EQ(drag.drawing.liveStroke()->points.size(), 2u);
  EXPECT_NEAR(drag.drawing.liveStroke()->points.back().position().x(), 101.855, 1e-9);
  EXPECT_TRUE(drag.strokes().empty()) << "nothing lands before the up";
  drag.drawing.onDrawUp(at(1, QPointF(104, 100), 15 * ms, PointerDeviceKind::mouse));
  ASSERT_EQ(drag.strokes().size(), 1u);
  EXPECT_NE(drag.strokes()[0], nullptr);

  Zone cancelled;
  cancelled.down(at(1, QPointF(10, 10), 0, PointerDeviceKind::mouse));
  cancelled.drawing.onDrawCancel(at(1, QPointF(10, 10), 1 * ms, PointerDeviceKind::mouse));
  EXPECT_TRUE(cancelled.strokes().empty()) << "a cancelled flat stroke is dropped";
  EXPECT_EQ(cancelled.changes, 0);
}

TEST(ManichinoZoneDrawing, AFlatStrokeIsKeptInPageUnitsAndShownAtThePagesScale) {
  Zone zone;
  ManichinoZoneDrawInputs half = zone.drawing.inputs();
  half.pageScale = 0.5;
  zone.drawing.setInputs(half);
  zone.down(at(1, QPointF(100, 60), 0, PointerDeviceKind::mouse));
  zone.drawing.onDrawUp(at(1, QPointF(100, 60), 1 * ms, PointerDeviceKind::mouse));
  ASSERT_EQ(zone.strokes().size(), 1u);
  EXPECT_EQ(zone.strokes()[0]->points.front().position(), QPointF(200, 120));
  const QImage shown = zone.drawing.paintedLayers(QSize(400, 600));
  EXPECT_GT(qAlpha(shown.pixel(100, 60)), 0) << "drawn back where the pointer was";
  EXPECT_EQ(qAlpha(shown.pixel(200, 120)), 0);
}

TEST(ManichinoZoneDrawing, ATouchWiderThanTheContactRadiusIsAPalmUnlessPalmRejectionIsOff) {
  struct Case {
    double radius;
    bool palmRejection;
    bool inks;
  };
  for (const Case c : {Case{27, true, false}, Case{26, true, true}, Case{27, false, true}}) {
    Zone zone(DrawTool::pen, c.palmRejection);
    zone.down(at(1, QPointF(50, 50), 0, PointerDeviceKind::touch, c.radius));
    EXPECT_EQ(zone.drawing.liveStroke() != nullptr, c.inks) << c.radius << " " << c.palmRejection;
  }
}

TEST(ManichinoZoneDrawing, APenWithinTheWindowTakesOverAFingerStrokeAndAfterItIsIgnored) {
  for (const std::int64_t penAt : {150 * ms, 151 * ms}) {
    Zone zone;
    zone.down(at(1, QPointF(50, 50), 0));
    for (int i = 1; i <= 5; ++i) zone.move(at(1, QPointF(50 + 10 * i, 50), i * 10 * ms));
    const DrawStrokePtr finger = zone.drawing.liveStroke();
    zone.down(at(9, QPointF(200, 200), penAt, PointerDeviceKind::stylus));
    if (penAt == 150 * ms) {
      ASSERT_TRUE(zone.drawing.liveStroke());
      EXPECT_NE(zone.drawing.liveStroke(), finger) << "the finger's stroke went, the pen's began";
      EXPECT_EQ(zone.drawing.liveStroke()->points.front().position(), QPointF(200, 200));
    } else {
      EXPECT_EQ(zone.drawing.liveStroke(), finger) << "too late: the finger stroke stays, the pen waits";
    }
  }
}

TEST(ManichinoZoneDrawing, AFingerStrokeEndedInsideThePenWindowLandsOnlyOnceNoPenCanUnmaskItAsAPalm) {
  // A finger taps at 0 ms and lifts at 20 ms; then what decides its fate.
  enum class Then { pen150, pen151, touch, mouse, window };
  struct Case {
    Then then;
    bool lands;
    const char* what;
  };
  for (const Case c :
       {Case{Then::pen150, false, "a pen at 150 ms unmasks a palm"},
        Case{Then::pen151, true, "a pen at 151 ms comes too late"},
        Case{Then::touch, true, "another finger lands it first"},
        Case{Then::mouse, true, "the mouse lands it first"}, Case{Then::window, true, "the window passes"}}) {
    Zone zone(DrawTool::pen, true, true);
    zone.down(at(1, QPointF(100, 100), 0));
    zone.up(at(1, QPointF(100, 100), 20 * ms));
    EXPECT_TRUE(zone.drawing.strokeHeld()) << c.what;
    EXPECT_TRUE(zone.strokes().empty()) << c.what;
    EXPECT_EQ(zone.changes, 0) << c.what;
    ASSERT_TRUE(zone.drawing.liveStroke()) << "still shown while it waits";
    switch (c.then) {
      case Then::pen150:
      case Then::pen151:
        zone.down(at(9, QPointF(300, 300), c.then == Then::pen150 ? 150 * ms : 151 * ms,
                     PointerDeviceKind::stylus));
        ASSERT_TRUE(zone.drawing.liveStroke()) << c.what;
        EXPECT_EQ(zone.drawing.liveStroke()->points.front().position(), QPointF(300, 300)) << "the pen draws";
        break;
      case Then::touch:
        zone.down(at(2, QPointF(300, 300), 60 * ms));
        break;
      case Then::mouse:
        zone.down(at(3, QPointF(300, 300), 60 * ms, PointerDeviceKind::mouse));
        break;
      case Then::window:
        // The window ends 130 ms after the lift.
        zone.timers.advance(130 * ms);
        EXPECT_TRUE(zone.drawing.strokeHeld()) << "a pen at 150 ms could still unmask it";
        zone.timers.advance(1);
        break;
    }
    EXPECT_FALSE(zone.drawing.strokeHeld()) << c.what;
    ASSERT_EQ(zone.strokes().size(), c.lands ? 1u : 0u) << c.what;
    EXPECT_EQ(zone.changes, c.lands ? 1 : 0) << c.what;
    if (c.lands) {
      EXPECT_EQ(zone.strokes()[0]->points.front().position(), QPointF(100, 100)) << c.what;
    }
    zone.timers.advance(1000 * ms);
    EXPECT_EQ(zone.strokes().size(), c.lands ? 1u : 0u) << c.what << ": decided once";
  }
}

TEST(ManichinoZoneDrawing, OnlyAFingerStrokeThatAPenCouldStillUnmaskWaits) {
  struct Case {
    PointerDeviceKind kind;
    bool palmRejection;
    std::int64_t upAt;
    bool waits;
  };
  for (const Case c : {Case{PointerDeviceKind::touch, true, 150 * ms, true},
                       Case{PointerDeviceKind::touch, true, 151 * ms, false},
                       Case{PointerDeviceKind::touch, false, 20 * ms, false},
                       Case{PointerDeviceKind::mouse, true, 20 * ms, false},
                       Case{PointerDeviceKind::stylus, true, 20 * ms, false}}) {
    Zone zone(DrawTool::pen, c.palmRejection, true);
    zone.down(at(1, QPointF(100, 100), 0, c.kind));
    zone.up(at(1, QPointF(100, 100), c.upAt, c.kind));
    EXPECT_EQ(zone.drawing.strokeHeld(), c.waits) << int(c.kind) << " " << c.palmRejection << " " << c.upAt;
    EXPECT_EQ(zone.strokes().size(), c.waits ? 0u : 1u);
  }
  // A change to a tool that does not draw lands the held stroke on the zone it was drawn on.
  Zone zone(DrawTool::pen, true, true);
  zone.down(at(1, QPointF(100, 100), 0));
  zone.up(at(1, QPointF(100, 100), 10 * ms));
  ManichinoZoneDrawInputs pan = zone.drawing.inputs();
  pan.drawTool = DrawTool::pan;
  zone.drawing.setInputs(pan);
  EXPECT_FALSE(zone.drawing.strokeHeld());
  EXPECT_EQ(zone.strokes().size(), 1u);
}

TEST(ManichinoZoneDrawing, ASecondFingerDiscardsTheStrokeAndTurnsTheBody) {
  Zone zone;
  zone.down(at(1, QPointF(100, 100), 0));
  zone.move(at(1, QPointF(120, 100), 10 * ms));
  ASSERT_TRUE(zone.drawing.liveStroke());
  zone.down(at(2, QPointF(200, 100), 20 * ms));
  EXPECT_FALSE(zone.drawing.liveStroke());
  EXPECT_EQ(zone.ends, 1);
  zone.move(at(2, QPointF(230, 100), 30 * ms));
  zone.move(at(1, QPointF(150, 100), 40 * ms));
  EXPECT_FALSE(zone.steps.empty()) << "two fingers give steps";
  EXPECT_FALSE(zone.drawing.liveStroke());
  zone.drawing.onDrawUp(at(1, QPointF(150, 100), 50 * ms));
  EXPECT_TRUE(zone.strokes().empty()) << "nothing landed";
}

TEST(ManichinoZoneDrawing, TheBrushOverlayTakesPointersAndThePanToolLetsThemThroughWithNoFingersKept) {
  Zone zone;
  EXPECT_FALSE(zone.drawing.testAttribute(Qt::WA_TransparentForMouseEvents));
  zone.down(at(1, QPointF(10, 10), 0));
  ManichinoZoneDrawInputs pan = zone.drawing.inputs();
  pan.drawTool = DrawTool::pan;
  zone.drawing.setInputs(pan);
  EXPECT_TRUE(zone.drawing.testAttribute(Qt::WA_TransparentForMouseEvents));
  zone.down(at(2, QPointF(30, 30), 5 * ms));
  zone.move(at(2, QPointF(60, 30), 6 * ms));
  EXPECT_TRUE(zone.steps.empty()) << "the first finger was forgotten: no two-finger step";
}

// The same rules through Qt's own events: QTest touches with their contact size and
// times, and the lift that ends a gesture.
struct TouchZone : Zone {
  QPointingDevice* screen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
  explicit TouchZone(bool penWindow = false) : Zone(DrawTool::pen, true, penWindow) { drawing.show(); }
};

TEST(ManichinoZoneDrawing, QuickTapsOfTwoOrMoreFingersRunTheirBindingAndSlowOrLongOnesDoNot) {
  struct Case {
    int fingers;
    int waitMs;
    int travel;
    std::optional<WorkspaceGestureTrigger> fired;
  };
  for (const Case c : {Case{2, 0, 0, WorkspaceGestureTrigger::twoFingerTap},
                       Case{3, 0, 0, WorkspaceGestureTrigger::threeFingerTap},
                       Case{4, 0, 0, WorkspaceGestureTrigger::threeFingerTap}, Case{2, 450, 0, std::nullopt},
                       Case{2, 0, 20, std::nullopt}, Case{1, 0, 0, std::nullopt}}) {
    TouchZone zone;
    {
      auto seq = QTest::touchEvent(&zone.drawing, zone.screen);
      for (int f = 0; f < c.fingers; ++f) seq.press(f, QPoint(100 + 30 * f, 200));
    }
    if (c.waitMs > 0) QTest::qWait(c.waitMs);
    if (c.travel > 0) {
      auto seq = QTest::touchEvent(&zone.drawing, zone.screen);
      for (int f = 0; f < c.fingers; ++f) seq.move(f, QPoint(100 + 30 * f + c.travel, 200));
    }
    {
      auto seq = QTest::touchEvent(&zone.drawing, zone.screen);
      for (int f = 0; f < c.fingers; ++f) seq.release(f, QPoint(100 + 30 * f + c.travel, 200));
    }
    if (c.fired) {
      ASSERT_EQ(zone.taps.size(), 1u) << c.fingers << " fingers";
      EXPECT_EQ(zone.taps[0], *c.fired);
    } else {
      EXPECT_TRUE(zone.taps.empty()) << c.fingers << " fingers, " << c.waitMs << " ms, " << c.travel << " px";
    }
    EXPECT_EQ(zone.strokes().size(), c.fingers == 1 ? 1u : 0u) << "one finger draws a tap's point";
  }
}

TEST(ManichinoZoneDrawing, AOneFingerTouchTapWaitsOutThePenWindowBeforeItsPointLands) {
  TouchZone zone(true);
  QTest::touchEvent(&zone.drawing, zone.screen).press(0, QPoint(120, 200));
  QTest::touchEvent(&zone.drawing, zone.screen).release(0, QPoint(120, 200));
  EXPECT_TRUE(zone.drawing.strokeHeld());
  EXPECT_TRUE(zone.strokes().empty()) << "a palm touching down leaves nothing yet";
  zone.timers.advance(ManichinoZoneDrawing::kPenWindowUs + 1);
  EXPECT_FALSE(zone.drawing.strokeHeld());
  ASSERT_EQ(zone.strokes().size(), 1u);
  EXPECT_EQ(zone.strokes()[0]->points.size(), 1u);
  EXPECT_EQ(zone.changes, 1);
}

// Keeps the time stamp of the first touch a widget receives.
struct FirstTouchTime : QObject {
  std::optional<quint64> ms;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::TouchBegin && !ms) ms = static_cast<QInputEvent*>(event)->timestamp();
    return false;
  }
};

TEST(ManichinoZoneDrawing, APenFromTheTabletSoonAfterAFingerTapDropsTheTapAsAPalmAndDraws) {
  TouchZone zone(true);
  FirstTouchTime first;
  zone.drawing.installEventFilter(&first);
  QTest::touchEvent(&zone.drawing, zone.screen).press(0, QPoint(120, 200));
  QTest::touchEvent(&zone.drawing, zone.screen).release(0, QPoint(120, 200));
  ASSERT_TRUE(zone.drawing.strokeHeld());
  ASSERT_TRUE(first.ms);
  QPointingDevice stylus(QStringLiteral("zone pen"), 4201, QInputDevice::DeviceType::Stylus,
                         QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position, 1, 2);
  const QPointF at(300, 300);
  QTabletEvent press(QEvent::TabletPress, &stylus, at, zone.drawing.mapToGlobal(at), 0.6, 0, 0, 0, 0, 0, {},
                     Qt::LeftButton, Qt::LeftButton);
  press.setTimestamp(*first.ms + 100);
  QCoreApplication::sendEvent(&zone.drawing, &press);
  EXPECT_FALSE(zone.drawing.strokeHeld());
  EXPECT_TRUE(zone.strokes().empty()) << "the tap was a palm";
  QTabletEvent release(QEvent::TabletRelease, &stylus, at, zone.drawing.mapToGlobal(at), 0, 0, 0, 0, 0, 0, {},
                       Qt::LeftButton, Qt::NoButton);
  release.setTimestamp(*first.ms + 120);
  QCoreApplication::sendEvent(&zone.drawing, &release);
  ASSERT_EQ(zone.strokes().size(), 1u) << "the pen's dot";
  EXPECT_EQ(zone.strokes()[0]->points.front().position(), at);
  zone.timers.advance(1000 * ms);
  EXPECT_EQ(zone.strokes().size(), 1u);
}

// A zone whose skin painter runs on a recording engine host with the two-island mapper;
// `apre` false: no engine canvas ever opens.
struct SkinZone : Zone {
  std::shared_ptr<metal::testing::RecordingMessenger> host =
      std::make_shared<metal::testing::RecordingMessenger>();
  StencilUsdzController nativa;
  ManualFrameScheduler frames;
  bool apre = true;
  std::unique_ptr<ManichinoUvPaintController> uv =
      std::make_unique<ManichinoUvPaintController>(nativa, frames, [this]() {
        std::optional<ManichinoUvPaintController::TelaSulMotore> tela;
        if (!apre) return tela;
        auto controller = std::make_shared<metal::MetalCanvasController>(host);
        controller->initialize(ManichinoUvPaintController::kLato, ManichinoUvPaintController::kLato);
        tela = ManichinoUvPaintController::TelaSulMotore{controller, nullptr};
        return tela;
      });

  explicit SkinZone(bool opens = true, bool ready = true, bool penWindow = false)
      : Zone(DrawTool::pen, true, penWindow) {
    apre = opens;
    uv->usaMotore = true;
    uv->tocchi = std::make_shared<TocchiDueIsole>();
    if (ready) orv::testing::waitTask(uv->ensureSession());
    ManichinoZoneDrawInputs in = drawing.inputs();
    in.uvPaint = uv.get();
    drawing.setInputs(in);
  }
  void settle() {
    for (int i = 0; i < 5; ++i) {
      frames.flushMicrotasks();
      QCoreApplication::processEvents();
    }
  }
};

TEST(ManichinoZoneDrawing, AStrokeOnAPaintableBodyGoesIntoTheSkinAndATapLeavesNothing) {
  SkinZone zone;
  ASSERT_TRUE(zone.uv->pronto());
  zone.down(at(1, QPointF(50, 50), 0, PointerDeviceKind::mouse));
  EXPECT_TRUE(zone.drawing.bodyStrokeLive());
  EXPECT_FALSE(zone.drawing.reserve()) << "a ready painter keeps no flat copy";
  for (int i = 1; i <= 8; ++i) zone.move(at(1, QPointF(50 + 4 * i, 50), i * ms, PointerDeviceKind::mouse));
  zone.drawing.onDrawUp(at(1, QPointF(82, 50), 9 * ms, PointerDeviceKind::mouse));
  zone.settle();
  EXPECT_EQ(zone.uv->tratti().size(), 1u);
  EXPECT_TRUE(zone.strokes().empty()) << "nothing flat on the layer";
  EXPECT_EQ(zone.changes, 1);

  zone.down(at(1, QPointF(60, 60), 20 * ms, PointerDeviceKind::mouse));
  zone.move(at(1, QPointF(61, 60), 21 * ms, PointerDeviceKind::mouse));
  zone.drawing.onDrawUp(at(1, QPointF(61, 61), 22 * ms, PointerDeviceKind::mouse));
  zone.settle();
  EXPECT_EQ(zone.uv->tratti().size(), 1u) << "a tap on the body is discarded";
  EXPECT_EQ(zone.changes, 1);
  EXPECT_TRUE(zone.strokes().empty());
}

TEST(ManichinoZoneDrawing, ABodyStrokeWhosePainterNeverOpensEndsFlatOnTheLayerWithItsUpPoint) {
  SkinZone zone(false, false);
  ASSERT_FALSE(zone.uv->pronto());
  zone.down(at(1, QPointF(50, 50), 0, PointerDeviceKind::mouse));
  ASSERT_TRUE(zone.drawing.reserve());
  for (int i = 1; i <= 8; ++i) zone.move(at(1, QPointF(50 + 4 * i, 50), i * ms, PointerDeviceKind::mouse));
  zone.drawing.onDrawUp(at(1, QPointF(90, 50), 9 * ms, PointerDeviceKind::mouse));
  zone.settle();
  EXPECT_TRUE(zone.uv->tratti().empty());
  ASSERT_EQ(zone.strokes().size(), 1u);
  EXPECT_GT(zone.strokes()[0]->points.size(), 2u);
  EXPECT_EQ(zone.strokes()[0]->points.back().position(), QPointF(90, 50)) << "with the up position";
  EXPECT_EQ(zone.changes, 1);
}

TEST(ManichinoZoneDrawing, AQuickFingerStrokeOnTheSkinIsEndedOrDroppedOnlyOnceThePenWindowDecides) {
  for (const bool pen : {true, false}) {
    SkinZone zone(true, true, true);
    zone.down(at(1, QPointF(40, 50), 0));
    for (int i = 1; i <= 5; ++i) zone.move(at(1, QPointF(40 + 6 * i, 50), i * 4 * ms));
    zone.up(at(1, QPointF(70, 50), 30 * ms));
    zone.settle();
    EXPECT_TRUE(zone.drawing.strokeHeld());
    EXPECT_TRUE(zone.uv->tratti().empty()) << "not recorded while a pen may still come";
    EXPECT_EQ(zone.changes, 0);
    if (pen) {
      zone.down(at(9, QPointF(20, 60), 100 * ms, PointerDeviceKind::stylus));
      zone.move(at(9, QPointF(40, 60), 110 * ms, PointerDeviceKind::stylus));
      zone.up(at(9, QPointF(60, 60), 120 * ms, PointerDeviceKind::stylus));
    } else {
      zone.timers.advance(121 * ms);
    }
    zone.settle();
    EXPECT_FALSE(zone.drawing.strokeHeld());
    ASSERT_EQ(zone.uv->tratti().size(), 1u) << (pen ? "only the pen's stroke" : "the finger's stroke");
    EXPECT_EQ(zone.changes, 1);
    EXPECT_FALSE(zone.uv->trattoAperto());
  }
}

TEST(ManichinoZoneDrawing, ATwoFingerTapOnTheSkinDropsTheFirstFingersStrokeAndThenActs) {
  for (const bool ready : {true, false}) {
    // Not ready: the first finger's stroke waits for the skin painter to open, and its
    // discard after it.
    SkinZone zone(true, ready);
    zone.drawing.show();
    // What the engine host had been told when the tap acted.
    std::vector<std::size_t> callsAtTap;
    ManichinoZoneDrawInputs in = zone.drawing.inputs();
    in.onFingerTap = [&](WorkspaceGestureTrigger) { callsAtTap.push_back(zone.host->calls.size()); };
    zone.drawing.setInputs(in);
    QPointingDevice* screen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    QTest::touchEvent(&zone.drawing, screen).press(0, QPoint(40, 50));
    QTest::touchEvent(&zone.drawing, screen).move(0, QPoint(44, 50));
    if (ready) {
      zone.settle();
      ASSERT_TRUE(zone.uv->trattoAperto()) << "the first finger paints the skin";
    }
    QTest::touchEvent(&zone.drawing, screen).stationary(0).press(1, QPoint(80, 50));
    QTest::touchEvent(&zone.drawing, screen).release(0, QPoint(44, 50)).release(1, QPoint(80, 50));
    zone.settle();
    ASSERT_EQ(callsAtTap.size(), 1u) << ready;
    EXPECT_EQ(callsAtTap[0], zone.host->calls.size())
        << ready << ": the undo acted before the discarded stroke was gone from the skin";
    EXPECT_TRUE(zone.uv->tratti().empty());
    EXPECT_FALSE(zone.uv->trattoAperto());
  }
}

}  // namespace
}  // namespace orv::ui

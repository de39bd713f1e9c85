#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>

#include "orv_canvas_ui/src/features/design/brushes/pennelli_di_fabbrica.h"
#include "orv_canvas_ui/src/features/design/gpu/pressione_della_penna.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_eyedropper.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_brush_popup.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_color_puck.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_sidebar_sliders.h"
#include "orv_canvas_ui/tests/features/design/brush_registry_restore.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "orv_design_core/src/brushes/tattoo_machine_settings.h"
#include "orv_design_core/src/brushes/tattoo_needle_preset.h"
#include "orv_design_core/src/model/machine_stroke_analysis.h"
#include "orv_design_core/src/painter_rules/barra_del_polso.h"
#include "orv_design_core/src/painter_rules/tattoo_machine_sampler.h"
#include "orv_metal_canvas/src/binary_messenger_json.h"
#include "orv_metal_canvas/src/metal_canvas_stroke_batcher.h"
#include "orv_metal_canvas/tests/recording_messenger.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

PointerEvent penAt(QPointF p, std::int64_t us, double pressure = 0.6) {
  PointerEvent e;
  e.pointer = 3;
  e.kind = PointerDeviceKind::stylus;
  e.position = p;
  e.pressure = pressure;
  e.timeStampUs = us;
  return e;
}

// An editor on a recording engine host, frames and timers by hand.
struct LiveEditor : testing::StrokeEditor {
  ManualFrameScheduler frames;
  std::shared_ptr<metal::testing::RecordingMessenger> host =
      std::make_shared<metal::testing::RecordingMessenger>();

  LiveEditor() {
    metal::MetalCanvasController::usaNativoInterno(host);
    state._metalGeometry = std::make_shared<const metal::MetalCanvasGeometry>(40, 30, 1);
    state._metalCanvas = std::make_shared<metal::MetalCanvasController>();
    state._metalBatcher = std::make_shared<metal::MetalCanvasStrokeBatcher>(state._metalCanvas, frames);
    state._metalCanvas->initialize(80, 60);
    a._tool(DrawTool::pen);
  }
  ~LiveEditor() { metal::MetalCanvasController::usaNativoInterno(nullptr); }
  int count(const std::string& method) const {
    const std::vector<std::string> all = host->methods();
    return static_cast<int>(std::count(all.begin(), all.end(), method));
  }
  std::ptrdiff_t first(const std::string& method) const {
    const std::vector<std::string> all = host->methods();
    return std::find(all.begin(), all.end(), method) - all.begin();
  }
  void frame() {
    frames.pumpFrame();
    QCoreApplication::processEvents();
  }
  // Pen down at (5, 5) with a brush, as the pointer pipeline opens a stroke.
  void penDown(DesignScreenMetalPointer& m, const QString& brushId) {
    a._brushId(brushId);
    state._drawingPointerId = 3;
    m._metalBeginDocumentStroke(penAt({5, 5}, 1'000'000));
    m._metalEnqueuePointer(penAt({5, 5}, 1'000'000), {.depositScene = QPointF(5, 5), .beginStroke = true});
  }
};

TEST(DesignScreenMetalPointer, AWidthChangeSendsOnlyTheRadiusUnlessTheBrushDependsOnIt) {
  LiveEditor e;
  DesignScreenMetalPointer metal(e.state);
  const auto callsOf = [&e](const std::function<void()>& send) {
    e.host->calls.clear();
    send();
    return e.host->methods();
  };
  metal._syncMetalBrushConfig();
  e.a._penWidth(6);
  EXPECT_EQ(callsOf([&] { metal._pushMetalLiveRadius(); }), (std::vector<std::string>{"setBrushConfig"}));
  // The radius the whole brush gives that width: the engine's radius of a width depends on
  // the brush (half of it for a pen, a needle's footprint for a needle tip).
  const double radius = e.host->calls.back().arguments.at("baseRadius").get<double>();
  callsOf([&] { metal._syncMetalBrushConfig(); });
  EXPECT_DOUBLE_EQ(radius, e.host->calls.back().arguments.at("baseRadius").get<double>());

  e.state._penUsesMachineSamplerFlag = true;
  e.a._brushId(QStringLiteral("pen.tip.rl3"));
  const std::vector<std::string> wholeBrush = callsOf([&] { metal._syncMetalBrushConfig(); });
  EXPECT_GT(wholeBrush.size(), 0u);
  EXPECT_EQ(callsOf([&] { metal._pushMetalLiveRadius(); }), wholeBrush) << "sampler ink";

  e.a._tool(DrawTool::eraser);
  const std::vector<std::string> eraser = callsOf([&] { metal._syncMetalEraserConfig(); });
  EXPECT_EQ(callsOf([&] { metal._pushMetalLiveRadius(); }), eraser);
}

TEST(DesignScreenMetalPointer, SamplesFollowTheBeginOncePerFrameAndTheEndFollowsAFailedFlush) {
  LiveEditor e;
  ASSERT_TRUE(e.a._metalCanvasPenActive());
  DesignScreenMetalPointer m(e.state);
  // A pencil: one sample per pointer event.
  e.penDown(m, QStringLiteral("stamp.pencil6b"));
  for (int i = 1; i <= 3; ++i) {
    m._metalEnqueuePointer(penAt({5.0 + i, 5}, 1'000'000 + 8'000 * i), {.depositScene = QPointF(5.0 + i, 5)});
    m._metalEnqueuePointer(penAt({5.5 + i, 5}, 1'004'000 + 8'000 * i), {.depositScene = QPointF(5.5 + i, 5)});
    e.frame();
    EXPECT_EQ(e.count("appendPointerSamples"), i);
  }
  EXPECT_LT(e.first("beginStroke"), e.first("appendPointerSamples"));
  EXPECT_EQ(e.host->last("beginStroke").arguments.size(), 1u);  // the handle alone
  EXPECT_EQ(e.state._metalLiveSamples.size(), 7u);

  e.host->scripts["appendPointerSamples"] = [](const Json&) {
    return metal::ChannelReply::error("refused", "no samples now");
  };
  m._metalEnqueuePointer(penAt({9, 5}, 1'040'000), {.depositScene = QPointF(9, 5)});
  [[maybe_unused]] QCoro::Task<> closing =
      DesignScreenMetalPointer::_metalCloseLiveGpuStroke(e.state, false, {});
  e.frame();
  EXPECT_EQ(e.count("endStroke"), 1);
  EXPECT_FALSE(e.state._metalPendingStrokeEnd.has_value());
}

// A needle lays one print per point of the stroke, as the CPU painter draws it, each turned
// with the hand's bar there: the samples are the stroke's points, however many each pointer
// move adds, each with the opacity the CPU reads from the point (its pressure) in its tilt.
TEST(DesignScreenMetalPointer, ANeedleStrokeSendsEveryPointOfTheStrokeWithTheHandsBar) {
  LiveEditor e;
  DesignScreenMetalPointer m(e.state);
  e.penDown(m, QStringLiteral("pen.tip.mg9"));
  for (int i = 1; i <= 8; ++i) {
    const PointerEvent move = penAt({5.0 + 3 * i, 5.0 + 2 * i}, 1'000'000 + 8'000 * i);
    const std::optional<QPointF> deposit = m._metalMirrorDocumentOnMove(move);
    m._metalEnqueuePointer(move, {.depositScene = deposit});
  }
  const DrawStroke& live = *e.state._liveStroke;
  ASSERT_GT(live.points.size(), 9u) << "the moves leave gaps the pen fills with points";
  const std::vector<metal::MetalPointerSample>& samples = e.state._metalLiveSamples;
  ASSERT_EQ(samples.size(), live.points.size());
  const std::vector<double> barra = *angoliBarraDelTratto(live.points);
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const metal::MetalPointerSample at = e.state._metalGeometry->sampleFromLogical(
        live.points[i].position(), penAt({}, 0), 0, live.points[i].pressure(), 0);
    EXPECT_NEAR(samples[i].x, at.x, 1e-6) << i;
    EXPECT_NEAR(samples[i].y, at.y, 1e-6) << i;
    EXPECT_NEAR(samples[i].azimuth, barra[i], 1e-9) << i;
    EXPECT_NEAR(samples[i].tilt, std::clamp(live.points[i].pressure(), 0.05, 1.0), 1e-6) << i;
  }
}

// A pen lays its pieces through the stroke's points and measures its speed along them as the
// CPU painter does: it sends the points, at the pressure the engine's pen is as wide as the
// CPU's, with or without speed opacity; with it, its brush goes with the speed opacity and the
// native pixels of a sheet unit.
TEST(DesignScreenMetalPointer, APenSendsEveryPointOfTheStroke) {
  for (const bool speedOpacity : {true, false}) {
    LiveEditor e;
    DesignScreenMetalPointer m(e.state);
    e.state._penSpeedOpacity = speedOpacity;
    e.a._brushId(QStringLiteral("vector.classic"));
    m._syncMetalBrushConfig();
    const Json& brush = e.host->last("setBrushConfig").arguments;
    EXPECT_EQ(brush.at("penSpeedOpacity"), speedOpacity);
    if (speedOpacity) {
      EXPECT_DOUBLE_EQ(brush.at("speedUnit").get<double>(), e.state._metalGeometry->nativeScale());
    }
    e.penDown(m, QStringLiteral("vector.classic"));
    for (int i = 1; i <= 8; ++i) {
      const PointerEvent move = penAt({5.0 + 3 * i, 5.0 + 2 * i}, 1'000'000 + 8'000 * i);
      const std::optional<QPointF> deposit = m._metalMirrorDocumentOnMove(move);
      m._metalEnqueuePointer(move, {.depositScene = deposit});
    }
    const DrawStroke& live = *e.state._liveStroke;
    ASSERT_EQ(bool(live.penSpeedOpacity), speedOpacity);
    ASSERT_GT(live.points.size(), 9u) << "the moves leave gaps the pen fills with points";
    const std::vector<metal::MetalPointerSample>& samples = e.state._metalLiveSamples;
    ASSERT_EQ(samples.size(), live.points.size()) << speedOpacity;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const StrokePoint& p = live.points[i];
      const metal::MetalPointerSample at = e.state._metalGeometry->sampleFromLogical(
          p.position(), penAt({}, 0), p.azimuth(),
          pressioneDellaPenna(live.pressureWidth, p.pressure(), p.tilt()), p.tilt());
      EXPECT_NEAR(samples[i].x, at.x, 1e-6) << i;
      EXPECT_NEAR(samples[i].y, at.y, 1e-6) << i;
      EXPECT_NEAR(samples[i].pressure, at.pressure, 1e-9) << i;
    }
  }
}

// The pen opacity reaches the engine's brush as soon as a slider moves, and the document
// stroke the engine's stroke is recorded as, for every pen-ink brush; the eraser's brush
// keeps its own strength.
TEST(DesignScreenMetalPointer, ThePenOpacityReachesTheEnginesBrushAndItsDocumentStroke) {
  for (const char* brush : {"vector.classic", "stamp.inker", "stamp.pencil6b", "stamp.pennarello"}) {
    LiveEditor e;
    DesignScreenMetalPointer m(e.state);
    e.a._brushId(QString::fromLatin1(brush));
    e.a._penColor(0xFF12121A);
    m._syncMetalBrushConfig();
    EXPECT_EQ(e.host->last("setBrushConfig").arguments.at("a"), 255) << brush;
    e.host->calls.clear();
    DesignScreenSidebarSliders(e.state).setPenOpacity(0.4);
    EXPECT_EQ(e.count("setBrushConfig"), 1) << brush;
    EXPECT_EQ(e.host->last("setBrushConfig").arguments.at("a"), 102) << brush;
    EXPECT_EQ(e.host->last("setBrushConfig").arguments.at("r"), 0x12) << brush;
    e.penDown(m, QString::fromLatin1(brush));
    ASSERT_TRUE(e.state._liveStroke) << brush;
    EXPECT_EQ(e.state._liveStroke->color, 0x6612121Au) << brush;
  }
  LiveEditor e;
  e.a._tool(DrawTool::eraser);
  e.host->calls.clear();
  DesignScreenSidebarSliders(e.state).setPenOpacity(0.4);
  EXPECT_EQ(e.count("setBrushConfig"), 0) << "the eraser's brush is not the pen's";
}

// Every control of the tool sidebar and the brush card that changes a pen stroke sends the
// engine's brush again as it moves, with the value changed: the next stroke on the engine is
// drawn as the CPU road would draw it from the tool state.
TEST(DesignScreenMetalPointer, EveryPenControlReachesTheEnginesBrushAsItMoves) {
  BrushRegistryRestore restore;
  QCoro::waitFor(DesignBrushFactory::ensureDefaultsLoaded());
  PennelliDiFabbrica::ricorda();
  struct Case {
    const char* control;
    const char* brush;
    const char* key;
    std::function<void(DesignScreenState&)> move;
  } cases[] = {
      {"size", "vector.classic", "baseRadius",
       [](DesignScreenState& s) { DesignScreenSidebarSliders(s)._setBrushSidebarValue(0.8); }},
      {"needle size", "pen.tip.rl7", "baseRadius",
       [](DesignScreenState& s) { DesignScreenSidebarSliders(s)._setPenNeedleSidebarValue(0.9); }},
      {"colour", "vector.classic", "b",
       [](DesignScreenState& s) { DesignScreenColorPuck(s)._setInkColor(0xFF2060C0); }},
      {"opacity", "stamp.inker", "a",
       [](DesignScreenState& s) { DesignScreenSidebarSliders(s).setPenOpacity(0.5); }},
      {"flow", "stamp.pencil6b", "flow",
       [](DesignScreenState& s) {
         StampBrush pencil = *BrushRegistry::instance().byId(QStringLiteral("stamp.pencil6b"));
         pencil.flow /= 2;
         DesignScreenBrushPopup(s)._onBrushSettingChanged(pencil);
       }},
  };
  for (const Case& c : cases) {
    LiveEditor e;
    DesignScreenMetalPointer m(e.state);
    e.a._brushId(QString::fromLatin1(c.brush));
    m._syncMetalBrushConfig();
    const Json before = e.host->last("setBrushConfig").arguments.at(c.key);
    e.host->calls.clear();
    c.move(e.state);
    ASSERT_GE(e.count("setBrushConfig"), 1) << c.control;
    EXPECT_NE(e.host->last("setBrushConfig").arguments.at(c.key), before) << c.control;
  }
}

// A colour picked from the canvas is the engine's too at once: else the next stroke would be
// drawn live in the colour before and recorded, and replayed, in the picked one.
TEST(DesignScreenMetalPointer, AColourPickedWithTheEyedropperReachesTheEnginesBrush) {
  LiveEditor e;
  auto image = std::make_shared<ImageElement>();
  image->size = QSizeF(10, 10);
  image->image = QImage(10, 10, QImage::Format_ARGB32_Premultiplied);
  image->image->fill(qRgba(10, 20, 30, 255));
  auto layer = std::make_shared<DesignLayer>();
  layer->images.push_back(image);
  e.a._docLayers(std::make_shared<std::vector<DesignLayerPtr>>(std::vector<DesignLayerPtr>{layer}));
  e.a._brushId(QStringLiteral("vector.classic"));
  e.host->calls.clear();
  orv::testing::waitTask(DesignScreenEyedropper(e.state)._applyEyedropperAtScene(QPointF(2, 2)));
  ASSERT_EQ(e.a._toolState().penColor, qRgba(10, 20, 30, 255));
  ASSERT_EQ(e.count("setBrushConfig"), 1);
  const Json& brush = e.host->last("setBrushConfig").arguments;
  EXPECT_EQ(brush.at("r"), 10);
  EXPECT_EQ(brush.at("g"), 20);
  EXPECT_EQ(brush.at("b"), 30);
}

TEST(DesignScreenMetalPointer, WholeNeedleBundlesGiveOneSampleEach) {
  const metal::MetalCanvasGeometry geometry(40, 30, 1);
  std::vector<MachineDot> dots;
  for (int i = 0; i < 7; ++i) dots.push_back(MachineDot{QPointF(i, 0), 2, 0.1 * (i + 1), false, 1, 0, 0.5});
  BarraDeiMazzi barra;
  const std::vector<metal::MetalPointerSample> samples =
      campioniDeiMazzi(geometry, dots, 3, 0.005, 2'000'000, barra);
  ASSERT_EQ(samples.size(), 2u);
  EXPECT_NEAR(samples[0].tilt, 0.2, 1e-9);
  EXPECT_NEAR(samples[1].tilt, 0.5, 1e-9);
  // A light touch stays light: the needle's own floor, not the geometry's firm weight.
  EXPECT_NEAR(samples[0].pressure, 0.05, 1e-9);
  BarraDeiMazzi altra;
  EXPECT_NEAR(campioniDeiMazzi(geometry, dots, 3, 0.12, 0, altra)[0].pressure, 0.12, 1e-9);
  EXPECT_NEAR(samples[0].timestampSec, 2.0, 1e-9);
  BarraDeiMazzi vuota;
  EXPECT_TRUE(campioniDeiMazzi(geometry, {dots[0], dots[1]}, 3, 0.5, 0, vuota).empty());
  EXPECT_TRUE(campioniDeiMazzi(geometry, dots, 0, 0.5, 0, vuota).empty());
}

// The bundles of a needle stroke, sampled move by move as the pen goes, turn with the hand's
// bar as the replay of the stroke's points turns them: from the second bundle on, each
// sample's azimuth is the bar at that point of the stroke the same bundles make; the first
// has its hit's angle, the bar having no segment yet.
TEST(DesignScreenMetalPointer, NeedleBundlesTurnWithTheBarOfTheStrokesPoints) {
  const metal::MetalCanvasGeometry geometry(140, 80, 1);
  BarraDeiMazzi barra;
  std::vector<metal::MetalPointerSample> samples;
  std::vector<StrokePoint> punti;
  TattooMachineSettings settings;
  settings.needle = TattooNeedlePreset::rm9;
  // A zig-zag: down to the right, then up to the right, a few bundles a move.
  const std::size_t n = trackConfigs(settings.needle).size();
  ASSERT_GT(n, 1u);
  for (int mossa = 0; mossa < 60; ++mossa) {
    std::vector<MachineDot> dots;
    for (int k = 0; k < 3; ++k) {
      const int i = 3 * mossa + k;
      const double x = 5 + 0.6 * i, y = 10 + 0.6 * (i % 100 < 50 ? i % 100 : 100 - i % 100);
      for (std::size_t j = 0; j < n; ++j)
        dots.push_back(
            MachineDot{QPointF(x + 0.1 * double(j), y - 0.1 * double(j)), 1, 0.6, false, 1, 0, 2.5});
    }
    for (const metal::MetalPointerSample& s : campioniDeiMazzi(geometry, dots, n, 0.7, 0, barra))
      samples.push_back(s);
    DrawStroke stroke;
    TattooMachineSampler::appendBundlesFromScratch(dots, settings, stroke, 0.7, 0, 0);
    punti.insert(punti.end(), stroke.points.begin(), stroke.points.end());
  }
  ASSERT_EQ(samples.size(), punti.size());
  const std::vector<double> attese = *angoliBarraDelTratto(punti);
  EXPECT_NEAR(samples[0].azimuth, 2.5, 1e-9);
  int girati = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    EXPECT_NEAR(samples[i].azimuth, attese[i], 1e-9) << i;
    girati += std::abs(attese[i] - attese[1]) > 0.5 ? 1 : 0;
  }
  EXPECT_GT(girati, 0) << "the bar turns at the zig-zag's corners";
}

TEST(DesignScreenMetalPointer, SegmentsAndTheLastStrokeAreOneStepThatOneUndoRemoves) {
  LiveEditor e;
  DesignScreenMetalPointer m(e.state);
  auto live = std::make_shared<DrawStroke>();
  for (int i = 0; i < 4200; ++i) live->points.emplace_back(QPointF(i % 40, (i / 40) % 30), 0.5);
  e.state._liveStroke = live;
  e.state._metalLiveSamples = {metal::MetalPointerSample{1, 1}, metal::MetalPointerSample{2, 2}};
  m._metalCommitDocumentStrokeSegment(1'000'000);
  ASSERT_EQ(e.layer()->strokes.size(), 1u);
  ASSERT_TRUE(e.state._liveStroke);
  EXPECT_EQ(e.state._liveStroke->points.size(), 1u);  // goes on from the segment's last point
  EXPECT_TRUE(e.layer()->strokes[0]->vivo);
  ASSERT_EQ(e.state._metalLiveSamples.size(), 1u);
  EXPECT_EQ(e.state._metalLiveSamples[0].x, 2);
  EXPECT_FALSE(e.state._history.canUndo());

  e.state._liveStroke->points.emplace_back(QPointF(3, 3), 0.5);
  m._metalCommitDocumentStroke();
  ASSERT_EQ(e.layer()->strokes.size(), 2u);
  const std::vector<CanvasHistEntry> steps = e.state._history.undoEntriesForAudit();
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].command->t(), "stroke.add");
  EXPECT_EQ(steps[0].command->p().at("strokes").size(), 2u);
  DesignScreenLayersMgmt(e.state)._undoLast();
  EXPECT_TRUE(e.layer()->strokes.empty());
}

TEST(DesignScreenMetalPointer, EachMachineStrokeIsRecordedWithItsOwnBlowout) {
  LiveEditor e;
  e.state._machineSimulationOn = true;
  e.a._tool(DrawTool::machine);
  ASSERT_TRUE(e.a._useMachineInk());
  e.state._analysisSessionRecording = true;
  const std::vector<std::vector<bool>> strokes = {{true, false, false, false}, {false, false}, {true, true}};
  for (const std::vector<bool>& blown : strokes) {
    auto live = std::make_shared<DrawStroke>();
    live->points.emplace_back(QPointF(2, 2), 0.5);
    live->points.emplace_back(QPointF(9, 4), 0.5);
    e.state._liveStroke = live;
    e.state._liveMachineDots.clear();
    for (const bool b : blown) e.state._liveMachineDots.push_back(MachineDot{.b = b});
    DesignScreenMetalPointer(e.state)._metalCommitDocumentStroke();
  }
  ASSERT_EQ(e.state._sessionRecords.size(), strokes.size());
  for (std::size_t i = 0; i < strokes.size(); ++i)
    EXPECT_EQ(e.state._sessionRecords[i].blowoutRatio, blowoutRatioFromDots(strokes[i])) << i;
}

// On the engine's path the coach closes every committed stroke: a pen stroke without an
// analysis, a machine stroke graded from its own.
TEST(DesignScreenMetalPointer, TheCoachClosesEveryCommittedStrokeAndGradesANeedleOne) {
  for (const bool machine : {false, true}) {
    SCOPED_TRACE(machine);
    LiveEditor e;
    e.state._machineSimulationOn = machine;
    if (machine) e.a._tool(DrawTool::machine);
    e.a._strokeTuningHudEnabled(true);
    TechniqueRecorder& r = e.state._techniqueRecorder;
    r.recording = true;
    for (int i = 0; i < 3; ++i) r.sample(e.timers.nowMicros() + i * 10'000, i, 0, 0.5, 0.1, 300, 0.2);
    auto live = std::make_shared<DrawStroke>();
    for (int i = 0; i < 12; ++i) live->points.emplace_back(QPointF(2 + i, 2 + (i % 2)), 0.5);
    e.state._liveStroke = live;
    DesignScreenMetalPointer(e.state)._metalCommitDocumentStroke();
    EXPECT_EQ(r.pressureCount, 0);
    EXPECT_TRUE(e.state._techniqueLastEval);
    ASSERT_EQ(r.strokes.size(), 1u);
    EXPECT_EQ(r.strokes[0].contains("grade"), machine);
    if (machine) {
      EXPECT_EQ(r.strokes[0]["overallScore"], analyzeStroke(*live).overallScore);
    }
  }
}

}  // namespace
}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPolygonF>
#include <QTest>
#include <QWidget>
#include <fstream>

#include "orv_canvas_ui/src/features/design/gpu/metal_gpu_backend.h"
#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_canvas_ui/src/features/design/history/canvas_history_store.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_brush_popup.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_sessions/pointer_down_session.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_sessions/pointer_move_session.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_sessions/pointer_up_session.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_secchiello_intelligente.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_simmetria_dal_vivo.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"
#include "orv_canvas_ui/tests/features/design/brush_registry_restore.h"
#include "orv_canvas_ui/tests/features/design/screen/engine_on_sheet_test_support.h"
#include "orv_design_core/src/brushes/tattoo_needle_preset.h"
#include "orv_design_core/src/canvas/geometry/secchiello_tratto.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_metal_canvas/src/binary_messenger_json.h"
#include "orv_metal_canvas/src/metal_canvas_stroke_batcher.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

// The real host with a record of the calls in front; it can make a flush fail.
class RecordingHost : public NativoMotoreUnico {
 public:
  metal::ChannelReply send(const std::string& channel, const metal::MethodCall& call) override {
    methods.push_back(call.method);
    if (call.method == "appendPointerSamples" && failSamples)
      return metal::ChannelReply::error("boom", "samples refused");
    return NativoMotoreUnico::send(channel, call);
  }
  int count(const std::string& method) const {
    return static_cast<int>(std::count(methods.begin(), methods.end(), method));
  }
  std::ptrdiff_t first(const std::string& method) const {
    return std::find(methods.begin(), methods.end(), method) - methods.begin();
  }
  std::vector<std::string> methods;
  bool failSamples = false;
};

PointerEvent penAt(QPointF p, std::int64_t us, double pressure = 0.6) {
  PointerEvent e;
  e.pointer = 7;
  e.kind = PointerDeviceKind::stylus;
  e.position = p;
  e.pressure = pressure;
  e.timeStampUs = us;
  return e;
}

// One editor screen in document mode on the real engine, frames and timers driven by hand.
class GpuStrokeRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
    testing::mountEngineOnSheet(state, frames, host);
    state._activeCanvasSize = QSizeF(40, 30);
    state._typedHistoryOn = true;
    // The view on the mother sheet, as the canvas area starts: viewport and sheet points agree.
    ViewMatrix view = identityViewMatrix();
    view[12] = view[13] = -3200;
    state._viewport().transformController().setValue(view);
    state._bundleFolder = bundle.path();
    CanvasStateAccessors(state)._tool(DrawTool::pen);
    // A plain pen: needle tips go through the machine sampler once the brush registry is in.
    CanvasStateAccessors(state)._brushId(QStringLiteral("vector.classic"));
    ASSERT_TRUE(DesignScreenMetalDocSync(state)._metalDocumentMode());
    ASSERT_TRUE(CanvasStateAccessors(state)._metalCanvasPenActive());
    DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
    frame();
  }
  void TearDown() override { testing::unmountEngine(state); }
  void frame() {
    frames.pumpFrame();
    frames.pumpFrame();
    QCoreApplication::processEvents();
  }
  void down(QPointF p, std::int64_t us) {
    DesignScreenMetalPointer m(state);
    state._drawingPointerId = 7;
    state._activePointerIds = {7};
    m._metalBeginDocumentStroke(penAt(p, us));
    m._metalEnqueuePointer(penAt(p, us), {.depositScene = p, .beginStroke = true});
  }
  void move(QPointF p, std::int64_t us) {
    DesignScreenMetalPointer m(state);
    const std::optional<QPointF> at = m._metalMirrorDocumentOnMove(penAt(p, us));
    m._metalEnqueuePointer(penAt(p, us), {.depositScene = at.value_or(p)});
  }
  // A needle tip through the machine sampler, drawn through the pointer sessions as the
  // canvas area delivers the events.
  void drawNeedleStroke() {
    state._penUsesMachineSamplerFlag = true;
    CanvasStateAccessors(state)._brushId(penBrushId(TattooNeedlePreset::rl7));
    ASSERT_TRUE(CanvasStateAccessors(state)._activeMachineSamplerInk());
    DesignScreenMetalPointer(state)._syncMetalBrushConfig();
    PointerDownSession{state, penAt({5, 5}, 1'000'000)}.run();
    for (int i = 1; i <= 6; ++i) {
      timers.advance(16'000);
      PointerMoveSession{state, penAt({5.0 + 4 * i, 5.0 + 3 * i}, 1'000'000 + 16'000 * i)}.run();
      frame();
    }
    PointerUpSession{state, penAt({29, 23}, 1'110'000, 0)}.run();
    frame();
  }
  // Alpha of the engine's copy of the active layer.
  int inkOnEngine() {
    const DesignLayerPtr layer = CanvasStateAccessors(state)._activeLayer();
    const std::optional<GpuLayerPixels> pixels =
        MetalGpuBackend(state._metalCanvas).layerPixels(layer->id.toStdString());
    if (!pixels) return -1;
    int inked = 0;
    for (std::size_t i = 3; i < pixels->bgra.size(); i += 4) inked += pixels->bgra[i] > 0 ? 1 : 0;
    return inked;
  }

  orv::testing::TempDir bundle;
  ManualTimerService timers{1'000'000'000};
  ManualFrameScheduler frames;
  DesignScreenState state{DesignScreenServices{.timers = &timers, .frames = &frames}};
  std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
};

TEST_F(GpuStrokeRoad, AStrokeShowsLiveCommitsOnceUndoesAndIsLogged) {
  down({5, 5}, 1'000'000);
  EXPECT_GT(host->first("appendPointerSamples"), host->first("beginStroke"));
  for (int i = 1; i <= 3; ++i) {
    const int before = host->count("appendPointerSamples");
    move({5.0 + 8 * i, 5.0 + 6 * i}, 1'000'000 + 16'000 * i);
    move({6.0 + 8 * i, 5.0 + 6 * i}, 1'008'000 + 16'000 * i);
    frame();
    EXPECT_EQ(host->count("appendPointerSamples"), before + 1) << "frame " << i;
  }
  EXPECT_GT(inkOnEngine(), 0) << "live ink";
  DesignScreenMetalPointer(state)._metalFinishPointerUp(penAt({30, 23}, 1'100'000, 0));
  frame();
  EXPECT_EQ(host->count("endStroke"), 1);
  const std::vector<CanvasHistEntry> steps = state._history.undoEntriesForAudit();
  ASSERT_EQ(steps.size(), 1u);
  ASSERT_TRUE(steps[0].command);
  EXPECT_EQ(steps[0].command->t(), "stroke.add");
  const DesignLayerPtr layer = CanvasStateAccessors(state)._activeLayer();
  ASSERT_EQ(layer->strokes.size(), 1u);
  EXPECT_TRUE(layer->strokes[0]->vivo);
  const int live = inkOnEngine();

  // Replayed from the document, the layer shows the same ink.
  DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
  frame();
  EXPECT_NEAR(inkOnEngine(), live, live / 20 + 2);

  timers.advance(700'000);
  QDeadlineTimer deadline(10000);
  while (state._historyLogFlushing && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  std::ifstream in(CanvasHistoryStore::_logPath(bundle.path()));
  std::string header, line;
  std::getline(in, header);
  std::getline(in, line);
  EXPECT_NE(line.find("\"stroke.add\""), std::string::npos);

  DesignScreenLayersMgmt(state)._undoLast();
  frame();
  EXPECT_TRUE(layer->strokes.empty());
  EXPECT_EQ(inkOnEngine(), 0) << "undone on the engine";
}

// No raster bake follows a stroke on the engine's road, yet the layer's thumbnail shows the
// stroke once it is drawn, and loses it again with an undo.
TEST_F(GpuStrokeRoad, TheLayersThumbnailFollowsAStrokeAndItsUndo) {
  const DesignLayerPtr layer = CanvasStateAccessors(state)._activeLayer();
  const auto darkest = [&]() -> int {
    const auto it = state._layerThumbs.constFind(layer->id);
    if (it == state._layerThumbs.constEnd()) return -1;
    int alpha = 0;
    for (int y = 0; y < it->height(); ++y)
      for (int x = 0; x < it->width(); ++x) alpha = std::max(alpha, qAlpha(it->pixel(x, y)));
    return alpha;
  };
  const auto settle = [&] {
    timers.advance(300'000);
    for (int i = 0; i < 20; ++i) frame();
  };
  down({5, 5}, 1'000'000);
  move({20, 15}, 1'016'000);
  move({30, 22}, 1'032'000);
  frame();
  DesignScreenMetalPointer(state)._metalFinishPointerUp(penAt({30, 22}, 1'050'000, 0));
  state._activePointerIds.clear();
  settle();
  ASSERT_EQ(layer->strokes.size(), 1u);
  EXPECT_GT(darkest(), 128) << "the stroke in the thumbnail (-1: none baked)";
  DesignScreenLayersMgmt(state)._undoLast();
  settle();
  ASSERT_TRUE(layer->strokes.empty());
  EXPECT_LE(darkest(), 0) << "nothing left of it";
}

TEST_F(GpuStrokeRoad, TheEndGoesOutWhenTheFlushFailsAndTheNextBeginComesAfterIt) {
  down({5, 5}, 1'000'000);
  move({20, 20}, 1'016'000);
  host->failSamples = true;
  DesignScreenMetalPointer(state)._metalFinishPointerUp(penAt({20, 20}, 1'030'000, 0));
  frame();
  EXPECT_EQ(host->count("endStroke"), 1);
  host->failSamples = false;
  down({8, 8}, 2'000'000);
  frame();
  const auto second = std::find(host->methods.begin() + host->first("beginStroke") + 1, host->methods.end(),
                                std::string("beginStroke"));
  ASSERT_NE(second, host->methods.end());
  EXPECT_LT(host->first("endStroke"), second - host->methods.begin());
}

// A needle tip through the machine sampler: the engine lays one hit per sample while the
// stroke is drawn, as the replay of a needle stroke does, so the ink stays the same.
TEST_F(GpuStrokeRoad, ANeedleStrokeThroughTheSamplerReplaysAsItWasDrawn) {
  drawNeedleStroke();
  const DesignLayerPtr layer = CanvasStateAccessors(state)._activeLayer();
  ASSERT_EQ(layer->strokes.size(), 1u);
  const int live = inkOnEngine();
  EXPECT_GT(live, 0);
  DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
  frame();
  EXPECT_NEAR(inkOnEngine(), live, live / 20 + 2);
}

// A needle stroke drawn on the engine and undone leaves nothing in the flat pictures drawn
// afterwards: the last hits of the pen-up are not drawn again as live ink.
TEST_F(GpuStrokeRoad, AnUndoneNeedleStrokeLeavesNoInkInTheThumbnail) {
  drawNeedleStroke();
  const DesignLayerPtr layer = CanvasStateAccessors(state)._activeLayer();
  ASSERT_EQ(layer->strokes.size(), 1u);
  DesignScreenLayersMgmt(state)._undoLast();
  frame();
  ASSERT_TRUE(layer->strokes.empty());
  const std::optional<QByteArray> png =
      orv::testing::waitTask(DesignScreenExport(state)._exportCanvas({.maxSide = 320, .forThumbnail = true}));
  ASSERT_TRUE(png);
  QImage thumb;
  ASSERT_TRUE(thumb.loadFromData(*png, "PNG"));
  int darkest = 255;
  for (int y = 0; y < thumb.height(); ++y)
    for (int x = 0; x < thumb.width(); ++x) darkest = std::min(darkest, qGray(thumb.pixel(x, y)));
  EXPECT_EQ(darkest, 255) << "a mark on the thumbnail of an empty sheet";
}

// An eraser through the pointer sessions takes the ink off the engine's layer where it
// passes, while it is drawn and once it is committed, whatever brush laid the ink.
TEST_F(GpuStrokeRoad, AnEraseShowsOnTheEngineWhileItRunsAndOnceItEndsForEveryInk) {
  BrushRegistryRestore restore;
  QCoro::waitFor(DesignBrushFactory::ensureDefaultsLoaded());
  QCoro::waitFor(DesignBrushFactory::ensurePenTipBrush(TattooNeedlePreset::rl3));
  const DesignLayerPtr layer = CanvasStateAccessors(state)._activeLayer();
  // The ink's alpha in a square of the engine's pixels around a sheet point.
  const auto inkAt = [&](QPointF sheet) {
    const std::optional<GpuLayerPixels> pixels =
        MetalGpuBackend(state._metalCanvas).layerPixels(layer->id.toStdString());
    if (!pixels) return -1;
    const int cx = int(sheet.x() * pixels->width / 40), cy = int(sheet.y() * pixels->height / 30);
    int ink = 0;
    for (int y = cy - 1; y <= cy + 1; ++y)
      for (int x = cx - 1; x <= cx + 1; ++x) ink += pixels->bgra[std::size_t(y * pixels->width + x) * 4 + 3];
    return ink;
  };
  std::int64_t t = 1'000'000;
  for (const char* ink : {"vector.classic", "pen.tip.rl3", "stamp.inker"}) {
    SCOPED_TRACE(ink);
    DrawStrokePtr line = testing::tratto({4, 15}, {36, 15}, 0xFF2040C0, 3);
    line->brushId = QString::fromLatin1(ink);
    layer->strokes = {line};
    DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
    frame();
    ASSERT_GT(inkAt({20, 15}), 0);
    ASSERT_GT(inkAt({8, 15}), 0);

    CanvasStateAccessors(state)._tool(DrawTool::eraser);
    ASSERT_TRUE(CanvasStateAccessors(state)._metalCanvasEraserActive());
    PointerDownSession{state, penAt({20, 4}, t)}.run();
    for (int i = 1; i <= 8; ++i) {
      t += 16'000;
      timers.advance(16'000);
      PointerMoveSession{state, penAt({20, 4.0 + 3 * i}, t)}.run();
      frame();
    }
    EXPECT_EQ(inkAt({20, 15}), 0) << "while erasing";
    t += 16'000;
    PointerUpSession{state, penAt({20, 28}, t, 0)}.run();
    frame();
    ASSERT_EQ(layer->strokes.size(), 2u);
    EXPECT_TRUE(layer->strokes.back()->isEraser);
    EXPECT_EQ(inkAt({20, 15}), 0) << "committed";
    DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
    frame();
    EXPECT_EQ(inkAt({20, 15}), 0) << "replayed";
    EXPECT_GT(inkAt({8, 15}), 0) << "the line away from the eraser stays";
    CanvasStateAccessors(state)._tool(DrawTool::pen);
    t += 1'000'000;
  }
}

// A brush that mixes wet with what lies under it (the charcoal and the watercolour pick up
// the paper) looks on the engine while and after it is drawn as its replay lays it: a
// stroke does not change when the layer is drawn again, or the draft opened after a restart.
TEST_F(GpuStrokeRoad, AWetBrushLooksAsItsReplayLaysIt) {
  BrushRegistryRestore restore;
  QCoro::waitFor(DesignBrushFactory::ensureDefaultsLoaded());
  DesignScreenFinestraGpu(state)._cartaAlMotore(state._metalCanvas);
  const DesignLayerPtr layer = CanvasStateAccessors(state)._activeLayer();
  const auto pixels = [&] {
    const std::optional<GpuLayerPixels> p =
        MetalGpuBackend(state._metalCanvas).layerPixels(layer->id.toStdString());
    return p ? p->bgra : std::vector<std::uint8_t>{};
  };
  std::int64_t t = 1'000'000;
  for (const DesignBrushPreset preset : {DesignBrushPreset::charcoal, DesignBrushPreset::watercolor}) {
    SCOPED_TRACE(int(preset));
    layer->strokes.clear();
    DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
    frame();
    DesignScreenBrushPopup(state)._activateClassicBrush(preset);
    ASSERT_GT(state._penWetMix, 0);
    PointerDownSession{state, penAt({4, 12}, t)}.run();
    for (int i = 1; i <= 10; ++i) {
      t += 16'000;
      timers.advance(16'000);
      PointerMoveSession{state, penAt({4.0 + 3 * i, 12.0 + 0.6 * i}, t)}.run();
      frame();
    }
    t += 16'000;
    PointerUpSession{state, penAt({34, 18}, t)}.run();
    frame();
    ASSERT_EQ(layer->strokes.size(), 1u);
    EXPECT_GT(layer->strokes.back()->wetMix, 0);
    const std::vector<std::uint8_t> drawn = pixels();
    DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
    frame();
    const std::vector<std::uint8_t> replayed = pixels();
    ASSERT_EQ(drawn.size(), replayed.size());
    int inked = 0, apart = 0;
    for (std::size_t i = 0; i + 3 < drawn.size(); i += 4) {
      int d = 0;
      for (std::size_t c = 0; c < 4; ++c) d = std::max(d, std::abs(int(drawn[i + c]) - int(replayed[i + c])));
      inked += replayed[i + 3] > 8 ? 1 : 0;
      apart += d > 2 ? 1 : 0;
    }
    EXPECT_GT(inked, 100);
    EXPECT_LE(apart, inked / 100) << "of " << inked << " inked pixels";
    t += 1'000'000;
  }
}

// A pen stroke drawn by the engine arms a quick shape when the pen rests, as the CPU's does.
TEST_F(GpuStrokeRoad, AHeldPenStrokeOnTheEngineArmsAQuickShape) {
  PointerDownSession{state, penAt({5, 5}, 1'000'000)}.run();
  for (int i = 1; i <= 6; ++i) {
    timers.advance(16'000);
    PointerMoveSession{state, penAt({5.0 + 5 * i, 5.0 + 3 * i}, 1'000'000 + 16'000 * i)}.run();
    frame();
  }
  EXPECT_FALSE(state._quickShapeArmed);
  timers.advance(1'600'000);
  EXPECT_TRUE(state._quickShapeArmed) << "the moves reached the hold tracker";
  PointerUpSession{state, penAt({35, 23}, 2'700'000, 0)}.run();
  frame();
  EXPECT_TRUE(state._quickShapeTrial) << "the held stroke goes on trial";
}

// A long stroke committed in segments on the way, then held into a shape: the segments
// leave the layer, and keeping the stroke by hand lays the whole of it, first part included,
// as one step.
TEST_F(GpuStrokeRoad, AHeldSegmentedStrokeKeptByHandKeepsItsFirstPart) {
  PointerDownSession{state, penAt({5, 5}, 1'000'000)}.run();
  const auto drag = [&](int from, int to) {
    for (int i = from; i <= to; ++i) {
      timers.advance(16'000);
      PointerMoveSession{state, penAt({4.0 + 3 * i, 5.0 + 2 * i}, 1'000'000 + 16'000 * i)}.run();
      frame();
    }
  };
  drag(1, 4);
  DesignScreenMetalPointer(state)._metalCommitDocumentStrokeSegment(timers.nowMicros());
  ASSERT_EQ(state._gestureStrokeSegments.size(), 1u);
  const std::size_t firstPart = state._gestureStrokeSegments[0]->points.size();
  const QPointF start = state._gestureStrokeSegments[0]->points.front().position();
  const DesignLayerPtr layer = CanvasStateAccessors(state)._activeLayer();
  ASSERT_EQ(layer->strokes.size(), 1u);
  drag(5, 9);
  timers.advance(1'600'000);
  ASSERT_TRUE(state._quickShapeArmed);
  PointerUpSession{state, penAt({31, 23}, 3'000'000, 0)}.run();
  frame();
  ASSERT_TRUE(state._quickShapeTrial);
  EXPECT_TRUE(layer->strokes.empty()) << "the segment left the layer";
  EXPECT_TRUE(state._gestureStrokeSegments.empty());
  ASSERT_TRUE(state._quickShapeHandStroke);
  ASSERT_GT(state._quickShapeHandStroke->points.size(), firstPart);
  EXPECT_EQ(state._quickShapeHandStroke->points.front().position(), start);

  DesignScreenStrokeGesture(state)._commitQuickShapeToLayer(state._quickShapeHandStroke);
  frame();
  ASSERT_EQ(layer->strokes.size(), 1u);
  EXPECT_EQ(layer->strokes[0]->points.front().position(), start) << "the first part survives";
  EXPECT_GT(layer->strokes[0]->points.size(), firstPart);
  EXPECT_EQ(state._history.undoEntriesForAudit().size(), 1u);
  EXPECT_GT(inkOnEngine(), 0) << "the engine shows the kept stroke";
}

// The engine mirrors pen ink live; the eraser, the bucket and the smudge are mirrored by
// their copies at the commit.
TEST_F(GpuStrokeRoad, OnlyPenInkOpensWithLiveMirrors) {
  CanvasStateAccessors a(state);
  a._symmetryVertical(true);
  struct Case {
    const char* what;
    DrawTool tool;
    const char* brush;
    bool mirrors;
  };
  const Case cases[] = {{"a pen", DrawTool::pen, "vector.classic", true},
                        {"the eraser", DrawTool::eraser, "vector.classic", false},
                        {"the bucket", DrawTool::pen, "stamp.secchiello", false},
                        {"the smudge", DrawTool::pen, "stamp.sfumino", false}};
  for (const Case& c : cases) {
    a._tool(c.tool);
    a._brushId(QString::fromLatin1(c.brush));
    DesignScreenSimmetriaDalVivo(state)._metalIniziaTrattoConSpecchi(*state._metalCanvas);
    EXPECT_EQ(state._metalLiveMirrors, c.mirrors) << c.what;
    state._metalCanvas->endStroke();
  }
}

// A stroke begun while the engine rebuilds a new sheet: its samples would be stamped into
// layers the rebuild is about to clear, so the engine hears of the stroke only afterwards.
TEST_F(GpuStrokeRoad, AStrokeBegunDuringASheetChangeReachesTheEngineOnlyAfterTheRebuild) {
  CanvasStateAccessors(state)._activeLayer()->strokes = {testing::tratto({4, 20}, {36, 20})};
  DesignScreenMetalDocSync sync(state);
  sync._metalApriCambioDiFoglio();
  sync._metalDocMarkAllDirty();
  ASSERT_TRUE(state._metalDocSheetChange);
  const std::size_t before = host->methods.size();
  down({5, 5}, 1'000'000);
  move({15, 12}, 1'016'000);
  QCoreApplication::processEvents();
  const auto sinceDown = [&](const std::string& method) {
    return std::find(host->methods.begin() + static_cast<std::ptrdiff_t>(before), host->methods.end(),
                     method) -
           host->methods.begin();
  };
  EXPECT_EQ(sinceDown("beginStroke"), static_cast<std::ptrdiff_t>(host->methods.size()))
      << "no begin while the sheet is rebuilt";
  frame();
  frame();
  EXPECT_FALSE(state._metalDocSheetChange);
  const std::ptrdiff_t begin = sinceDown("beginStroke");
  ASSERT_LT(begin, static_cast<std::ptrdiff_t>(host->methods.size()));
  EXPECT_LT(begin, sinceDown("appendPointerSamples"));
  DesignScreenMetalPointer(state)._metalFinishPointerUp(penAt({20, 14}, 1'030'000, 0));
  frame();
  EXPECT_EQ(CanvasStateAccessors(state)._activeLayer()->strokes.size(), 2u);
  EXPECT_EQ(state._history.undoEntriesForAudit().size(), 1u);
}

// The bucket on a layer holding a closed ring of lines from (10, 8) to (30, 22).
class GpuBucketRoad : public GpuStrokeRoad {
 protected:
  void SetUp() override {
    GpuStrokeRoad::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ring = ringStrokes();
    CanvasStateAccessors(state)._activeLayer()->strokes = ring;
    DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
    frame();
    CanvasStateAccessors(state)._brushId(QString::fromLatin1(kSecchielloBrushId));
    ASSERT_TRUE(CanvasStateAccessors(state)._secchielloAttivo());
  }
  static std::vector<DrawStrokePtr> ringStrokes() {
    const QPointF corners[] = {{10, 8}, {30, 8}, {30, 22}, {10, 22}};
    std::vector<DrawStrokePtr> out;
    for (int i = 0; i < 4; ++i)
      out.push_back(testing::tratto(corners[i], corners[(i + 1) % 4], 0xFF000000, 2));
    return out;
  }
  void press(QPointF p, std::int64_t us) { PointerDownSession{state, penAt(p, us)}.run(); }
  void drag(QPointF p, std::int64_t us) { PointerMoveSession{state, penAt(p, us)}.run(); }
  // Pen up, then until the fill is committed and its engine stroke has ended.
  void lift(QPointF p, std::int64_t us, const DesignLayerPtr& target) {
    const std::size_t strokes = target->strokes.size();
    const int ends = host->count("endStroke");
    PointerUpSession{state, penAt(p, us, 0)}.run();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          frame();
          return target->strokes.size() > strokes && host->count("endStroke") > ends;
        },
        5000));
  }
  DesignLayerPtr active() { return CanvasStateAccessors(state)._activeLayer(); }
  static QRectF outlineBounds(const DrawStroke& stroke) {
    QPolygonF all;
    for (const std::vector<QPointF>& outline : contorniDelSecchiello(stroke.points))
      for (const QPointF& p : outline) all << p;
    return all.boundingRect();
  }

  std::vector<DrawStrokePtr> ring;
};

TEST_F(GpuBucketRoad, ATapInsideTheRingFillsItLiveAsOneStrokeAddThatReplaysAndUndoes) {
  const int lines = inkOnEngine();
  const std::size_t before = host->methods.size();
  press({20, 15}, 1'000'000);
  EXPECT_TRUE(state._statoSecchiello.allargamentoMostrato.value()) << "the widen pill shows";
  lift({20, 15}, 1'050'000, active());
  ASSERT_EQ(active()->strokes.size(), 5u);
  const DrawStrokePtr fill = active()->strokes.back();
  EXPECT_TRUE(isSecchielloStroke(*fill));
  EXPECT_FALSE(fill->pressureWidth);
  EXPECT_FALSE(fill->penSpeedOpacity);
  const QRectF bounds = outlineBounds(*fill);
  EXPECT_TRUE(bounds.contains(QPointF(20, 15)));
  EXPECT_GT(bounds.left(), 8);
  EXPECT_LT(bounds.right(), 32);
  EXPECT_GT(bounds.top(), 6) << "the ring's inside, not the sheet";
  EXPECT_LT(bounds.bottom(), 24);
  const std::vector<CanvasHistEntry> steps = state._history.undoEntriesForAudit();
  ASSERT_EQ(steps.size(), 1u);
  ASSERT_TRUE(steps[0].command);
  EXPECT_EQ(steps[0].command->t(), "stroke.add");
  // The fill's samples went to the engine inside a stroke of their own.
  const auto from = host->methods.begin() + static_cast<std::ptrdiff_t>(before);
  const auto begin = std::find(from, host->methods.end(), std::string("beginStroke"));
  ASSERT_NE(begin, host->methods.end());
  EXPECT_NE(std::find(begin, host->methods.end(), std::string("appendPointerSamples")), host->methods.end());
  EXPECT_FALSE(state._statoSecchiello.inizioGesto);
  EXPECT_FALSE(state._statoSecchiello.allargamentoMostrato.value());
  const int filled = inkOnEngine();
  EXPECT_GT(filled, lines + 200) << "the inside is inked on the engine";

  DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
  frame();
  EXPECT_NEAR(inkOnEngine(), filled, filled / 20 + 2) << "replayed from the document";

  DesignScreenLayersMgmt(state)._undoLast();
  frame();
  EXPECT_EQ(active()->strokes.size(), 4u);
  EXPECT_NEAR(inkOnEngine(), lines, lines / 20 + 2);
}

TEST_F(GpuBucketRoad, ASidewaysDragWidensFromThePressAndTheLiftKeepsWhatItReached) {
  StatoSecchiello& bucket = state._statoSecchiello;
  const double start = bucket.allargamento;
  press({20, 15}, 1'000'000);
  struct Step {
    double x;
    double amount;
  };
  const Step steps[] = {{170, start + 50}, {20, start}, {-1000, 0}, {-900, 0}};
  std::int64_t us = 1'000'000;
  for (const Step& step : steps) {
    drag({step.x, 15}, us += 16'000);
    EXPECT_NEAR(bucket.allargamento, step.amount, 1e-9) << step.x;
    EXPECT_NEAR(bucket.allargamentoMostrato.value().value_or(-1), step.amount, 1e-9) << step.x;
  }
  lift({-900, 15}, us + 16'000, active());
  EXPECT_EQ(bucket.allargamento, 0);
  press({20, 15}, 2'000'000);
  EXPECT_EQ(bucket.allargamentoInizio, 0) << "the next press starts from it";
  drag({50, 15}, 2'016'000);
  EXPECT_NEAR(bucket.allargamento, 10, 1e-9);
}

// The preview follows the widening 120 ms after the last change of at least 0.5 since the
// last preview asked for, so a slow drag reaches one too.
TEST_F(GpuBucketRoad, ThePreviewOutlinesTheAreaAndFollowsTheWideningAfter120Ms) {
  StatoSecchiello& bucket = state._statoSecchiello;
  QWidget canvas;
  canvas.resize(400, 300);
  QWidget* overlay = DesignScreenSecchielloIntelligente(state)._secchielloSopraLaTela(&canvas);
  overlay->setGeometry(canvas.rect());
  const auto pill = [&] { return overlay->findChild<QWidget*>(QStringLiteral("secchiello_allarga")); };
  EXPECT_FALSE(pill());
  press({20, 15}, 1'000'000);
  ASSERT_TRUE(QTest::qWaitFor([&] { return bucket.anteprimaContorni.value().has_value(); }, 5000));
  ASSERT_FALSE(bucket.anteprimaContorni.value()->empty());
  ASSERT_TRUE(pill());
  EXPECT_EQ(pill()->y(), 16);
  EXPECT_NEAR(pill()->x() + pill()->width() / 2.0, 200, 1) << "centred";
  bucket.anteprimaContorni.setValue(std::nullopt);
  // 0.9 px is 0.3 of widening.
  drag({20.9, 15}, 1'016'000);
  timers.advance(200'000);
  EXPECT_FALSE(bucket.anteprimaContorni.value()) << "0.3 asks for nothing";
  drag({21.8, 15}, 1'032'000);
  timers.advance(119'000);
  EXPECT_FALSE(bucket.anteprimaContorni.value());
  timers.advance(1'000);
  EXPECT_TRUE(bucket.anteprimaContorni.value()) << "0.6 since the last preview";
  lift({21.8, 15}, 1'400'000, active());
  EXPECT_FALSE(bucket.anteprimaContorni.value());
  EXPECT_FALSE(pill()) << "the gesture has ended";
}

TEST_F(GpuBucketRoad, TheAreaFollowsTheLinesLayerChosenWhileTheFillGoesToTheActiveLayer) {
  const DesignLayerPtr lines = active();
  lines->id = QStringLiteral("linee");
  auto colour = std::make_shared<DesignLayer>();
  colour->id = QStringLiteral("colore");
  colour->name = QStringLiteral("Layer 2");
  CanvasStateAccessors(state)._docLayers()->add(colour);
  CanvasStateAccessors(state)._docActiveLayerIdx(1);
  ASSERT_EQ(active(), colour);
  DesignScreenMetalDocSync(state)._metalDocMarkAllDirty();
  frame();
  const DesignScreenSecchielloIntelligente smart(state);
  struct Case {
    std::optional<QString> chosen;
    QString lines;
  };
  const Case cases[] = {
      {std::nullopt, "colore"}, {"colore", "colore"}, {"gone", "colore"}, {"linee", "linee"}};
  for (const Case& c : cases) {
    state._statoSecchiello.livelloLineeId = c.chosen;
    EXPECT_EQ(smart._livelloLineeSecchiello(), c.lines) << c.chosen.value_or("none").toStdString();
  }

  press({20, 15}, 1'000'000);
  lift({20, 15}, 1'050'000, colour);
  ASSERT_EQ(colour->strokes.size(), 1u);
  EXPECT_EQ(lines->strokes.size(), 4u);
  const QRectF bounds = outlineBounds(*colour->strokes[0]);
  EXPECT_GT(bounds.left(), 8) << "bounded by the other layer's ring";
  EXPECT_LT(bounds.right(), 32);
  EXPECT_FALSE(ricoloraDelSecchiello(*colour->strokes[0]));
}

}  // namespace
}  // namespace orv::ui

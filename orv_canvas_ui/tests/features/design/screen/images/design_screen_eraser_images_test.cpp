#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/model/maschera_livello.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using PointerCanvas = testing::Canvas;
using testing::kMs;

// Two 100 × 100 opaque images side by side at x 0 and 100, one scene unit per pixel.
struct ErasingCanvas : PointerCanvas {
  ImageElementPtr left = image(QStringLiteral("left"), 0);
  ImageElementPtr right = image(QStringLiteral("right"), 100);
  QImage leftBefore = *left->image;
  QImage rightBefore = *right->image;

  explicit ErasingCanvas(bool typed = false) {
    state._typedHistoryOn = typed;
    state._activeCanvasSize = QSizeF(400, 400);
    layer->images = {left, right};
    a._tool(DrawTool::eraser);
    a._eraserWidth(10);
  }
  static ImageElementPtr image(const QString& id, double x) {
    auto e = std::make_shared<ImageElement>();
    e->id = id;
    QImage pixels(100, 100, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(QColor(200, 30, 30));
    e->image = pixels;
    e->position = QPointF(x, 0);
    e->size = QSizeF(100, 100);
    return e;
  }
  static int alpha(const ImageElementPtr& e, int x, int y) { return qAlpha(e->image->pixel(x, y)); }
  size_t steps() const { return state._history.undoEntriesForAudit().size(); }
  bool untouched() const { return *left->image == leftBefore && *right->image == rightBefore; }
  void undoAll() {
    while (state._history.canUndo()) DesignScreenLayersMgmt(state)._undoLast();
  }
  void redoAll() {
    while (state._history.canRedo()) DesignScreenLayersMgmt(state)._redoLast();
  }
};

TEST(EraserOnImages, ATapErasesOneStampAsOneImageStep) {
  ErasingCanvas c;
  c.down(1, {50, 50}, PointerDeviceKind::mouse);
  c.up(1, {50, 50}, PointerDeviceKind::mouse);
  EXPECT_LT(c.alpha(c.left, 50, 50), 255);
  EXPECT_EQ(c.alpha(c.left, 50, 80), 255);
  EXPECT_EQ(*c.right->image, c.rightBefore);
  EXPECT_EQ(c.steps(), 2u) << "the left image's step, then the eraser stroke's";
  c.undoAll();
  EXPECT_TRUE(c.untouched());
  EXPECT_TRUE(c.layer->strokes.empty());
}

TEST(EraserOnImages, LiveFlushesComeAtMostOnceEvery36Ms) {
  ErasingCanvas c;
  c.down(1, {10, 50}, PointerDeviceKind::mouse);
  c.move(1, {20, 50}, PointerDeviceKind::mouse);
  const qint64 first = c.left->image->cacheKey();
  EXPECT_NE(first, c.leftBefore.cacheKey()) << "the first flush runs at once";
  c.move(1, {30, 50}, PointerDeviceKind::mouse);
  c.move(1, {40, 50}, PointerDeviceKind::mouse);
  EXPECT_EQ(c.left->image->cacheKey(), first) << "16 ms later the flush waits";
  EXPECT_EQ(c.alpha(c.left, 40, 50), 255);
  c.timers.advance(20 * kMs);
  EXPECT_NE(c.left->image->cacheKey(), first) << "36 ms after the first, the waiting flush runs";
  EXPECT_LT(c.alpha(c.left, 40, 50), 255);
  c.up(1, {40, 50}, PointerDeviceKind::mouse);
  EXPECT_EQ(c.steps(), 2u) << "live flushes record nothing of their own";
}

TEST(EraserOnImages, UndoOverTwoImagesRestoresBothAndRedoErasesAgain) {
  for (bool typed : {false, true}) {
    ErasingCanvas c(typed);
    QTemporaryDir bundle;
    if (typed) c.state._bundleFolder = std::filesystem::path(bundle.path().toStdString());
    c.drag(1, {50, 50}, {150, 50}, PointerDeviceKind::mouse);
    ASSERT_LT(c.alpha(c.left, 80, 50), 255) << typed;
    ASSERT_LT(c.alpha(c.right, 20, 50), 255) << typed;
    const QImage leftErased = *c.left->image;
    const QImage rightErased = *c.right->image;
    EXPECT_EQ(c.steps(), 3u) << "one step per image plus the stroke's";
    c.undoAll();
    EXPECT_TRUE(c.untouched()) << typed;
    c.redoAll();
    EXPECT_EQ(*c.left->image, leftErased) << typed;
    EXPECT_EQ(*c.right->image, rightErased) << typed;
  }
}

TEST(EraserOnImages, TypedImageStepsKeepTheirPixelsAsHistoryBlobs) {
  ErasingCanvas c(true);
  QTemporaryDir bundle;
  c.state._bundleFolder = std::filesystem::path(bundle.path().toStdString());
  c.down(1, {50, 50}, PointerDeviceKind::mouse);
  c.up(1, {50, 50}, PointerDeviceKind::mouse);
  const std::vector<CanvasHistEntry> entries = c.state._history.undoEntriesForAudit();
  ASSERT_EQ(entries.size(), 2u);
  ASSERT_TRUE(entries[0].command);
  EXPECT_EQ(entries[0].command->t(), "image.raster");
  const Json& p = entries[0].command->p();
  EXPECT_EQ(p.at("imageId"), "left");
  const std::string before = p.at("before").at("file");
  const std::string after = p.at("after").at("file");
  EXPECT_NE(before, after);
  QElapsedTimer waited;
  waited.start();
  while (!c.state._historyBlobsInFlight.isEmpty() && waited.elapsed() < 5000)
    QCoreApplication::processEvents();
  ASSERT_TRUE(c.state._historyBlobsInFlight.isEmpty()) << "the blob write finished";
  const QDir dir(bundle.path());
  EXPECT_TRUE(dir.exists(QString::fromStdString(before)));
  EXPECT_TRUE(dir.exists(QString::fromStdString(after)));
  EXPECT_TRUE(QString::fromStdString(before).startsWith(QLatin1String("history/blobs/")));
  // Undo now reads the pixels back from the bundle.
  c.undoAll();
  EXPECT_TRUE(c.untouched());
}

// A blob that cannot be written keeps its step out of the project's command log, and
// everything older with it: after a reopen, undo stops before the change whose pixels are
// missing. In this session the pixels stay in memory and undo still restores them.
TEST(EraserOnImages, AFailedBlobWriteKeepsItsCommandAndEverythingOlderOutOfTheLog) {
  ErasingCanvas c(true);
  QTemporaryDir bundle;
  c.state._bundleFolder = std::filesystem::path(bundle.path().toStdString());
  ASSERT_TRUE(QDir(bundle.path()).mkpath(QStringLiteral("history")));
  QFile blocker(bundle.filePath(QStringLiteral("history/blobs")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)) << "a file where the blob folder would go";
  blocker.close();
  const auto tap = [&c](QPointF at) {
    c.down(1, at, PointerDeviceKind::mouse);
    c.up(1, at, PointerDeviceKind::mouse);
  };
  tap({300, 300});
  tap({50, 50});
  tap({300, 320});
  const std::vector<CanvasHistEntry> entries = c.state._history.undoEntriesForAudit();
  ASSERT_EQ(entries.size(), 4u) << "a stroke, the image step and its stroke, a stroke";
  for (const CanvasHistEntry& entry : entries) ASSERT_TRUE(entry.command);
  ASSERT_EQ(entries[1].command->t(), "image.raster");
  c.state._historyLogTimer.cancel();
  orv::testing::waitTask(DesignScreenTypedHistory(c.state)._flushHistoryLog());
  QFile log(bundle.filePath(QStringLiteral("history/log.jsonl")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
  EXPECT_EQ(lines.size(), 3) << "the header and the two strokes after the failed step";
  for (const QByteArray& line : lines) EXPECT_FALSE(line.contains("image.raster")) << line.toStdString();
  EXPECT_FALSE(c.untouched());
  c.undoAll();
  EXPECT_TRUE(c.untouched()) << "the pixels kept in memory";
}

TEST(EraserOnImages, ADiscardedGestureRestoresEveryImageAndRecordsNothing) {
  ErasingCanvas c;
  c.down(1, {50, 50});
  for (int x = 60; x <= 150; x += 10) c.move(1, {double(x), 50});
  c.timers.advance(40 * kMs);
  ASSERT_FALSE(c.untouched()) << "the live flushes erased both images";
  c.down(2, {300, 300});
  EXPECT_FALSE(c.state._liveStroke) << "the second finger tore the stroke down";
  EXPECT_TRUE(c.untouched());
  EXPECT_EQ(c.steps(), 0u);
  EXPECT_TRUE(c.layer->strokes.empty());
}

// Only the images the eraser reaches leave the engine's care, and every way a gesture ends
// hands them back: without the engine they are the CPU's own again at once.
TEST(EraserOnImages, ImagesBeingErasedAreDrawnByTheCpuUntilTheGestureEnds) {
  for (const bool discarded : {false, true}) {
    ErasingCanvas c;
    c.down(1, {20, 50});
    c.move(1, {40, 50});
    EXPECT_TRUE(c.left->liveOnCpu) << discarded;
    EXPECT_FALSE(c.right->liveOnCpu) << "the eraser has not reached it";
    EXPECT_EQ(c.state._metalDocLiveEditImages, QSet<QString>{QStringLiteral("left")});
    c.move(1, {150, 50});
    EXPECT_TRUE(c.right->liveOnCpu);
    if (discarded) {
      c.down(2, {300, 300});
    } else {
      c.up(1, {150, 50});
    }
    EXPECT_FALSE(c.left->liveOnCpu) << discarded;
    EXPECT_FALSE(c.right->liveOnCpu) << discarded;
    EXPECT_TRUE(c.state._metalDocLiveEditImages.isEmpty());
    EXPECT_TRUE(c.state._metalDocHandbackImages.isEmpty()) << "nothing to hand back without the engine";
  }
}

TEST(EraserOnImages, AHeldEraserStrokeBecomesATrialShapeAndGivesThePixelsBack) {
  ErasingCanvas c;
  c.down(1, {20, 50}, PointerDeviceKind::stylus);
  for (int x = 30; x <= 180; x += 15) c.move(1, {double(x), 50}, PointerDeviceKind::stylus);
  c.timers.advance(1600 * kMs);
  ASSERT_TRUE(c.state._quickShapeArmed);
  ASSERT_FALSE(c.untouched()) << "the live flushes erased the images";
  c.up(1, {180, 50}, PointerDeviceKind::stylus);
  ASSERT_TRUE(c.state._quickShapeTrial);
  EXPECT_TRUE(c.untouched());
  EXPECT_EQ(c.steps(), 0u);
  EXPECT_FALSE(c.state._quickShapeHandStroke) << "an eraser stroke is never offered by hand";
  // Applying the trial commits it as an eraser stroke.
  DesignScreenStrokeGesture(c.state)._commitQuickShapeToLayer();
  ASSERT_EQ(c.layer->strokes.size(), 1u);
  EXPECT_TRUE(c.layer->strokes[0]->isEraser);
  EXPECT_LT(c.alpha(c.left, 60, 50), 255) << "the shape erases the images it crosses";
  EXPECT_EQ(c.steps(), 3u) << "both images and the shape stroke";
  c.undoAll();
  EXPECT_TRUE(c.untouched());
}

TEST(EraserOnImages, WhileAMaskIsEditedTheStrokeGoesIntoTheMaskAndNoPixelChanges) {
  ErasingCanvas c;
  c.a._symmetryVertical(true);
  c.layer->maschera = std::make_shared<MascheraLivello>();
  c.state._idLivelloMascheraInModifica = c.layer->id;
  c.drag(1, {50, 50}, {150, 50}, PointerDeviceKind::mouse);
  EXPECT_TRUE(c.untouched());
  EXPECT_TRUE(c.layer->strokes.empty());
  EXPECT_EQ(c.layer->maschera->tratti.size(), 2u) << "the stroke and its mirror copy";
  ASSERT_EQ(c.steps(), 1u);
  DesignScreenLayersMgmt(c.state)._undoLast();
  EXPECT_TRUE(c.layer->maschera->tratti.empty());
  DesignScreenLayersMgmt(c.state)._redoLast();
  EXPECT_EQ(c.layer->maschera->tratti.size(), 2u);
}

TEST(EraserOnImages, StampMaskAndSpacingFollowTheEraserBrush) {
  ErasingCanvas c;
  DesignScreenStrokeGesture g(c.state);
  const auto brush = [](const QString& id, double spacing, bool tip) {
    auto b = std::make_shared<StampBrush>();
    b->id = id;
    b->spacing = spacing;
    if (tip) {
      QImage t(8, 8, QImage::Format_ARGB32_Premultiplied);
      t.fill(Qt::white);
      b->tipImage = t;
    }
    BrushRegistry::instance().registerBrush(b);
  };
  brush(QStringLiteral("test.eraser.tip"), 0.01, true);
  brush(QStringLiteral("test.eraser.bare"), 3.0, false);
  brush(QStringLiteral("test.eraser.zero"), 0.0, true);
  struct Case {
    const char* id;
    bool mask;
    double spacing;
  };
  for (const Case& k : {Case{"vector.classic", false, 0.22}, Case{"test.eraser.none", false, 0.22},
                        Case{"test.eraser.tip", true, 0.05}, Case{"test.eraser.bare", false, 1.0},
                        Case{"test.eraser.zero", true, 0.22}}) {
    c.a._eraserBrushId(QString::fromLatin1(k.id));
    EXPECT_EQ(g._ensureEraserStampMask() != nullptr, k.mask) << k.id;
    EXPECT_EQ(c.state._eraserStampMaskKey, k.mask ? QString::fromLatin1(k.id) : QString()) << k.id;
    EXPECT_DOUBLE_EQ(g._eraserStampSpacing(), k.spacing) << k.id;
  }
  c.a._eraserBrushId(QStringLiteral("test.eraser.tip"));
  const EraserStampMask* cached = g._ensureEraserStampMask();
  EXPECT_EQ(g._ensureEraserStampMask(), cached) << "cached by brush id";
  for (const char* id : {"test.eraser.tip", "test.eraser.bare", "test.eraser.zero"})
    BrushRegistry::instance().removeById(QString::fromLatin1(id));
}

}  // namespace
}  // namespace orv::ui

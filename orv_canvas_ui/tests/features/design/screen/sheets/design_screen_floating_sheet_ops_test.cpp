#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheet_ops.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_toolbar_commands.h"
#include "orv_canvas_ui/src/features/design/screen/panels/floating_sheet_delete_dialog.h"
#include "orv_canvas_ui/src/features/design/screen/panels/floating_sheet_resize_dialog.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;
using testing::StrokeEditor;

DesignCanvasSheetPtr plainSheet(QString name) {
  auto sheet = std::make_shared<DesignCanvasSheet>();
  sheet->name = std::move(name);
  return sheet;
}

DesignCanvasSheetPtr floatingSheet(std::vector<DesignLayerPtr> layers, QSizeF frame = QSizeF(300, 200)) {
  auto sheet = std::make_shared<DesignCanvasSheet>();
  sheet->name = QStringLiteral("Layer 1");
  sheet->sceneOrigin = QPointF(9000, 9000);
  sheet->frameSize = frame;
  sheet->layers =
      std::make_shared<DesignLayerList>(std::make_shared<std::vector<DesignLayerPtr>>(std::move(layers)));
  return sheet;
}

DesignLayerPtr namedLayer(QString name) {
  auto layer = std::make_shared<DesignLayer>();
  layer->name = std::move(name);
  return layer;
}

struct Sheets {
  StrokeEditor e;
  std::vector<std::pair<QString, bool>> notices;
  DesignScreenFloatingSheetOps ops{e.state,
                                   [this](const QString& key, bool ok) { notices.emplace_back(key, ok); }};

  // The editor's mother sheet (1000 × 1400 of content) at `mother`, the given sheets around it.
  void lay(std::vector<DesignCanvasSheetPtr> sheets, int mother) {
    sheets[mother]->frameSize = QSizeF(1000, 1400);
    e.a._canvasSheets(std::make_shared<std::vector<DesignCanvasSheetPtr>>(std::move(sheets)));
    e.a._motherZoneSheetIndices() = {{WorkspaceMegaSection::editor, mother}};
  }
  DesignCanvasSheetPtr sheet(int i) { return (*e.a._canvasSheets())[static_cast<size_t>(i)]; }
  size_t count() { return e.a._canvasSheets()->length(); }
};

// The editor's bridge as the workspace holds it, its dialogs opening over a shown window.
struct BridgeOverWindow {
  QWidget window;
  DesignScreenBridge bridge;
  explicit BridgeOverWindow(Sheets& t) {
    window.resize(600, 400);
    window.show();
    t.e.state._screenWidget = &window;
    DesignScreenToolbarCommands(t.e.state)._registerToolbarCommands(bridge);
  }
  qsizetype barriers() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window.findChildren<CanvasDialogBarrier*>().size();
  }
  // The one open dialog of that kind.
  template <typename Dialog>
  Dialog* dialog() {
    const QList<Dialog*> open = window.findChildren<Dialog*>();
    return open.size() == 1 ? open[0] : nullptr;
  }
  template <typename Dialog>
  void click(const char* button) {
    Dialog* open = dialog<Dialog>();
    ASSERT_TRUE(open);
    QTest::mouseClick(open->template findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
  }
};

TEST(DesignScreenFloatingSheetOps, MovingCentresEveryKindOfContentOnTheEditorSheet) {
  Sheets t;
  DesignLayerPtr layer = namedLayer(QStringLiteral("Ink"));
  layer->strokes.push_back(testing::strokeThrough({QPointF(0, 0), QPointF(100, 50)}));
  layer->machineStrokes.push_back(
      std::make_shared<MachineStroke>(std::vector<MachineDot>{MachineDot{QPointF(10, 10)}}, 0xFF000000));
  layer->maschera = std::make_shared<MascheraLivello>();
  layer->maschera->tratti.push_back(testing::strokeThrough({QPointF(20, 20)}));
  auto image = std::make_shared<ImageElement>();
  image->position = QPointF(0, 0);
  image->size = QSizeF(100, 50);
  layer->images.push_back(image);
  auto text = std::make_shared<TextElement>();
  text->position = QPointF(30, 40);
  layer->texts.push_back(text);
  layer->groupId = QStringLiteral("g1");
  t.lay({plainSheet(QStringLiteral("editor")), floatingSheet({layer})}, 0);
  t.e.state._thumbnailStale = false;

  t.ops._moveFloatingSheetToMother(1);
  ASSERT_EQ(t.count(), 1u);  // the emptied floating sheet went
  const DesignLayerPtr moved = t.sheet(0)->layers->items().back();
  EXPECT_NE(moved->id, layer->id);
  EXPECT_EQ(moved->name, QStringLiteral("Ink"));
  const auto& points = moved->strokes.at(0)->points;
  EXPECT_EQ(points.front().position(), QPointF(450, 675));
  EXPECT_EQ(points.back().position(), QPointF(550, 725));
  ASSERT_EQ(moved->machineStrokes.size(), 1u);
  EXPECT_EQ(moved->machineStrokes[0]->dots[0].position, QPointF(460, 685));
  ASSERT_TRUE(moved->maschera);
  EXPECT_EQ(moved->maschera->tratti.at(0)->points[0].position(), QPointF(470, 695));
  EXPECT_EQ(moved->images.at(0)->position, QPointF(450, 675));
  EXPECT_NE(moved->images[0]->id, image->id);
  EXPECT_EQ(moved->texts.at(0)->id, text->id);
  EXPECT_EQ(moved->texts[0]->position, QPointF(480, 715));
  EXPECT_EQ(moved->groupId, QStringLiteral("g1"));
  // The floating sheet's own content is untouched.
  EXPECT_EQ(layer->strokes[0]->points.front().position(), QPointF(0, 0));
  EXPECT_TRUE(t.e.state._thumbnailStale);  // saved with the next autosave
  EXPECT_EQ(t.notices.back(), std::make_pair(QStringLiteral("workspace.layer_moved_to_editor"), true));
}

// The floating sheet's panel reaches the move through the bridge the toolbar commands fill.
TEST(DesignScreenFloatingSheetOps, TheBridgesMoveToTheEditorMovesTheSheetsLayers) {
  Sheets t;
  DesignLayerPtr layer = namedLayer(QStringLiteral("Ink"));
  layer->strokes.push_back(testing::strokeThrough({QPointF(0, 0), QPointF(100, 50)}));
  t.lay({plainSheet(QStringLiteral("editor")), floatingSheet({layer})}, 0);
  DesignScreenBridge bridge;
  DesignScreenToolbarCommands(t.e.state)._registerToolbarCommands(bridge);
  ASSERT_TRUE(bridge.moveFloatingSheetToMother);
  bridge.moveFloatingSheetToMother(1, std::nullopt);
  ASSERT_EQ(t.count(), 1u);
  EXPECT_EQ(t.sheet(0)->layers->items().back()->name, QStringLiteral("Ink"));
}

TEST(DesignScreenFloatingSheetOps, MovingOneLayerKeepsTheOthersAndEmptyLayersMoveUnshifted) {
  Sheets t;
  DesignLayerPtr a = namedLayer(QStringLiteral("A"));
  DesignLayerPtr b = namedLayer(QStringLiteral("B"));
  t.lay({plainSheet(QStringLiteral("editor")), floatingSheet({a, b})}, 0);
  const size_t before = t.sheet(0)->layers->length();
  t.ops._moveFloatingSheetToMother(1, b->id);
  ASSERT_EQ(t.count(), 2u);
  EXPECT_EQ(t.sheet(1)->layers->length(), 1u);
  EXPECT_EQ(t.sheet(0)->layers->length(), before + 1);
  t.ops._moveFloatingSheetToMother(1, QStringLiteral("no such layer"));
  EXPECT_EQ(t.count(), 2u);
  t.ops._moveFloatingSheetToMother(0);  // the mother sheet is not floating
  t.ops._moveFloatingSheetToMother(7);
  EXPECT_EQ(t.count(), 2u);
}

TEST(DesignScreenFloatingSheetOps, DeletingRenumbersTheMotherSheetAndAsksFirst) {
  Sheets t;
  t.lay({plainSheet(QStringLiteral("a")), plainSheet(QStringLiteral("b")), floatingSheet({namedLayer("x")}),
         plainSheet(QStringLiteral("editor"))},
        3);
  int asked = 0;
  bool answer = false;
  const auto confirm = [&](QString) -> QCoro::Task<bool> {
    ++asked;
    co_return answer;
  };
  EXPECT_FALSE(waitTask(t.ops._confirmDeleteFloatingSheet(2, confirm)));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(t.count(), 4u);
  // A mother sheet or a sheet without a place in the scene is never removed here.
  answer = true;
  EXPECT_FALSE(waitTask(t.ops._confirmDeleteFloatingSheet(3, confirm)));
  EXPECT_FALSE(waitTask(t.ops._confirmDeleteFloatingSheet(9, confirm)));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(waitTask(t.ops._confirmDeleteFloatingSheet(2, confirm)));
  ASSERT_EQ(t.count(), 3u);
  EXPECT_EQ(t.e.a._motherZoneSheetIndices().at(WorkspaceMegaSection::editor), 2);
  EXPECT_EQ(t.e.a._activeCanvasSheetIdx(), 2);
  EXPECT_EQ(t.sheet(2)->name, QStringLiteral("editor"));
}

// The layer panel's delete button reaches the editor through the bridge; whoever calls it,
// a sheet with content (a floating sheet or the free canvas) goes only after one question.
TEST(DesignScreenFloatingSheetOps, TheBridgesDeleteAsksInOneDialogBeforeASheetWithContentGoes) {
  Sheets t;
  DesignLayerPtr ink = namedLayer(QStringLiteral("Ink"));
  ink->strokes.push_back(testing::strokeThrough({QPointF(0, 0), QPointF(10, 10)}));
  DesignCanvasSheetPtr free = floatingSheet({ink}, QSizeF(25600, 25600));
  free->freeCanvas = true;
  const DesignCanvasSheetPtr inked = floatingSheet({ink});
  const DesignCanvasSheetPtr empty = floatingSheet({namedLayer(QStringLiteral("Layer 1"))});
  t.lay({plainSheet(QStringLiteral("editor")), free, inked, empty}, 0);
  BridgeOverWindow w(t);
  using Dialog = FloatingSheetDeleteDialog;

  w.bridge.deleteFloatingSheet(3);  // nothing to lose: no question
  EXPECT_EQ(w.barriers(), 0);
  ASSERT_EQ(t.count(), 3u);

  w.bridge.deleteFloatingSheet(2);
  EXPECT_EQ(w.barriers(), 1);
  EXPECT_EQ(t.count(), 3u);
  w.click<Dialog>("foglio_elimina_annulla");
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.barriers() == 0; }, 2000));
  EXPECT_EQ(t.count(), 3u);
  w.bridge.deleteFloatingSheet(2);
  w.click<Dialog>("foglio_elimina_conferma");
  EXPECT_TRUE(QTest::qWaitFor([&] { return t.count() == 2u; }, 2000));
  EXPECT_EQ(t.sheet(1), free);

  w.bridge.deleteFloatingSheet(1);
  EXPECT_EQ(w.barriers(), 1);
  EXPECT_EQ(t.count(), 2u);
  w.click<Dialog>("foglio_elimina_conferma");
  EXPECT_TRUE(QTest::qWaitFor([&] { return t.count() == 1u; }, 2000));
  EXPECT_EQ(t.e.a._activeCanvasSheetIdx(), 0);
  EXPECT_EQ(w.barriers(), 0);
}

TEST(DesignScreenFloatingSheetOps, ResizeKeepsSidesWithin48And4000AndSaves) {
  Sheets t;
  t.lay({plainSheet(QStringLiteral("editor")), floatingSheet({namedLayer("x")})}, 0);
  t.e.state._thumbnailStale = false;
  EXPECT_TRUE(t.ops._resizeFloatingSheet(1, QSizeF(10, 10000)));
  EXPECT_EQ(t.sheet(1)->frameSize, QSizeF(48, 4000));
  EXPECT_TRUE(t.e.state._thumbnailStale);
  EXPECT_FALSE(t.ops._resizeFloatingSheet(1, QSizeF(48, 4000)));
  EXPECT_FALSE(t.ops._resizeFloatingSheet(0, QSizeF(100, 100)));

  // The dialog: a field that is not a number keeps that side; cancelling changes nothing.
  std::optional<QSizeF> shown;
  const auto answer = [&shown](std::optional<std::pair<QString, QString>> fields) {
    return [&shown, fields](QSizeF current) -> QCoro::Task<std::optional<std::pair<QString, QString>>> {
      shown = current;
      co_return fields;
    };
  };
  waitTask(t.ops._beginResizeFloatingSheet(
      1, answer(std::pair{QStringLiteral(" 250.6 "), QStringLiteral("alto")})));
  EXPECT_EQ(shown, QSizeF(48, 4000));
  EXPECT_EQ(t.sheet(1)->frameSize, QSizeF(250.6, 4000));
  waitTask(t.ops._beginResizeFloatingSheet(1, answer(std::nullopt)));
  EXPECT_EQ(t.sheet(1)->frameSize, QSizeF(250.6, 4000));
  // A frame with a side below 8 counts as none: the dialog offers the canvas size.
  t.sheet(1)->frameSize = QSizeF(5, 300);
  t.e.state._activeCanvasSize.reset();
  waitTask(t.ops._beginResizeFloatingSheet(1, answer(std::nullopt)));
  EXPECT_EQ(shown, QSizeF(794, 1123));
}

// The layer panel's resize button reaches the editor through the bridge: one dialog over
// the window, prefilled with the frame in whole pixels.
TEST(DesignScreenFloatingSheetOps, TheBridgesResizeAsksInOneDialogOverTheWindow) {
  Sheets t;
  t.lay({plainSheet(QStringLiteral("editor")), floatingSheet({namedLayer("x")}, QSizeF(300.4, 199.6))}, 0);
  BridgeOverWindow w(t);
  using Dialog = FloatingSheetResizeDialog;
  ASSERT_TRUE(w.bridge.beginResizeFloatingSheet);
  const auto answer = [&w](const QString& width, const QString& height, const char* button) {
    Dialog* open = w.dialog<Dialog>();
    ASSERT_TRUE(open);
    open->widthField()->setText(width);
    open->heightField()->setText(height);
    w.click<Dialog>(button);
  };

  w.bridge.beginResizeFloatingSheet(1);
  EXPECT_EQ(w.barriers(), 1);
  ASSERT_TRUE(w.dialog<Dialog>());
  EXPECT_EQ(w.dialog<Dialog>()->widthField()->text(), QStringLiteral("300"));
  EXPECT_EQ(w.dialog<Dialog>()->heightField()->text(), QStringLiteral("200"));
  answer(QStringLiteral("10"), QStringLiteral("10000"), "ridimensiona_applica");
  EXPECT_TRUE(QTest::qWaitFor([&] { return t.sheet(1)->frameSize == QSizeF(48, 4000); }, 2000));
  EXPECT_EQ(w.barriers(), 0);

  w.bridge.beginResizeFloatingSheet(1);
  answer(QStringLiteral("500"), QStringLiteral("alto"), "ridimensiona_applica");
  EXPECT_TRUE(QTest::qWaitFor([&] { return t.sheet(1)->frameSize == QSizeF(500, 4000); }, 2000));

  w.bridge.beginResizeFloatingSheet(1);
  answer(QStringLiteral("60"), QStringLiteral("60"), "ridimensiona_annulla");
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.barriers() == 0; }, 2000));
  EXPECT_EQ(t.sheet(1)->frameSize, QSizeF(500, 4000));

  // The mother sheet and a sheet that is not there get no dialog.
  w.bridge.beginResizeFloatingSheet(0);
  w.bridge.beginResizeFloatingSheet(7);
  EXPECT_EQ(w.barriers(), 0);
}

TEST(DesignScreenFloatingSheetOps, AddedLayersTakeTheFirstFreeNumberAndSave) {
  Sheets t;
  t.lay({plainSheet(QStringLiteral("editor")), floatingSheet({namedLayer("Layer 1"), namedLayer("Layer 3")})},
        0);
  t.e.state._thumbnailStale = false;
  t.ops._addLayerToFloatingSheet(1);
  const DesignLayerPtr added = t.sheet(1)->layers->items().back();
  EXPECT_EQ(added->name, QStringLiteral("Layer 4"));
  EXPECT_EQ(added->layerKind, DesignLayerKind::draft);
  EXPECT_EQ(t.sheet(1)->activeLayerIndex, 2);
  EXPECT_TRUE(t.e.state._layerRasterDirtyIds.contains(added->id));
  EXPECT_TRUE(t.e.state._thumbnailStale);
  t.ops._addLayerToFloatingSheet(5);
  t.ops._addLayerToZone(WorkspaceMegaSection::stencil);  // no such mother sheet
  EXPECT_EQ(t.sheet(1)->layers->length(), 3u);
  const size_t before = t.sheet(0)->layers->length();
  t.ops._addLayerToZone(WorkspaceMegaSection::editor);
  EXPECT_EQ(t.sheet(0)->layers->length(), before + 1);
}

}  // namespace
}  // namespace orv::ui

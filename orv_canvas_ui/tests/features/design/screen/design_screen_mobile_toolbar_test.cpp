#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_mobile_toolbar.h"
#include "orv_canvas_ui/src/features/design/widgets/design_layer_tile.h"
#include "orv_canvas_ui/src/features/design/widgets/design_layers_sheet.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/show_canvas_dialog.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/src/frame_scheduler.h"
#include "platform/src/timer_service.h"

namespace orv::ui {
namespace {

// An editor with layers "L0".."L<n-1>" in a window, its layers sheet open.
struct SheetEditor {
  ManualTimerService timers{1'000'000'000};
  ManualFrameScheduler frames;
  DesignScreenState state{DesignScreenServices{.timers = &timers, .frames = &frames}};
  CanvasStateAccessors a{state};
  QWidget window;
  QWidget* screen = new QWidget(&window);

  explicit SheetEditor(int n) {
    state._canvasFrameSize = QSizeF(400, 400);
    state._sheetPaintSize = QSizeF(400, 400);
    a._docLayers()->clear();
    a._docLayers()->addAll(testing::numberedLayers(n));
    window.resize(600, 800);
    screen->resize(600, 800);
    window.show();
    state._screenWidget = screen;
    closed = DesignScreenMobileToolbar(state)._showLayersSheet();
  }
  DesignLayerPtr layer(int i) const { return (*a._docLayers())[std::size_t(i)]; }
  DesignLayersSheet* sheet() const {
    return window.findChild<DesignLayersSheet*>(QStringLiteral("layers_sheet"));
  }
  std::vector<QString> rowIds() const {
    std::vector<QString> ids;
    for (const DesignLayerTile* row : sheet()->rows()) ids.push_back(row->layerId());
    return ids;
  }
  std::vector<QString> layerIds() const {
    std::vector<QString> ids;
    for (const DesignLayerPtr& l : *a._docLayers()) ids.push_back(l->id);
    return ids;
  }
  QToolButton* button(const char* name) const {
    return sheet()->findChild<QToolButton*>(QString::fromLatin1(name));
  }
  QString t(const char* key) const { return S::current()->t(QString::fromLatin1(key)); }

  QFuture<void> closed;
};

TEST(LayersSheet, ItListsARowPerLayerInListOrderAndTheActiveOneIsMarked) {
  SheetEditor e(3);
  e.a._docActiveLayerIdx(1);
  e.sheet()->refresh();
  ASSERT_TRUE(e.sheet());
  EXPECT_EQ(e.sheet()->findChild<QLabel*>(QStringLiteral("layers_sheet_title"))->text(),
            e.t("design.layers"));
  EXPECT_EQ(e.rowIds(), e.layerIds());
  e.timers.advance(300'000);
  for (int i = 0; i < 3; ++i)
    EXPECT_DOUBLE_EQ(e.sheet()->rows()[std::size_t(i)]->selectionTint(),
                     i == 1 ? DesignLayerTile::kSelectedTint : 0)
        << i;
  EXPECT_FALSE(e.button("layers_sheet_merge")->isHidden());

  SheetEditor single(1);
  EXPECT_TRUE(single.button("layers_sheet_merge")->isHidden()) << "nothing to merge";
  EXPECT_FALSE(single.button("layers_sheet_add")->isHidden());
}

TEST(LayersSheet, TheRowsFollowAddingRemovingAndATapOnARow) {
  SheetEditor e(1);
  QTest::mouseClick(e.button("layers_sheet_add"), Qt::LeftButton);
  ASSERT_EQ(e.a._docLayers()->length(), 2u);
  EXPECT_EQ(e.rowIds(), e.layerIds());
  EXPECT_FALSE(e.button("layers_sheet_merge")->isHidden());

  DesignScreenLayersMgmt(e.state)._removeLayer(1);
  EXPECT_EQ(e.rowIds(), e.layerIds()) << "an undoable removal outside the sheet";

  QTest::mouseClick(e.button("layers_sheet_add"), Qt::LeftButton);
  e.a._docActiveLayerIdx(1);
  e.sheet()->refresh();
  e.timers.advance(300'000);
  DesignLayerTile* bottom = e.sheet()->rows().at(0);
  QTest::mouseClick(bottom, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(e.a._docActiveLayerIdx(), 0);
  e.timers.advance(300'000);
  EXPECT_DOUBLE_EQ(e.sheet()->rows().at(1)->selectionTint(), 0) << "the other row let go of its mark";
}

TEST(LayersSheet, DraggingARowsHandleReordersTheLayersAsOneStep) {
  SheetEditor e(3);
  QCoreApplication::processEvents();
  const std::vector<QString> before = e.layerIds();
  DesignLayerTile* first = e.sheet()->rows().at(0);
  DesignLayerTile* last = e.sheet()->rows().at(2);
  auto* handle = first->findChild<QWidget*>(QStringLiteral("layer_tile_drag"));
  ASSERT_TRUE(handle);
  const QPoint below = handle->mapFromGlobal(last->mapToGlobal(QPoint(4, last->height() - 2)));
  QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(4, 4));
  QTest::mouseRelease(handle, Qt::LeftButton, {}, below);
  EXPECT_EQ(e.layerIds(), (std::vector<QString>{before[1], before[2], before[0]}));
  EXPECT_EQ(e.rowIds(), e.layerIds());
  DesignScreenLayersMgmt(e.state)._undoLast();
  EXPECT_EQ(e.layerIds(), before);

  // Let go over its own row: nothing moves.
  auto* again = e.sheet()->rows().at(1)->findChild<QWidget*>(QStringLiteral("layer_tile_drag"));
  QTest::mousePress(again, Qt::LeftButton, {}, QPoint(4, 4));
  QTest::mouseRelease(again, Qt::LeftButton, {}, QPoint(4, 6));
  EXPECT_EQ(e.layerIds(), before);
}

TEST(LayersSheet, MergeClosesTheSheetAndMergesEveryLayer) {
  SheetEditor e(2);
  QTest::mouseClick(e.button("layers_sheet_merge"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return e.closed.isFinished(); }, 2000));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(e.window.findChild<CanvasDialogBarrier*>());
  ASSERT_EQ(e.a._docLayers()->length(), 1u);
  EXPECT_EQ(e.layer(0)->name, QStringLiteral("Merged"));

  SheetEditor dismissed(2);
  QTest::mouseClick(dismissed.window.findChild<CanvasDialogBarrier*>(), Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(QTest::qWaitFor([&] { return dismissed.closed.isFinished(); }, 2000));
  EXPECT_EQ(dismissed.a._docLayers()->length(), 2u) << "a tap outside only closes it";
}

}  // namespace
}  // namespace orv::ui

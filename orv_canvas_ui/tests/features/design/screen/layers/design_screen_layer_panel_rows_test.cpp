#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_panel.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_mobile_toolbar.h"
#include "orv_canvas_ui/src/features/design/widgets/design_layers_sheet.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/frame_scheduler.h"

namespace orv::ui {
namespace {

// An editor with layers "L0".."L<n-1>" shown in a window of the given width, on manual
// timers and frames.
struct RowsEditor {
  ManualTimerService timers{1'000'000'000};
  ManualFrameScheduler frames;
  DesignScreenState state{DesignScreenServices{.timers = &timers, .frames = &frames}};
  CanvasStateAccessors a{state};
  QWidget window;
  QWidget* screen = new QWidget(&window);

  explicit RowsEditor(int n, int width = 600) {
    state._activeCanvasSize = QSizeF(400, 400);
    state._sheetPaintSize = QSizeF(400, 400);
    a._docLayers()->clear();
    a._docLayers()->addAll(testing::numberedLayers(n));
    window.resize(width, 500);
    screen->resize(width, 500);
    window.show();
    state._screenWidget = screen;
  }
  DesignLayerPtr layer(int i) const { return (*a._docLayers())[std::size_t(i)]; }
  DesignScreenLayerPanel panel() { return DesignScreenLayerPanel(state); }
  DesignLayerTile* tile(int i) {
    DesignLayerTile* made = panel()._buildLayerTile(i, layer(i), &window);
    made->resize(360, made->sizeHint().height());
    made->show();
    return made;
  }
  template <typename W = QWidget>
  static W* part(QWidget* in, const char* name) {
    return in->findChild<W*>(QString::fromLatin1(name));
  }
  QString t(const char* key) const { return S::current()->t(QString::fromLatin1(key)); }
};

TEST(LayerRows, ARowShowsTheLayersNameCountsAndWhatItOffers) {
  RowsEditor one(1);
  DesignLayerTile* single = one.tile(0);
  EXPECT_EQ(single->objectName(), QStringLiteral("layer_tile_") + one.layer(0)->id);
  EXPECT_TRUE(RowsEditor::part(single, "layer_tile_delete")->isHidden()) << "never the last layer";
  EXPECT_EQ(RowsEditor::part<QLabel>(single, "layer_tile_info")->text(), QStringLiteral("0 img · 0 m"))
      << "no group, no prefix";

  RowsEditor e(2);
  e.layer(1)->groupId = QStringLiteral("G1");
  e.layer(1)->images = {std::make_shared<ImageElement>(), std::make_shared<ImageElement>()};
  e.layer(1)->machineStrokes = {std::make_shared<MachineStroke>(std::vector<MachineDot>{{}}, 0xFF000000)};
  e.layer(0)->groupId = QString();
  DesignLayerTile* top = e.tile(1);
  EXPECT_EQ(RowsEditor::part<QLabel>(top, "layer_tile_name")->text(), QStringLiteral("L1"));
  EXPECT_EQ(RowsEditor::part<QLabel>(top, "layer_tile_info")->text(), QStringLiteral("[G1] · 2 img · 1 m"));
  EXPECT_FALSE(RowsEditor::part(top, "layer_tile_delete")->isHidden());
  EXPECT_TRUE(RowsEditor::part(top, "layer_tile_rasterize")->isHidden());
  EXPECT_EQ(RowsEditor::part<QLabel>(e.tile(0), "layer_tile_info")->text(), QStringLiteral("0 img · 0 m"));

  QTest::mouseClick(RowsEditor::part<QToolButton>(top, "layer_tile_delete"), Qt::LeftButton);
  EXPECT_EQ(e.a._docLayers()->length(), 1u);
  EXPECT_TRUE(top->isHidden()) << "its layer is gone";
  DesignScreenLayersMgmt(e.state)._undoLast();
  EXPECT_EQ(e.a._docLayers()->length(), 2u);
}

TEST(LayerRows, TheSwitchesAndSlidersWriteTheLayer) {
  RowsEditor e(2);
  e.layer(1)->opacity = 0.02;
  DesignLayerTile* top = e.tile(1);
  auto* opacity = RowsEditor::part<QSlider>(top, "layer_tile_opacity");
  EXPECT_EQ(opacity->value(), opacity->minimum()) << "shown at its minimum of 0.05";
  EXPECT_EQ(opacity->minimum(), 5);
  EXPECT_EQ(RowsEditor::part<QLabel>(top, "layer_tile_opacity_value")->text(), QStringLiteral("2%"));
  opacity->setValue(40);
  EXPECT_DOUBLE_EQ(e.layer(1)->opacity, 0.4);
  EXPECT_EQ(RowsEditor::part<QLabel>(top, "layer_tile_opacity_value")->text(), QStringLiteral("40%"));

  auto* eye = RowsEditor::part<QToolButton>(top, "layer_tile_visibility");
  EXPECT_EQ(eye->toolTip(), e.t("design.layer_hide"));
  QTest::mouseClick(eye, Qt::LeftButton);
  EXPECT_FALSE(e.layer(1)->visible);
  EXPECT_EQ(eye->toolTip(), e.t("design.layer_show"));

  auto* blend = RowsEditor::part<QComboBox>(top, "layer_tile_blend");
  ASSERT_EQ(blend->count(), 20);
  emit blend->activated(7);
  EXPECT_EQ(e.layer(1)->blendMode, ImageBlendMode::linearDodge);
  EXPECT_EQ(blend->currentText(), QStringLiteral("Add"));

  QTest::mouseClick(RowsEditor::part<QToolButton>(top, "layer_tile_alpha_lock"), Qt::LeftButton);
  EXPECT_TRUE(e.layer(1)->alphaLock);
  auto* clip = RowsEditor::part<QToolButton>(top, "layer_tile_clipping");
  EXPECT_EQ(clip->toolTip(), e.t("design.layer_clipping_hint"));
  QTest::mouseClick(clip, Qt::LeftButton);
  EXPECT_TRUE(e.layer(1)->clippingMask);

  e.layer(0)->clippingMask = true;
  auto* bottomClip = RowsEditor::part<QToolButton>(e.tile(0), "layer_tile_clipping");
  EXPECT_FALSE(bottomClip->isEnabled());
  EXPECT_EQ(bottomClip->toolTip(), e.t("design.layer_clipping_disabled"));
  EXPECT_FALSE(e.state._history.canUndo()) << "row settings record no step";
}

TEST(LayerRows, ATapMakesTheRowActiveAndTheActiveRowShowsTheSelectedImage) {
  RowsEditor e(2);
  auto image = std::make_shared<ImageElement>();
  image->id = QStringLiteral("img");
  image->opacity = 0.5;
  e.layer(0)->images = {image};
  e.a._docActiveLayerIdx(1);
  e.a._selectedImageId(QStringLiteral("img"));
  e.state._freshMachineStrokesLayerId = e.layer(1)->id;
  e.state._freshMachineStrokes = {std::make_shared<MachineStroke>(std::vector<MachineDot>{{}}, 0xFF000000)};

  DesignLayerTile* bottom = e.tile(0);
  EXPECT_FALSE(RowsEditor::part(bottom, "layer_image_blend_section")) << "not the active row";
  QTest::mouseClick(bottom, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(e.a._docActiveLayerIdx(), 0);
  EXPECT_TRUE(e.state._freshMachineStrokes.empty());
  EXPECT_EQ(e.state._freshMachineStrokesLayerId, e.layer(0)->id);

  QWidget* section = RowsEditor::part(bottom, "layer_image_blend_section");
  ASSERT_TRUE(section);
  auto* normal = RowsEditor::part<QToolButton>(section, "blend_chip_normal");
  auto* lighten = RowsEditor::part<QToolButton>(section, "blend_chip_lighten");
  ASSERT_TRUE(normal && lighten);
  EXPECT_EQ(section->findChildren<QToolButton*>().size(), 6);
  EXPECT_TRUE(normal->isChecked());
  QTest::mouseClick(lighten, Qt::LeftButton);
  EXPECT_EQ(image->blendMode, ImageBlendMode::lighten);
  EXPECT_TRUE(lighten->isChecked());
  EXPECT_FALSE(normal->isChecked());
  RowsEditor::part<QSlider>(section, "layer_image_opacity")->setValue(80);
  EXPECT_DOUBLE_EQ(image->opacity, 0.8);
  EXPECT_DOUBLE_EQ(e.layer(0)->opacity, 1.0) << "only the image";

  e.a._selectedImageId(std::nullopt);
  QWidget* empty = e.panel()._buildLayerImageBlendSection(&e.window);
  EXPECT_TRUE(empty->children().isEmpty()) << "an empty box without a selected image";
}

TEST(LayerRows, AThumbnailWithoutAPictureAsksForABakeAfterTheFrame) {
  RowsEditor e(2);
  e.layer(1)->strokes.clear();
  auto* empty = RowsEditor::part<DesignLayerThumbnail>(e.tile(1), "layer_tile_thumbnail");
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->showsPicture());
  EXPECT_FALSE(empty->hasContent());

  auto* drawn = RowsEditor::part<DesignLayerThumbnail>(e.tile(0), "layer_tile_thumbnail");
  EXPECT_FALSE(drawn->showsPicture());
  EXPECT_TRUE(drawn->hasContent());
  EXPECT_TRUE(e.state._layerThumbs.isEmpty()) << "never during the build";
  e.frames.pumpFrame();
  QDeadlineTimer deadline(20000);
  while (!e.state._layerThumbsPending.isEmpty() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(e.state._layerThumbs.contains(e.layer(0)->id));
  EXPECT_TRUE(RowsEditor::part<DesignLayerThumbnail>(e.tile(0), "layer_tile_thumbnail")->showsPicture());
}

TEST(LayerRows, TheSheetOffersTheRowsActionsAndActsOnTheLayerItShowed) {
  struct Case {
    int layers;
    int entries;
  };
  for (const Case& c : {Case{1, 4}, Case{2, 5}}) {
    RowsEditor e(c.layers);
    e.panel()._showLayerContextSheet(0);
    const QList<QWidget*> sheets = e.window.findChildren<QWidget*>(QStringLiteral("layer_context_sheet"));
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0]->findChildren<QToolButton*>().size(), c.entries);
    EXPECT_EQ(RowsEditor::part(sheets[0], "layer_sheet_2") != nullptr, c.layers >= 2);
    QWidget* barrier = e.window.findChild<CanvasDialogBarrier*>();
    ASSERT_TRUE(barrier);
    QWidget* card = e.window.findChild<QWidget*>(QStringLiteral("canvas_sheet"));
    EXPECT_EQ(card->geometry().bottom(), barrier->rect().bottom()) << "on the bottom edge";
    EXPECT_EQ(card->width(), barrier->width());
  }

  RowsEditor e(2);
  DesignLayerTile* bottom = e.tile(0);
  const QString id = e.layer(0)->id;
  QTest::mousePress(bottom, Qt::LeftButton, {}, QPoint(2, 2));
  e.timers.advance(500'000);
  QTest::mouseRelease(bottom, Qt::LeftButton, {}, QPoint(2, 2));
  QWidget* sheet = e.window.findChild<QWidget*>(QStringLiteral("layer_context_sheet"));
  ASSERT_TRUE(sheet) << "a long press opens the sheet on a narrow screen";
  EXPECT_EQ(e.a._docActiveLayerIdx(), 0) << "and is no tap";
  DesignScreenLayersMgmt(e.state)._reorderLayer(0, 2);
  QTest::mouseClick(RowsEditor::part<QToolButton>(sheet, "layer_sheet_0"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return e.a._docLayers()->length() == 3; }, 2000));
  EXPECT_EQ(e.layer(1)->id, id) << "the row's layer, moved up meanwhile";
  EXPECT_EQ(e.layer(2)->name, QStringLiteral("L0 copy"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(e.window.findChild<CanvasDialogBarrier*>()) << "the entry closed the sheet";
}

TEST(LayerRows, ASecondaryClickOpensTheMenuOnAWideScreenOnly) {
  for (const int width : {600, 900}) {
    RowsEditor e(2, width);
    DesignLayerTile* row = e.tile(1);
    QTest::mouseClick(row, Qt::RightButton, {}, QPoint(2, 2));
    QWidget* menu = e.window.findChild<QWidget*>(QStringLiteral("canvas_menu"));
    EXPECT_EQ(menu != nullptr, width >= 800) << width;
    if (menu) {
      EXPECT_EQ(menu->findChildren<QToolButton*>().size(), 5);
      EXPECT_EQ(menu->pos(), row->mapTo(&e.window, QPoint(2, 2))) << "at the pointer";
      QTest::mouseClick(e.window.findChild<CanvasDialogBarrier*>(), Qt::LeftButton, {}, QPoint(590, 490));
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_FALSE(e.window.findChild<CanvasDialogBarrier*>()) << "a tap outside dismisses it";
      EXPECT_EQ(e.a._docLayers()->length(), 2u) << "and does nothing";
    }
    e.timers.advance(500'000);
    EXPECT_FALSE(e.window.findChild<QWidget*>(QStringLiteral("layer_context_sheet")))
        << "a click is no long press";
  }
}

TEST(LayerRows, TheMenuListsItsEntriesInOrderAndItsChoiceActsOnTheRowsLayer) {
  for (const int layers : {1, 2}) {
    RowsEditor e(layers, 900);
    e.panel()._showLayerContextMenu(e.window.mapToGlobal(QPoint(40, 40)), 0);
    QWidget* menu = e.window.findChild<QWidget*>(QStringLiteral("canvas_menu"));
    ASSERT_TRUE(menu);
    std::vector<QString> labels;
    for (int i = 0;; ++i) {
      auto* entry = menu->findChild<QToolButton*>(QStringLiteral("canvas_menu_entry_%1").arg(i));
      if (!entry) break;
      labels.push_back(entry->text());
    }
    std::vector<QString> expected = {e.t("design.layer_duplicate"), e.t("design.layer_menu_rename"),
                                     e.t("design.layer_flatten"), e.t("design.layer_group_menu")};
    if (layers >= 2) expected.push_back(e.t("common.delete"));
    EXPECT_EQ(labels, expected) << layers << " layers";
    if (layers < 2) continue;
    auto* remove = menu->findChild<QToolButton*>(QStringLiteral("canvas_menu_entry_4"));
    EXPECT_EQ(remove->height(), 48);
    EXPECT_TRUE(remove->styleSheet().contains(QStringLiteral("#ef4444"))) << "red text";

    const QString id = e.layer(0)->id;
    DesignScreenLayersMgmt(e.state)._reorderLayer(0, 2);
    QTest::mouseClick(menu->findChild<QToolButton*>(QStringLiteral("canvas_menu_entry_0")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.a._docLayers()->length() == 3; }, 2000));
    EXPECT_EQ(e.layer(2)->name, QStringLiteral("L0 copy")) << "a copy of the row's layer, moved meanwhile";
    EXPECT_EQ(e.layer(1)->id, id);
  }
}

TEST(LayerRows, TheTintFollowsTheActiveLayerOverTwoHundredMilliseconds) {
  RowsEditor e(2);
  e.a._docActiveLayerIdx(1);
  DesignLayerTile* bottom = e.tile(0);
  DesignLayerTile* top = e.tile(1);
  EXPECT_DOUBLE_EQ(bottom->selectionTint(), 0) << "a new row starts at its tint";
  EXPECT_DOUBLE_EQ(top->selectionTint(), DesignLayerTile::kSelectedTint);

  QTest::mouseClick(bottom, Qt::LeftButton, {}, QPoint(2, 2));
  top->present();
  EXPECT_NEAR(bottom->selectionTint(), 0, 1e-9);
  e.timers.advance(100'000);
  EXPECT_NEAR(bottom->selectionTint(), DesignLayerTile::kSelectedTint / 2, 0.01);
  EXPECT_NEAR(top->selectionTint(), DesignLayerTile::kSelectedTint / 2, 0.01);
  e.timers.advance(120'000);
  EXPECT_DOUBLE_EQ(bottom->selectionTint(), DesignLayerTile::kSelectedTint);
  EXPECT_DOUBLE_EQ(top->selectionTint(), 0);
}

// The rows' editor in a taller window, its layers sheet open.
struct SheetEditor : RowsEditor {
  explicit SheetEditor(int n) : RowsEditor(n) {
    window.resize(600, 800);
    screen->resize(600, 800);
    closed = DesignScreenMobileToolbar(state)._showLayersSheet();
  }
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

  // Let go over its own row, once the rows made again are laid out: nothing moves.
  QCoreApplication::processEvents();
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

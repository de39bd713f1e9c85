#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_panel.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/rinomina_livello_dialog.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using testing::strokeThrough;

// Layers "L0".."L2" on a shown screen that takes notices and dialogs.
struct FlattenEditor : testing::StrokeEditor {
  PortaAvvisi host;
  QWidget* screen = new QWidget;
  FlattenEditor() {
    a._docLayers()->clear();
    a._docLayers()->addAll(testing::numberedLayers(3));
    host.setChild(screen);
    host.resize(600, 400);
    host.show();
    state._screenWidget = screen;
    state._sheetPaintSize = sheet();
  }
  DesignScreenExport exporter() { return DesignScreenExport(state); }
  void flatten(int index) { orv::testing::waitTask(exporter()._flattenLayerAtAsync(index)); }
  QSizeF sheet() {
    return DesignScreenFloatingSheets(state)._sheetContentPaintSize(a._activeCanvasSheetIdx());
  }
  int steps() const { return static_cast<int>(state._history.undoEntriesForAudit().size()); }
  QString notice(const char* key) const { return S::current()->t(QLatin1String(key)); }
};

TEST(DesignScreenExport, AnEmptyLayerIsNotFlattened) {
  FlattenEditor e;
  e.layer(1)->strokes.clear();
  e.flatten(1);
  e.flatten(7);
  EXPECT_TRUE(e.layer(1)->images.empty());
  EXPECT_EQ(e.steps(), 0);
  EXPECT_EQ(e.host.testo(), e.notice("design.layer_flatten_empty"));
}

TEST(DesignScreenExport, AFlattenedLayerIsOnePictureWithItsOwnSettingsAsOneStep) {
  FlattenEditor e;
  const DesignLayerPtr before = e.layer(1);
  before->strokes = {strokeThrough({{100, 100}, {200, 100}}), strokeThrough({{150, 90}, {150, 110}}, true)};
  before->strokes[0]->width = 10;
  before->opacity = 0.5;
  before->groupId = QStringLiteral("G1");
  before->alphaLock = true;
  before->layerKind = DesignLayerKind::text;
  e.layer(0)->strokes = {strokeThrough({{100, 100}, {200, 100}})};
  e.layer(0)->strokes[0]->width = 10;
  e.flatten(1);
  e.flatten(0);

  const DesignLayerPtr flat = e.layer(1);
  EXPECT_EQ(flat->id, before->id);
  EXPECT_EQ(flat->name, QStringLiteral("L1"));
  EXPECT_EQ(flat->opacity, 0.5);
  EXPECT_EQ(flat->groupId, QStringLiteral("G1"));
  EXPECT_FALSE(flat->alphaLock);
  EXPECT_EQ(flat->layerKind, DesignLayerKind::draft);
  EXPECT_TRUE(flat->strokes.empty());
  ASSERT_EQ(flat->images.size(), 1u);
  const ImageElement& image = *flat->images[0];
  EXPECT_EQ(image.position, QPointF(0, 0));
  EXPECT_EQ(image.size, e.sheet());
  ASSERT_TRUE(image.image);
  const double px = image.image->width() / e.sheet().width();
  const auto alphaAt = [&](const ImageElement& in, QPointF p) {
    return qAlpha(in.image->pixel(int(p.x() * px), int(p.y() * px)));
  };
  const ImageElement& plain = *e.layer(0)->images.at(0);
  EXPECT_GT(alphaAt(image, {120, 100}), 0);
  EXPECT_EQ(alphaAt(image, {120, 100}), alphaAt(plain, {120, 100}))
      << "the layer's opacity stays on the layer, not in the picture too";
  EXPECT_LT(alphaAt(image, {150, 100}), alphaAt(image, {120, 100}) / 4) << "the eraser took its ink out";
  EXPECT_EQ(alphaAt(image, {120, 300}), 0);

  EXPECT_EQ(e.steps(), 2);
  DesignScreenLayersMgmt(e.state)._undoLast();
  DesignScreenLayersMgmt(e.state)._undoLast();
  EXPECT_EQ(e.layer(1)->strokes.size(), 2u);
  EXPECT_TRUE(e.layer(1)->images.empty());
  DesignScreenLayersMgmt(e.state)._redoLast();
  DesignScreenLayersMgmt(e.state)._redoLast();
  EXPECT_EQ(e.layer(1)->images.size(), 1u);
}

TEST(DesignScreenExport, TheFlattenedPictureCoversTheSheetGrownToTheInkOrTheContentOnAFreeCanvas) {
  FlattenEditor e;
  const DesignCanvasSheetPtr sheet = (*e.state._doc().sheets())[0];
  sheet->frameSize = QSizeF(400, 560);
  // Ink past the right edge of the sheet is kept: the picture grows to hold it.
  e.layer(1)->strokes = {strokeThrough({{300, 100}, {420, 100}, {520, 100}, {540, 100}})};
  e.layer(1)->strokes[0]->width = 10;
  e.flatten(1);
  ASSERT_EQ(e.layer(1)->images.size(), 1u);
  const ImageElement& past = *e.layer(1)->images[0];
  EXPECT_EQ(past.position, QPointF(0, 0));
  EXPECT_GE(past.size.width(), 540);
  EXPECT_EQ(past.size.height(), 560);
  ASSERT_TRUE(past.image);
  const double px = past.image->width() / past.size.width();
  EXPECT_GT(qAlpha(past.image->pixel(int(510 * px), int(100 * px))), 0) << "ink beyond the sheet";
  EXPECT_GT(qAlpha(past.image->pixel(int(350 * px), int(100 * px))), 0) << "ink on the sheet";

  // On a free canvas only the content, 2 units around it.
  sheet->freeCanvas = true;
  e.layer(2)->strokes = {strokeThrough({{100, 200}, {200, 200}})};
  e.layer(2)->strokes[0]->width = 10;
  e.flatten(2);
  ASSERT_EQ(e.layer(2)->images.size(), 1u);
  const ImageElement& free = *e.layer(2)->images[0];
  EXPECT_GT(free.position.x(), 75);
  EXPECT_LE(free.position.x(), 100 - 5 - 2 + 0.5);
  EXPECT_GE(free.size.width(), 100 + 10 + 4 - 1);
  EXPECT_LT(free.size.width(), 150);
  EXPECT_LT(free.size.height(), 50);
}

TEST(DesignScreenExport, AFlattenedPictureStaysWithinTheDevicesLongSide) {
  FlattenEditor e;
  (*e.state._doc().sheets())[0]->frameSize = QSizeF(3000, 1500);
  e.layer(1)->strokes = {strokeThrough({{100, 100}, {2900, 1400}})};
  e.layer(1)->strokes[0]->width = 20;
  e.flatten(1);
  ASSERT_EQ(e.layer(1)->images.size(), 1u);
  const ImageElement& image = *e.layer(1)->images[0];
  ASSERT_TRUE(image.image);
  EXPECT_EQ(image.size, QSizeF(3000, 1500));
  EXPECT_LE(image.image->width(), 2800) << "the tablet tier's cap";
  EXPECT_GE(image.image->width(), 2799);
}

TEST(DesignScreenExport, MergeDownFlattensALayerWithAnEraserFirst) {
  FlattenEditor e;
  e.layer(2)->strokes.push_back(strokeThrough({{2, 4}, {2, 6}}, true));
  e.a._docActiveLayerIdx(2);
  DesignScreenLayerPanel(e.state)._mergeDown();
  ASSERT_TRUE(QTest::qWaitFor([&] { return e.a._docLayers()->length() == 2; }, 5000));
  EXPECT_EQ(e.a._docActiveLayerIdx(), 1);
  EXPECT_EQ(e.layer(1)->strokes.size(), 1u) << "L1's own stroke";
  EXPECT_EQ(e.layer(1)->images.size(), 1u) << "L2 as a picture";
  EXPECT_EQ(e.steps(), 2) << "the flattening and the merge";
}

TEST(DesignScreenExport, TheRowsMenuFlattensAndGroupsTheLayerItShowed) {
  FlattenEditor e;
  const QString id = e.layer(0)->id;
  DesignScreenLayersMgmt(e.state)._reorderLayer(0, 3);
  DesignScreenLayerPanel(e.state)._runLayerContextAction(kLayerFlatten, id);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !e.layer(2)->images.empty(); }, 5000));
  EXPECT_EQ(e.layer(2)->id, id);

  struct Case {
    const char* typed;
    bool save;
    std::optional<QString> group;
  };
  for (const Case& c : {Case{"  Linee ", true, QStringLiteral("Linee")},
                        Case{"Altro", false, QStringLiteral("Linee")}, Case{"   ", true, std::nullopt}}) {
    DesignScreenLayerPanel(e.state)._runLayerContextAction(kLayerGroup, id);
    const QList<RinominaLivelloDialog*> dialogs = e.screen->window()->findChildren<RinominaLivelloDialog*>();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0]->field()->placeholderText(), e.notice("design.layer_group_hint"));
    dialogs[0]->field()->setText(QString::fromUtf8(c.typed));
    QTest::mouseClick(c.save ? dialogs[0]->saveButton() : dialogs[0]->cancelButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(e.layer(2)->groupId, c.group) << c.typed;
  }
  EXPECT_EQ(e.steps(), 2) << "the move and the flattening; groups set by hand record nothing";
}

TEST(DesignScreenExport, ARowOffersToRasterizeOnlyTextsItsRasterLacks) {
  FlattenEditor e;
  e.layer(1)->texts = {std::make_shared<TextElement>(), std::make_shared<TextElement>()};
  struct Case {
    int index;
    int baked;
    bool pending;
  };
  for (const Case& c :
       {Case{0, 0, false}, Case{1, 0, true}, Case{1, 1, true}, Case{1, 2, false}, Case{5, 0, false}}) {
    e.state._layerRasterBakeCursor[e.layer(1)->id].texts = c.baked;
    EXPECT_EQ(e.exporter()._layerHasTextPendingRasterization(c.index), c.pending)
        << c.index << " " << c.baked;
  }
  EXPECT_TRUE(e.exporter()._layerHasPreviewContent(1));
  e.layer(1)->strokes.clear();
  e.layer(1)->texts.clear();
  EXPECT_FALSE(e.exporter()._layerHasPreviewContent(1));
  EXPECT_FALSE(e.exporter()._layerHasPreviewContent(-1));
}

}  // namespace
}  // namespace orv::ui

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_publication.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/widgets/popups/rinomina_livello_dialog.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"

namespace orv::ui {
namespace {

using testing::numberedLayers;
using testing::StrokeEditor;

// The workspace's layer panel over an editor with layers L0 and L1.
struct PanelEditor : StrokeEditor {
  DesignScreenBridge bridge;
  PanelEditor() : StrokeEditor(false) {
    a._docLayers()->clear();
    a._docLayers()->addAll(numberedLayers(2));
    DesignScreenBridgePublication(state)._bindLayerCommands(bridge);
  }
  QStringList names() const {
    QStringList out;
    for (const DesignLayerPtr& l : *a._docLayers()) out << l->name;
    return out;
  }
  QString id(int i) const { return layer(std::size_t(i))->id; }
};

TEST(BridgeLayerCommands, DeleteDuplicateAndTheLayerSwitchesReachTheEditorsList) {
  PanelEditor e;
  const QString l1 = e.id(1);
  e.bridge.setLayerAlphaLock(l1, true);
  e.bridge.setLayerClipping(l1, true);
  EXPECT_TRUE(e.layer(1)->alphaLock);
  EXPECT_TRUE(e.layer(1)->clippingMask);

  e.bridge.duplicateLayer(e.id(0));
  EXPECT_EQ(e.a._docLayers()->length(), 3u);
  e.bridge.deleteLayer(l1);
  e.bridge.deleteLayer(QStringLiteral("no-such-layer"));
  EXPECT_EQ(e.a._docLayers()->length(), 2u);
  EXPECT_FALSE(e.names().contains(QStringLiteral("L1")));
  DesignScreenLayersMgmt(e.state)._undoLast();  // the removal is one step
  EXPECT_TRUE(e.names().contains(QStringLiteral("L1")));

  e.bridge.deleteLayer(e.id(0));
  e.bridge.deleteLayer(e.id(0));
  e.bridge.deleteLayer(e.id(0));
  EXPECT_EQ(e.a._docLayers()->length(), 1u);  // never the last one
}

TEST(BridgeLayerCommands, RenameOpensOneDialogOverTheWindowAndNamesTheLayer) {
  PanelEditor e;
  QWidget window;
  window.resize(600, 400);
  window.show();
  e.state._screenWidget = &window;
  QFuture<void> done = e.bridge.renameLayer(e.id(1));
  EXPECT_EQ(window.findChildren<CanvasDialogBarrier*>().size(), 1);
  const QList<RinominaLivelloDialog*> dialogs = window.findChildren<RinominaLivelloDialog*>();
  ASSERT_EQ(dialogs.size(), 1);
  dialogs[0]->field()->setText(QStringLiteral("  Contorni "));
  QTest::mouseClick(dialogs[0]->saveButton(), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return done.isFinished(); }, 2000));
  EXPECT_EQ(e.names(), (QStringList{QStringLiteral("L0"), QStringLiteral("Contorni")}));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.findChildren<CanvasDialogBarrier*>().isEmpty());

  EXPECT_TRUE(e.bridge.renameLayer(QStringLiteral("no-such-layer")).isFinished());
  EXPECT_TRUE(window.findChildren<CanvasDialogBarrier*>().isEmpty());
}

TEST(BridgeLayerCommands, AFloatingSheetsLayersAreChangedInItsOwnListAndDeletesMakeItTheActiveSheet) {
  PanelEditor e;
  auto floating = std::make_shared<DesignCanvasSheet>();
  floating->sceneOrigin = QPointF(6000, 6000);
  floating->layers->clear();
  floating->layers->addAll(numberedLayers(2));
  e.a._canvasSheets()->add(floating);
  const int sheet = static_cast<int>(e.a._canvasSheets()->length()) - 1;
  const QString f0 = (*floating->layers)[0]->id;
  const QString f1 = (*floating->layers)[1]->id;

  e.bridge.setSheetLayerVisible(sheet, f0, false);
  e.bridge.setSheetLayerOpacity(sheet, f0, 7);
  e.bridge.setSheetLayerBlend(sheet, f0, QStringLiteral("multiply"));
  e.bridge.setSheetLayerBlend(sheet, f0, QStringLiteral("no-such-blend"));
  EXPECT_FALSE((*floating->layers)[0]->visible);
  EXPECT_EQ((*floating->layers)[0]->opacity, 1);
  EXPECT_EQ((*floating->layers)[0]->blendMode, ImageBlendMode::multiply);
  EXPECT_EQ(e.state._doc().activeSheetIndex(), 0);  // changes in place leave the sheet where it is

  e.bridge.selectSheetLayer(sheet, f0);
  EXPECT_EQ(e.state._doc().activeSheetIndex(), sheet);
  EXPECT_EQ(floating->activeLayerIndex, 0);
  e.state._doc().setActiveSheetIndex(0);
  e.bridge.duplicateSheetLayer(sheet, f1);
  EXPECT_EQ(floating->layers->length(), 3u);
  e.bridge.deleteSheetLayer(sheet, f1);
  e.bridge.deleteSheetLayer(sheet + 1, f0);  // no such sheet
  EXPECT_EQ(floating->layers->length(), 2u);
  EXPECT_EQ(e.state._doc().layersForSheet(0)->length(), 2u);  // the editor's own list is untouched
  DesignScreenLayersMgmt(e.state)._undoLast();
  EXPECT_EQ(floating->layers->length(), 3u);

  // A mother zone's list is found through the document's zone table.
  e.state._doc().motherZoneSheetIndices[WorkspaceMegaSection::editor] = 0;
  const QString e0 = (*e.state._doc().layersForSheet(0))[0]->id;
  e.bridge.duplicateZoneLayer(QStringLiteral("stencil"), e0);  // no such zone
  e.bridge.duplicateZoneLayer(QStringLiteral("editor"), e0);
  EXPECT_EQ(e.state._doc().activeSheetIndex(), 0);
  EXPECT_EQ(e.state._doc().layersForSheet(0)->length(), 3u);
  e.bridge.deleteZoneLayer(QStringLiteral("editor"), e0);
  EXPECT_EQ(e.state._doc().layersForSheet(0)->length(), 2u);
}

}  // namespace
}  // namespace orv::ui

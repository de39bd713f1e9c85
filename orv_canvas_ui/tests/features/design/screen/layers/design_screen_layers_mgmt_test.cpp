#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_panel.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_tela_grande.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using testing::StrokeEditor;
using testing::strokeThrough;

// An editor whose active sheet holds layers named "L0".."L<n-1>", bottom first.
struct LayersEditor : StrokeEditor {
  orv::testing::TempDir bundle;

  explicit LayersEditor(int n, bool typed = true, bool withBundle = true) : StrokeEditor(typed) {
    if (withBundle) state._bundleFolder = bundle.path();
    a._docLayers()->clear();
    a._docLayers()->addAll(testing::numberedLayers(n));
  }
  QStringList names() const {
    QStringList out;
    for (const DesignLayerPtr& layer : *a._docLayers()) out << layer->name;
    return out;
  }
  DesignScreenLayersMgmt mgmt() { return DesignScreenLayersMgmt(state); }
};

TEST(DesignScreenLayersMgmt, ReorderUsesDropPositionsAndRecordsRealMovesOnly) {
  LayersEditor e(5);
  e.mgmt()._reorderLayer(2, 3);
  EXPECT_FALSE(e.state._history.canUndo());
  e.mgmt()._reorderLayer(2, 4);
  EXPECT_EQ(e.names(), QStringList({"L0", "L1", "L3", "L2", "L4"}));
  const std::vector<CanvasHistEntry> steps = e.state._history.undoEntriesForAudit();
  ASSERT_EQ(steps.size(), 1u);
  ASSERT_TRUE(steps[0].command);
  EXPECT_EQ(steps[0].command->t(), "layer.move");
  EXPECT_EQ(steps[0].command->p().at("from"), 2);
  EXPECT_EQ(steps[0].command->p().at("to"), 3);
  e.mgmt()._undoLast();
  EXPECT_EQ(e.names(), QStringList({"L0", "L1", "L2", "L3", "L4"}));
  e.mgmt()._redoLast();
  EXPECT_EQ(e.names(), QStringList({"L0", "L1", "L3", "L2", "L4"}));
}

// The layer panel draws its rows from the workspace's bridge: a move reaches it at once.
TEST(DesignScreenLayersMgmt, AMovedLayerShowsInTheOpenPanelsRows) {
  testing::Canvas c;
  c.a._docLayers()->clear();
  c.a._docLayers()->addAll(testing::numberedLayers(3));
  c.a._docActiveLayerIdx(0);
  const std::shared_ptr<DesignScreenBridge> bridge = c.app.container.read(designScreenBridgeProvider);
  const auto rows = [&] {
    QStringList names;
    for (const LayerInfo& row : bridge->layers) names << row.name + (row.isActive ? "*" : "");
    return names;
  };
  DesignScreenLayersMgmt(c.state)._reorderLayer(0, 2);
  EXPECT_EQ(rows(), (QStringList{"L1", "L0*", "L2"}));
  DesignScreenLayersMgmt(c.state)._reorderLayer(1, 3);
  EXPECT_EQ(rows(), (QStringList{"L1", "L2", "L0*"}));
}

TEST(DesignScreenLayersMgmt, BodyLayerStaysAtTheBottom) {
  LayersEditor e(3);
  e.layer(0)->layerKind = DesignLayerKind::corpo3d;
  e.mgmt()._reorderLayer(2, 0);
  e.mgmt()._reorderLayer(0, 3);
  EXPECT_EQ(e.names(), QStringList({"L0", "L1", "L2"}));
  EXPECT_FALSE(e.state._history.canUndo());
}

TEST(DesignScreenLayersMgmt, RemoveLayerIsOneStepAndNeverTheLast) {
  for (const bool typed : {true, false}) {
    LayersEditor e(3, typed);
    e.a._docActiveLayerIdx(2);
    e.mgmt()._removeLayer(2);
    EXPECT_EQ(e.names(), QStringList({"L0", "L1"})) << typed;
    EXPECT_EQ(e.a._docActiveLayerIdx(), 1);
    ASSERT_EQ(e.state._history.undoEntriesForAudit().size(), 1u);
    EXPECT_EQ(static_cast<bool>(e.state._history.undoEntriesForAudit()[0].command), typed);
    e.mgmt()._undoLast();
    EXPECT_EQ(e.names(), QStringList({"L0", "L1", "L2"})) << typed;
    e.mgmt()._redoLast();
    EXPECT_EQ(e.names(), QStringList({"L0", "L1"})) << typed;
  }
  LayersEditor single(1);
  single.mgmt()._removeLayer(0);
  EXPECT_EQ(single.names(), QStringList({"L0"}));
  EXPECT_FALSE(single.state._history.canUndo());
}

// Taking a layer out, its undo and its redo make that layer's pixels again and leave the
// others' cached pixels alone (every layer made again took seconds on a large sheet).
TEST(DesignScreenLayersMgmt, ARemovedLayerAndItsUndoRedrawThatLayerAlone) {
  for (const bool typed : {true, false}) {
    SCOPED_TRACE(typed ? "typed step" : "callback step");
    LayersEditor e(3, typed);
    QStringList ids;
    for (const DesignLayerPtr& layer : *e.a._docLayers()) {
      ids << layer->id;
      e.state._layerCache.insert(layer->id, QImage(4, 4, QImage::Format_ARGB32_Premultiplied));
    }
    const auto cached = [&] {
      QStringList out;
      for (const QString& id : ids)
        if (e.state._layerCache.contains(id)) out << id;
      return out;
    };
    e.mgmt()._removeLayer(1);
    EXPECT_EQ(cached(), (QStringList{ids[0], ids[2]}));
    e.state._layerRasterDirtyIds.clear();
    e.mgmt()._undoLast();
    ASSERT_EQ(e.names(), QStringList({"L0", "L1", "L2"}));
    EXPECT_EQ(cached(), (QStringList{ids[0], ids[2]})) << "the others keep their pixels";
    EXPECT_EQ(e.state._layerRasterDirtyIds, (QSet<QString>{ids[1]}));
    e.state._layerRasterDirtyIds.clear();
    e.mgmt()._redoLast();
    EXPECT_EQ(cached(), (QStringList{ids[0], ids[2]}));
    EXPECT_FALSE(e.state._layerRasterDirtyIds.contains(ids[0]) ||
                 e.state._layerRasterDirtyIds.contains(ids[2]));
  }
}

TEST(DesignScreenLayersMgmt, ImageTransformStartPoseIsSpentByItsCommitAndBelongsToOneImage) {
  LayersEditor e(1);
  auto image = std::make_shared<ImageElement>();
  image->size = QSizeF(10, 10);
  e.layer()->images.push_back(image);
  auto other = std::make_shared<ImageElement>();
  e.state._imageStartPosition = QPointF(0, 0);
  e.state._imageStartSize = QSizeF(10, 10);
  e.state._imageStartImageId = other->id;
  image->position = QPointF(40, 0);
  e.mgmt()._commitImageTransformHistory(*image);
  EXPECT_FALSE(e.state._history.canUndo());  // the pose was recorded for another image

  e.state._imageStartSize = QSizeF(10, 10);
  e.state._imageStartImageId = image->id;
  e.mgmt()._commitImageTransformHistory(*image);
  ASSERT_EQ(e.state._history.undoEntriesForAudit().size(), 1u);
  image->position = QPointF(80, 0);
  e.mgmt()._commitImageTransformHistory(*image);  // no new gesture started: nothing
  EXPECT_EQ(e.state._history.undoEntriesForAudit().size(), 1u);
  e.mgmt()._undoLast();
  EXPECT_EQ(image->position, QPointF(0, 0));

  // A gesture that ends within half a pixel of its start records nothing.
  e.state._imageStartPosition = image->position;
  e.state._imageStartSize = image->size;
  e.state._imageStartImageId = image->id;
  image->position += QPointF(0.3, 0.3);
  e.mgmt()._commitImageTransformHistory(*image);
  EXPECT_FALSE(e.state._history.canUndo());
}

TEST(DesignScreenLayersMgmt, FlipUndoesItself) {
  LayersEditor e(1);
  auto image = std::make_shared<ImageElement>();
  e.layer()->images.push_back(image);
  image->flipX = true;
  e.mgmt()._commitImageFlipHistory(image->id, true);
  e.mgmt()._undoLast();
  EXPECT_FALSE(image->flipX);
  e.mgmt()._redoLast();
  EXPECT_TRUE(image->flipX);
}

TEST(DesignScreenLayerPanel, MergeDownMovesContentAndIsOneStep) {
  for (const bool typed : {true, false}) {
    LayersEditor e(3, typed);
    auto image = std::make_shared<ImageElement>();
    image->position = QPointF(7, 8);
    e.layer(2)->images.push_back(image);
    e.layer(2)->opacity = 0.5;
    e.a._docActiveLayerIdx(2);
    e.a._selectedImageId(image->id);
    DesignScreenLayerPanel(e.state)._mergeDown();
    ASSERT_EQ(e.names(), QStringList({"L0", "L1"})) << typed;
    EXPECT_EQ(e.layer(1)->strokes.size(), 2u);
    ASSERT_EQ(e.layer(1)->images.size(), 1u);
    EXPECT_EQ(e.layer(1)->images[0]->position, QPointF(7, 8));
    EXPECT_NE(e.layer(1)->images[0]->id, image->id);
    EXPECT_EQ(e.layer(1)->opacity, 1.0);
    EXPECT_EQ(e.a._docActiveLayerIdx(), 1);
    EXPECT_FALSE(e.a._selectedImageId().has_value());
    ASSERT_EQ(e.state._history.undoEntriesForAudit().size(), 1u);
    e.mgmt()._undoLast();
    EXPECT_EQ(e.names(), QStringList({"L0", "L1", "L2"})) << typed;
    EXPECT_EQ(e.layer(1)->strokes.size(), 1u);
    EXPECT_EQ(e.layer(2)->images.size(), 1u);
    const std::string unmerged = e.layersJson();
    e.mgmt()._redoLast();
    EXPECT_EQ(e.names(), QStringList({"L0", "L1"}));
    EXPECT_EQ(e.layer(1)->strokes.size(), 2u);
    e.mgmt()._undoLast();
    EXPECT_EQ(e.names(), QStringList({"L0", "L1", "L2"}));
    EXPECT_EQ(e.layer(2)->images.size(), 1u);
    if (typed) {
      EXPECT_EQ(e.layersJson(), unmerged);
    }
  }
}

TEST(DesignScreenLayerPanel, MergeDownOfTheBottomLayerChangesNothing) {
  LayersEditor e(2);
  e.a._docActiveLayerIdx(0);
  DesignScreenLayerPanel(e.state)._mergeDown();
  EXPECT_EQ(e.names(), QStringList({"L0", "L1"}));
  EXPECT_FALSE(e.state._history.canUndo());
}

TEST(DesignScreenLayerPanel, ChosenLayersMergeIntoTheLowestByMovesAndMerges) {
  LayersEditor e(6);
  const QString key = QStringLiteral("active");
  e.state._selectedLayerIdsByKey[key] = {e.layer(1)->id, e.layer(3)->id, e.layer(5)->id};
  orv::testing::waitTask(DesignScreenLayerPanel(e.state)._unisciLivelliScelti(key));
  EXPECT_EQ(e.names(), QStringList({"L0", "L1", "L2", "L4"}));
  EXPECT_EQ(e.layer(1)->strokes.size(), 3u);
  QStringList kinds;
  for (const CanvasHistEntry& step : e.state._history.undoEntriesForAudit())
    kinds << QString::fromLatin1(step.command->t().data(), qsizetype(step.command->t().size()));
  // 5 moves to 4 and merges into 3; the merged layer moves from 3 to 2 and merges into 1.
  EXPECT_EQ(kinds, QStringList({"layer.move", "layer.batch", "layer.move", "layer.batch"}));
  EXPECT_FALSE(e.state._selectedLayerIdsByKey.contains(key));
  const std::string merged = e.layersJson();
  for (int i = 0; i < 4; ++i) e.mgmt()._undoLast();
  EXPECT_EQ(e.names(), QStringList({"L0", "L1", "L2", "L3", "L4", "L5"}));
  const std::string unmerged = e.layersJson();
  for (int i = 0; i < 4; ++i) e.mgmt()._redoLast();
  EXPECT_EQ(e.layersJson(), merged);
  for (int i = 0; i < 4; ++i) e.mgmt()._undoLast();
  EXPECT_EQ(e.layersJson(), unmerged) << "a second undo gives the same layers";
}

TEST(DesignScreenLayerPanel, OneChosenLayerOrAnotherSheetDoesNothing) {
  LayersEditor e(3);
  e.state._selectedLayerIdsByKey[QStringLiteral("active")] = {e.layer(1)->id};
  orv::testing::waitTask(DesignScreenLayerPanel(e.state)._unisciLivelliScelti(QStringLiteral("active")));
  EXPECT_EQ(e.names().size(), 3);
  EXPECT_FALSE(e.state._history.canUndo());
}

TEST(DesignScreenLayersTyped, DraftNamesSkipTakenNumbers) {
  LayersEditor e(0);
  for (const char* name : {"Layer 1", "Layer 3", "Photo"}) {
    auto layer = std::make_shared<DesignLayer>();
    layer->name = QString::fromLatin1(name);
    e.a._docLayers()->add(layer);
  }
  e.layer(2)->layerKind = DesignLayerKind::reference;
  DesignScreenLayersTyped typed(e.state);
  EXPECT_EQ(typed._nextDraftNumber(), 3);
  e.a._docActiveLayerIdx(2);
  EXPECT_FALSE(typed._ensureActiveDraftForDrawing(true));  // an eraser never makes a layer
  EXPECT_EQ(e.names().size(), 3);
  EXPECT_TRUE(typed._ensureActiveDraftForDrawing());
  EXPECT_EQ(e.names().back(), QStringLiteral("Layer 4"));
  EXPECT_EQ(e.a._docActiveLayerIdx(), 3);
}

TEST(DesignScreenLayersTyped, AddedLayerIsItsOwnStepSoOlderStepsKeepTheirIndices) {
  LayersEditor e(3);
  e.mgmt()._reorderLayer(0, 2);  // L0 above L1
  DesignScreenLayersTyped(e.state)._addDraftLayer();
  ASSERT_EQ(e.names().size(), 4);
  EXPECT_EQ(e.a._docActiveLayerIdx(), 0);
  EXPECT_EQ(e.state._history.undoEntriesForAudit().size(), 2u);
  e.mgmt()._undoLast();
  EXPECT_EQ(e.names(), QStringList({"L1", "L0", "L2"}));
  e.mgmt()._undoLast();
  EXPECT_EQ(e.names(), QStringList({"L0", "L1", "L2"}));
}

TEST(DesignScreenLayerPanel, DuplicateHasStrokesOfItsOwnAndIsOneStep) {
  LayersEditor e(2);
  e.layer(0)->machineStrokes.push_back(
      std::make_shared<MachineStroke>(std::vector<MachineDot>{{}}, 0xFF000000));
  DesignScreenLayerPanel(e.state)._duplicateLayerAt(0);
  ASSERT_EQ(e.names(), QStringList({"L0", "L0 copy", "L1"}));
  EXPECT_EQ(e.a._docActiveLayerIdx(), 1);
  const DesignLayerPtr source = e.layer(0);
  const DesignLayerPtr copy = e.layer(1);
  ASSERT_EQ(copy->strokes.size(), 1u);
  EXPECT_NE(copy->strokes[0], source->strokes[0]);
  EXPECT_NE(copy->machineStrokes[0], source->machineStrokes[0]);
  // Moving or lifting the copy leaves the source alone.
  copy->strokes[0]->points.set(0, StrokePoint(QPointF(50, 50)));
  copy->strokes[0]->liftedBySelection = true;
  copy->machineStrokes[0]->dots[0].position = QPointF(9, 9);
  EXPECT_EQ(source->strokes[0]->points[0].position(), QPointF(0, 0));
  EXPECT_FALSE(source->strokes[0]->liftedBySelection);
  EXPECT_EQ(source->machineStrokes[0]->dots[0].position, QPointF(0, 0));

  ASSERT_EQ(e.state._history.undoEntriesForAudit().size(), 1u);
  e.mgmt()._undoLast();
  EXPECT_EQ(e.names(), QStringList({"L0", "L1"}));
  e.mgmt()._redoLast();
  EXPECT_EQ(e.names(), QStringList({"L0", "L0 copy", "L1"}));
}

TEST(DesignScreenLayerPanel, DuplicateAtTheLayerCapInsertsNothing) {
  LayersEditor e(1);
  const int cap = DesignScreenTelaGrande(e.state)._livelliPossibiliAdesso();
  std::vector<DesignLayerPtr> full;
  for (int i = 0; i < cap; ++i) full.push_back(std::make_shared<DesignLayer>());
  e.a._docLayers()->clear();
  e.a._docLayers()->addAll(full);
  PortaAvvisi host;
  auto* screen = new QWidget;
  host.setChild(screen);
  host.show();
  e.state._screenWidget = screen;
  DesignScreenLayerPanel(e.state)._duplicateLayerAt(0);
  EXPECT_EQ(static_cast<int>(e.a._docLayers()->length()), cap);
  EXPECT_FALSE(e.state._history.canUndo());
  EXPECT_EQ(host.testo(), S::current()->t(QStringLiteral("design.layer_cap_export_quality")));
  e.state._screenWidget = nullptr;
}

TEST(DesignScreenLayerPanel, MergeAllIsOneStepAndTheMergedImageCoversTheSheet) {
  LayersEditor single(1);
  DesignScreenLayerPanel(single.state)._mergeLayers();
  EXPECT_EQ(single.names(), QStringList({"L0"}));
  EXPECT_FALSE(single.state._history.canUndo());

  LayersEditor e(3);
  const QSizeF sheet =
      DesignScreenFloatingSheets(e.state)._sheetContentPaintSize(e.a._activeCanvasSheetIdx());
  e.a._docActiveLayerIdx(2);
  DesignScreenLayerPanel(e.state)._mergeLayers();
  ASSERT_EQ(e.names(), QStringList({"Merged"}));
  ASSERT_EQ(e.layer()->images.size(), 1u);
  const ImageElement& image = *e.layer()->images[0];
  EXPECT_EQ(image.position, QPointF(0, 0));
  EXPECT_EQ(image.size, sheet);
  ASSERT_TRUE(image.image);
  // The strokes of the three layers are in the picture: a column at x = 0, 1 and 2.
  EXPECT_GT(qAlpha(image.image->pixel(1, 4)), 0);
  EXPECT_EQ(qAlpha(image.image->pixel(30, 40)), 0);
  EXPECT_EQ(e.a._docActiveLayerIdx(), 0);

  ASSERT_EQ(e.state._history.undoEntriesForAudit().size(), 1u);
  e.mgmt()._undoLast();
  EXPECT_EQ(e.names(), QStringList({"L0", "L1", "L2"}));
  EXPECT_EQ(e.layer(2)->strokes.size(), 1u);
  e.mgmt()._redoLast();
  EXPECT_EQ(e.names(), QStringList({"Merged"}));
}

TEST(DesignScreenLayerPanel, RenameGoesToTheLayerItWasAskedForAfterAReorder) {
  LayersEditor e(3);
  const QString asked = e.layer(0)->id;
  e.mgmt()._reorderLayer(0, 3);  // L0 is now on top
  struct Case {
    const char* answer;
    const char* expected;
  };
  for (const Case& c : {Case{"  Lines  ", "Lines"}, Case{"   ", "Lines"}, Case{"Lines", "Lines"}}) {
    DesignScreenLayerPanel(e.state)._applyLayerRename(asked, QString::fromUtf8(c.answer));
    EXPECT_EQ(e.names(), QStringList({"L1", "L2", c.expected})) << c.answer;
  }
  DesignScreenLayerPanel(e.state)._applyLayerRename(QStringLiteral("gone"), QStringLiteral("X"));
  EXPECT_EQ(e.names(), QStringList({"L1", "L2", "Lines"}));
}

TEST(DesignScreenLayerPanel, ContextMenuValuesAndActionsByLayerId) {
  const std::vector<LayerMenuEntry> one = layerMenuEntries(1);
  std::vector<int> values;
  for (const LayerMenuEntry& entry : layerMenuEntries(2)) values.push_back(entry.value);
  EXPECT_EQ(values, (std::vector<int>{0, 1, 3, 4, 2}));
  EXPECT_EQ(layerMenuEntries(2).back().labelKey, "common.delete");
  EXPECT_EQ(one.size(), 4u);

  LayersEditor e(3);
  const QString id = e.layer(0)->id;
  e.mgmt()._reorderLayer(0, 3);
  DesignScreenLayerPanel(e.state)._runLayerContextAction(kLayerDelete, id);
  EXPECT_EQ(e.names(), QStringList({"L1", "L2"}));
  DesignScreenLayerPanel(e.state)._runLayerContextAction(kLayerDuplicate, e.layer(0)->id);
  EXPECT_EQ(e.names(), QStringList({"L1", "L1 copy", "L2"}));
}

TEST(DesignScreenLayerPanel, TwentyBlendLabelsInTheEnumOrder) {
  QStringList labels;
  for (const ImageBlendMode mode : allImageBlendModes()) labels << layerBlendLabel(mode);
  EXPECT_EQ(labels, QStringList({"Normal",     "Darken",      "Multiply",     "Color Burn", "Lighten",
                                 "Screen",     "Color Dodge", "Add",          "Overlay",    "Soft Light",
                                 "Hard Light", "Vivid Light", "Linear Light", "Pin Light",  "Difference",
                                 "Exclusion",  "Hue",         "Saturation",   "Color",      "Luminosity"}));
}

}  // namespace
}  // namespace orv::ui

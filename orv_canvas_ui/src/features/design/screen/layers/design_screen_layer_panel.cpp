#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_panel.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_structural_commit.h"
#include "orv_canvas_ui/src/features/design/screen/layers/layer_list_side.h"
#include "orv_canvas_ui/src/features/design/screen/layers/layer_picture.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/workspace/layer_panel/nome_livello.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/rinomina_livello_dialog.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"

namespace orv::ui {
namespace {

void appendContent(DesignLayer& lower, const DesignLayer& upper) {
  for (const DrawStrokePtr& stroke : upper.strokes)
    lower.strokes.push_back(std::make_shared<DrawStroke>(*stroke));
  for (const MachineStrokePtr& stroke : upper.machineStrokes)
    lower.machineStrokes.push_back(std::make_shared<MachineStroke>(*stroke));
  for (const TextElementPtr& text : upper.texts) lower.texts.push_back(std::make_shared<TextElement>(*text));
  for (const ImageElementPtr& image : upper.images) lower.images.push_back(image->copia());
}

bool hasEraser(const DesignLayer& layer) {
  return std::any_of(layer.strokes.begin(), layer.strokes.end(),
                     [](const DrawStrokePtr& stroke) { return stroke->isEraser; });
}

// "float:<i>" names that floating sheet when it exists; every other key the active sheet.
int sheetOfKey(const CanvasStateAccessors& a, const QString& key) {
  if (key.startsWith(QStringLiteral("float:"))) {
    bool ok = false;
    const int index = key.mid(6).toInt(&ok);
    const auto& sheets = a._canvasSheets();
    if (ok && sheets && index >= 0 && index < static_cast<int>(sheets->length())) return index;
  }
  return a._activeCanvasSheetIdx();
}

std::vector<int> chosenPositions(const CanvasStateAccessors& a, const QSet<QString>& chosen) {
  std::vector<int> positions;
  const DesignLayerListPtr layers = a._docLayers();
  for (int i = 0; i < static_cast<int>(layers->length()); ++i) {
    if (chosen.contains((*layers)[static_cast<std::size_t>(i)]->id)) positions.push_back(i);
  }
  return positions;
}

// The panel's duplicate moves and lifts on its own: its strokes are new objects.
DesignLayerPtr withOwnStrokes(DesignLayerPtr layer) {
  for (DrawStrokePtr& stroke : layer->strokes) stroke = stroke->copyWith({});
  for (MachineStrokePtr& stroke : layer->machineStrokes)
    stroke = std::make_shared<MachineStroke>(stroke->dots, stroke->ink);
  return layer;
}

int panelIndexOfLayer(const CanvasStateAccessors& a, const QString& id) {
  const DesignLayerListPtr layers = a._docLayers();
  for (int i = 0; i < static_cast<int>(layers->length()); ++i) {
    if ((*layers)[static_cast<std::size_t>(i)]->id == id) return i;
  }
  return -1;
}

DesignLayerPtr panelLayerWithId(const CanvasStateAccessors& a, const QString& id) {
  const int index = panelIndexOfLayer(a, id);
  return index < 0 ? nullptr : (*a._docLayers())[static_cast<std::size_t>(index)];
}

}  // namespace

std::vector<LayerMenuEntry> layerMenuEntries(int layerCount) {
  std::vector<LayerMenuEntry> out = {{QStringLiteral("design.layer_duplicate"), kLayerDuplicate},
                                     {QStringLiteral("design.layer_menu_rename"), kLayerRename},
                                     {QStringLiteral("design.layer_flatten"), kLayerFlatten},
                                     {QStringLiteral("design.layer_group_menu"), kLayerGroup}};
  if (layerCount >= 2) out.push_back({QStringLiteral("common.delete"), kLayerDelete});
  return out;
}

void DesignScreenLayerPanel::_duplicateLayerAt(int index) {
  CanvasStateAccessors a(s_);
  const DesignLayerListPtr layers = a._docLayers();
  if (index < 0 || index >= static_cast<int>(layers->length())) return;
  DesignScreenLayersMgmt mgmt(s_);
  if (!mgmt._ensureRoomForOneMoreLayer()) return;
  const std::vector<DesignLayerPtr> before = layers->items();
  const DesignLayerPtr copy = withOwnStrokes((*layers)[static_cast<std::size_t>(index)]->duplicateShallow());
  DesignScreenCommandHost(s_).mutate([&] {
    layers->insert(static_cast<std::size_t>(index + 1), copy);
    a._docActiveLayerIdx(index + 1);
  });
  mgmt._commitLayerListHistory(index + 1, layers->items(), before, layers);
  DesignScreenRaster(s_)._invalidateAllLayerCaches();
}

void DesignScreenLayerPanel::_mergeLayers() {
  CanvasStateAccessors a(s_);
  const DesignLayerListPtr layers = a._docLayers();
  if (layers->length() < 2) return;
  const QSizeF sheet = DesignScreenFloatingSheets(s_)._sheetContentPaintSize(a._activeCanvasSheetIdx());
  const std::optional<QImage> picture =
      mergedPicture(layers->items(), sheet, std::max(1, s_._exportPixelScale));
  if (!picture) return;
  auto merged = std::make_shared<DesignLayer>();
  merged->name = QStringLiteral("Merged");
  auto image = std::make_shared<ImageElement>();
  image->image = *picture;
  image->position = QPointF(0, 0);
  image->size = sheet;
  merged->images.push_back(image);
  const std::vector<DesignLayerPtr> before = layers->items();
  DesignScreenCommandHost(s_).mutate([&] {
    layers->clear();
    layers->add(merged);
    a._docActiveLayerIdx(0);
    a._selectedImageId(std::nullopt);
  });
  DesignScreenLayersMgmt(s_)._commitLayerListHistory(0, layers->items(), before, layers);
  DesignScreenRaster(s_)._invalidateAllLayerCaches();
}

QFuture<void> DesignScreenLayerPanel::_renameLayerAt(int index) {
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  if (index < 0 || index >= static_cast<int>(layers->length())) return QtFuture::makeReadyFuture();
  const DesignLayerPtr layer = (*layers)[static_cast<std::size_t>(index)];
  const QString shown = nomeLivelloMostrato(layer->name);
  QFuture<std::optional<QString>> answer =
      showCanvasDialog<QString>(s_._screenWidget, [&](CanvasDialogClose<QString> close) -> QWidget* {
        auto* dialog = new RinominaLivelloDialog(shown);
        dialog->setWindowFlags(Qt::Widget);
        QObject::connect(dialog, &QDialog::finished, dialog,
                         [dialog, close] { close(dialog->nomeSalvato()); });
        return dialog;
      });
  DesignScreenState* state = &s_;
  return answer.then(QCoreApplication::instance(),
                     [state, alive = s_._aliveToken(), id = layer->id](const std::optional<QString>& name) {
                       if (alive.isAlive())
                         DesignScreenLayerPanel(*state)._applyLayerRename(id, name.value_or(QString()));
                     });
}

void DesignScreenLayerPanel::_applyLayerRename(const QString& layerId, const QString& answer) {
  const QString name = answer.trimmed();
  const DesignLayerPtr layer = panelLayerWithId(CanvasStateAccessors(s_), layerId);
  if (name.isEmpty() || !layer || name == nomeLivelloMostrato(layer->name)) return;
  DesignScreenCommandHost(s_).mutate([&] { layer->name = name; });
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
}

void DesignScreenLayerPanel::_runLayerContextAction(int value, const QString& layerId) {
  const CanvasStateAccessors a(s_);
  const int index = panelIndexOfLayer(a, layerId);
  if (index < 0) return;
  switch (value) {
    case kLayerDuplicate:
      _duplicateLayerAt(index);
      break;
    case kLayerRename:
      _renameLayerAt(index);
      break;
    case kLayerDelete:
      DesignScreenLayersMgmt(s_)._removeLayer(index);
      break;
    case kLayerFlatten:
      DesignScreenExport(s_)._flattenLayerAt(index);
      break;
    case kLayerGroup:
      DesignScreenExport(s_)._promptLayerGroup(index);
      break;
    default:
      break;
  }
}

void DesignScreenLayerPanel::_mergeDown() {
  CanvasStateAccessors a(s_);
  const int upper = a._docActiveLayerIdx();
  const DesignLayerListPtr layers = a._docLayers();
  if (upper <= 0 || upper >= static_cast<int>(layers->length())) {
    DesignScreenLayout(s_)._snack(S::current()->t(QStringLiteral("design.merge_down_none")));
    return;
  }
  // Erasing strokes of the upper layer would erase the lower layer's ink once merged;
  // such a layer is first flattened into a picture, and merged only once that is done.
  if (hasEraser(*(*layers)[static_cast<std::size_t>(upper)])) {
    _flattenThenMergeDown(upper);
    return;
  }
  DesignScreenStructuralCommit structural(s_);
  const LayerListSide before = layerListSideOf(s_);
  const std::vector<DesignLayerPtr> snapBefore = structural._structSnapshot(layers->items());
  DesignScreenCommandHost(s_).mutate([&] {
    appendContent(*(*layers)[static_cast<std::size_t>(upper - 1)],
                  *(*layers)[static_cast<std::size_t>(upper)]);
    layers->removeAt(static_cast<std::size_t>(upper));
    a._docActiveLayerIdx(upper - 1);
    a._selectedImageId(std::nullopt);
  });
  commitLayerListChange(s_, before, snapBefore);
  DesignScreenRaster(s_)._invalidateAllLayerCaches();
}

QCoro::Task<void> DesignScreenLayerPanel::_flattenThenMergeDown(int index) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  co_await DesignScreenExport(s)._flattenLayerAtAsync(index);
  if (!alive.isAlive()) co_return;
  CanvasStateAccessors a(s);
  const DesignLayerListPtr layers = a._docLayers();
  if (a._docActiveLayerIdx() != index || index >= static_cast<int>(layers->length())) co_return;
  if (!hasEraser(*(*layers)[static_cast<std::size_t>(index)])) DesignScreenLayerPanel(s)._mergeDown();
}

QCoro::Task<void> DesignScreenLayerPanel::_unisciLivelliScelti(QString key) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  CanvasStateAccessors a(s);
  if (a._onMannequinCanvas() || sheetOfKey(a, key) != a._activeCanvasSheetIdx()) co_return;
  const QSet<QString> chosen = s._selectedLayerIdsByKey.value(key);
  if (chosen.size() < 2) co_return;
  s._selectedLayerIdsByKey.remove(key);
  s._selectedLayerIds.clear();
  a._selectedLayerBounds(std::nullopt);
  for (qsizetype round = 0; round < chosen.size(); ++round) {
    if (!alive.isAlive()) co_return;
    const std::vector<int> positions = chosenPositions(a, chosen);
    if (positions.size() < 2) break;
    const int top = positions.back();
    const int below = positions[positions.size() - 2];
    // A drop position counted with the layer in place: just above `below`.
    if (top != below + 1) DesignScreenLayersMgmt(s)._reorderLayer(top, below + 1);
    a._docActiveLayerIdx(below + 1);
    const QString id = (*a._docLayers())[static_cast<std::size_t>(below + 1)]->id;
    const std::size_t count = a._docLayers()->length();
    DesignScreenLayerPanel(s)._mergeDown();
    for (int tries = 0; a._docLayers()->length() == count && tries < kMergePollTries; ++tries) {
      co_await delay(s._timers(), kMergePollMicros);
      if (!alive.isAlive()) co_return;
    }
    const bool stillThere = std::any_of(a._docLayers()->begin(), a._docLayers()->end(),
                                        [&](const DesignLayerPtr& layer) { return layer->id == id; });
    if (stillThere) break;
  }
  if (!alive.isAlive()) co_return;
  DesignScreenLayout(s)._snack(S::current()->t(QStringLiteral("design.layers_merged")), 3, true);
  DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
}

}  // namespace orv::ui

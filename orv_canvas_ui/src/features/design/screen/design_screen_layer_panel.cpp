#include "orv_canvas_ui/src/features/design/screen/design_screen_layer_panel.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_structural_commit.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_typed_history.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

// The layer list, active index and selected image at one moment, as deep copies.
struct MergeSide {
  std::vector<DesignLayerPtr> layers;
  int active = 0;
  std::optional<QString> selected;
};

MergeSide sideOf(const CanvasStateAccessors& a) {
  MergeSide side;
  for (const DesignLayerPtr& layer : *a._docLayers()) side.layers.push_back(layer->copyStructure());
  side.active = a._docActiveLayerIdx();
  side.selected = a._selectedImageId();
  return side;
}

void restoreSide(DesignScreenState& s, const MergeSide& side) {
  DesignScreenCommandHost(s).mutate([&] {
    CanvasStateAccessors a(s);
    std::vector<DesignLayerPtr> fresh;
    for (const DesignLayerPtr& layer : side.layers) fresh.push_back(layer->copyStructure());
    const DesignLayerListPtr live = a._docLayers();
    live->clear();
    live->addAll(fresh);
    a._docActiveLayerIdx(side.active);
    a._selectedImageId(side.selected);
  });
  DesignScreenRaster(s)._invalidateAllLayerCaches();
}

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

}  // namespace

void DesignScreenLayerPanel::_duplicateLayerAt(int index) {
  CanvasStateAccessors a(s_);
  const DesignLayerListPtr layers = a._docLayers();
  if (index < 0 || index >= static_cast<int>(layers->length())) return;
  if (!DesignScreenLayersMgmt(s_)._ensureRoomForOneMoreLayer()) return;
  DesignScreenCommandHost(s_).mutate([&] {
    layers->insert(static_cast<std::size_t>(index + 1),
                   (*layers)[static_cast<std::size_t>(index)]->duplicateShallow());
    a._docActiveLayerIdx(index + 1);
  });
  DesignScreenRaster(s_)._invalidateAllLayerCaches();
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
  // such a layer is first flattened into a picture, which this editor cannot do yet.
  if (hasEraser(*(*layers)[static_cast<std::size_t>(upper)])) {
    DesignScreenLayout(s_)._snack(S::current()->t(QStringLiteral("design.layer_flatten_failed")));
    return;
  }
  DesignScreenStructuralCommit structural(s_);
  const MergeSide before = sideOf(a);
  const std::vector<DesignLayerPtr> snapBefore = structural._structSnapshot(layers->items());
  DesignScreenCommandHost(s_).mutate([&] {
    appendContent(*(*layers)[static_cast<std::size_t>(upper - 1)],
                  *(*layers)[static_cast<std::size_t>(upper)]);
    layers->removeAt(static_cast<std::size_t>(upper));
    a._docActiveLayerIdx(upper - 1);
    a._selectedImageId(std::nullopt);
  });
  const MergeSide after = sideOf(a);
  DesignScreenState* state = &s_;
  auto undo = [state, before] { restoreSide(*state, before); };
  auto redo = [state, after] { restoreSide(*state, after); };
  CanvasCommandPtr command =
      structural._structuralCommandFor(structural._structSnapshot(layers->items()), snapBefore, before.active,
                                       after.active, before.selected, after.selected);
  if (command) {
    DesignScreenTypedHistory(s_)._commitTyped(std::move(command), std::move(redo), std::move(undo));
  } else {
    DesignScreenLayersMgmt(s_)._commitHistory(std::move(undo), std::move(redo));
  }
  DesignScreenRaster(s_)._invalidateAllLayerCaches();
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

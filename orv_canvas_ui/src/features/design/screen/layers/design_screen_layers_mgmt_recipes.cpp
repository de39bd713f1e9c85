// The history steps of layer and image changes made elsewhere in the editor, and the
// layer moves and removals that record their own.

#include <QtMath>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/commands/canvas_commands.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_structural_commit.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_tela_grande.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/model/corpo3d_regole_livello.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

int clampIndex(int index, std::size_t length) {
  return std::clamp(index, 0, static_cast<int>(length));
}

void clampActive(DesignScreenState& s) {
  DesignScreenCommandHost(s).clampActiveLayerIndex();
}

bool negligible(const ImageElement& image, QPointF position, QSizeF size, double rotation) {
  const QPointF moved = image.position - position;
  return std::hypot(moved.x(), moved.y()) < 0.5 && std::abs(image.size.width() - size.width()) < 0.5 &&
         std::abs(image.size.height() - size.height()) < 0.5 && std::abs(image.rotation - rotation) < 0.001;
}

}  // namespace

void DesignScreenLayersMgmt::_commitImageTransformHistory(const ImageElement& image) {
  const QPointF position = s_._imageStartPosition;
  const QSizeF size = s_._imageStartSize;
  const double rotation = s_._imageStartRotation;
  // The start pose belongs to one gesture of one image: it is spent by this commit, and a
  // pose recorded for another image is not this one's start.
  const bool ownStart = s_._imageStartImageId == image.id;
  s_._imageStartSize = QSizeF(0, 0);
  s_._imageStartImageId.reset();
  if (!ownStart || size.isEmpty() || negligible(image, position, size, rotation)) return;
  const QString id = image.id;
  const QPointF endPosition = image.position;
  const QSizeF endSize = image.size;
  const double endRotation = image.rotation;
  DesignScreenState* state = &s_;
  const auto pose = [state, id](QPointF p, QSizeF sz, double rot) {
    DesignScreenCommandHost host(*state);
    const ImageElementPtr found = host.findImageById(id);
    if (!found) return;
    host.mutate([&] {
      found->position = p;
      found->size = sz;
      found->rotation = rot;
    });
    host.bumpImageHandles();
  };
  CanvasCommandPtr command =
      CanvasCommands::imageTransform(id, CanvasCommands::geomJson(position, size, rotation),
                                     CanvasCommands::geomJson(endPosition, endSize, endRotation));
  DesignScreenTypedHistory(s_)._commitTyped(
      std::move(command),
      [pose, endPosition, endSize, endRotation] { pose(endPosition, endSize, endRotation); },
      [pose, position, size, rotation] { pose(position, size, rotation); });
}

void DesignScreenLayersMgmt::_commitImageFlipHistory(const QString& imageId, bool horizontal) {
  DesignScreenState* state = &s_;
  const auto flip = [state, imageId, horizontal] {
    DesignScreenCommandHost host(*state);
    const ImageElementPtr found = host.findImageById(imageId);
    if (!found) return;
    host.mutate([&] { (horizontal ? found->flipX : found->flipY) ^= true; });
    host.bumpImageHandles();
  };
  DesignScreenTypedHistory(s_)._commitTyped(CanvasCommands::imageFlip(imageId, horizontal), flip, flip);
}

void DesignScreenLayersMgmt::_commitLayerRemovalHistory(int index, const DesignLayerPtr& layer,
                                                        const DesignLayerListPtr& layers) {
  std::vector<DesignLayerPtr> withLayer = layers->items();
  if (!holdsLayer(*layers, layer)) {
    withLayer.insert(withLayer.begin() + clampIndex(index, withLayer.size()), layer);
  }
  DesignScreenStructuralCommit structural(s_);
  CanvasCommandPtr command = structural._structuralCommandFor(structural._structSnapshot(layers->items()),
                                                              structural._structSnapshot(withLayer));
  DesignScreenState* state = &s_;
  auto undo = [state, index, layer, layers] {
    DesignScreenCommandHost(*state).mutate([&] {
      if (!holdsLayer(*layers, layer))
        layers->insert(static_cast<std::size_t>(clampIndex(index, layers->length())), layer);
    });
  };
  auto redo = [state, layer, layers] {
    DesignScreenCommandHost(*state).mutate([&] {
      if (layers->length() < 2) return;
      layers->remove(layer);
      clampActive(*state);
    });
  };
  // The step names the layer: its undo and redo make only that layer's pixels again.
  if (command) {
    DesignScreenTypedHistory(s_)._commitTyped(std::move(command), std::move(redo), std::move(undo),
                                              layer->id);
  } else {
    _commitHistory(std::move(undo), std::move(redo), layer->id);
  }
}

void DesignScreenLayersMgmt::_commitLayerListHistory(int activeIndex,
                                                     const std::vector<DesignLayerPtr>& after,
                                                     const std::vector<DesignLayerPtr>& before,
                                                     const DesignLayerListPtr& live) {
  DesignScreenStructuralCommit structural(s_);
  const std::optional<QString> selected = CanvasStateAccessors(s_)._selectedImageId();
  CanvasCommandPtr command =
      structural._structuralCommandFor(structural._structSnapshot(after), structural._structSnapshot(before),
                                       activeIndex, activeIndex, selected, selected, true);
  DesignScreenState* state = &s_;
  const auto restore = [state, activeIndex, live](const std::vector<DesignLayerPtr>& layers) {
    DesignScreenCommandHost(*state).mutate([&] {
      live->clear();
      live->addAll(layers);
      CanvasStateAccessors a(*state);
      const int last = std::max(0, static_cast<int>(live->length()) - 1);
      a._docActiveLayerIdx(std::clamp(activeIndex, 0, last));
      state->_selectedLayerIds.clear();
      a._selectedLayerBounds(std::nullopt);
      a._layerSelectionAngle(0);
    });
  };
  auto undo = [restore, before] { restore(before); };
  auto redo = [restore, after] { restore(after); };
  if (command) {
    DesignScreenTypedHistory(s_)._commitTyped(std::move(command), std::move(redo), std::move(undo));
  } else {
    _commitHistory(std::move(undo), std::move(redo));
  }
}

void DesignScreenLayersMgmt::_reorderLayer(int oldIndex, int newIndex) {
  CanvasStateAccessors a(s_);
  const DesignLayerListPtr layers = a._docLayers();
  if (oldIndex < 0 || oldIndex >= static_cast<int>(layers->length())) return;
  const int target = oldIndex < newIndex ? newIndex - 1 : newIndex;
  if (!spostamentoConCorpo3d(*layers, oldIndex, target)) return;
  const DesignLayerPtr active = a._activeLayer();
  rebuild([&] {
    a._docActiveLayerIdx(reorderDesignLayers(active ? active->id : QString(), *layers, newIndex, oldIndex));
  });
  DesignScreenRaster(s_)._invalidateAllLayerCaches();
  // An open layer panel shows the new order (and the active row) at once.
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
  if (target == oldIndex) return;
  DesignScreenState* state = &s_;
  const auto move = [state, layers](int from, int to) {
    DesignScreenCommandHost(*state).mutate([&] { moveDesignLayer(*layers, from, to); });
  };
  CanvasCommandPtr command =
      CanvasCommands::layerMove(DesignScreenTypedHistory(s_)._historySheetIndex(), oldIndex, target);
  DesignScreenTypedHistory(s_)._commitTyped(
      std::move(command), [move, oldIndex, target] { move(oldIndex, target); },
      [move, oldIndex, target] { move(target, oldIndex); });
}

void DesignScreenLayersMgmt::_removeLayer(int index) {
  CanvasStateAccessors a(s_);
  const DesignLayerListPtr layers = a._docLayers();
  if (layers->length() < 2 || index < 0 || index >= static_cast<int>(layers->length())) return;
  DesignLayerPtr removed;
  rebuild([&] {
    removed = layers->removeAt(static_cast<std::size_t>(index));
    if (a._docActiveLayerIdx() >= static_cast<int>(layers->length()))
      a._docActiveLayerIdx(static_cast<int>(layers->length()) - 1);
  });
  // The other layers keep their pixels; only the one taken out is let go.
  DesignScreenRaster(s_)._invalidateLayerCache(removed->id, true);
  _commitLayerRemovalHistory(index, removed, layers);
}

bool DesignScreenLayersMgmt::_ensureRoomForOneMoreLayer() {
  const int cap = DesignScreenTelaGrande(s_)._livelliPossibiliAdesso();
  if (static_cast<int>(CanvasStateAccessors(s_)._docLayers()->length()) < cap) return true;
  DesignScreenLayout(s_)._snack(S::current()->t(QStringLiteral("design.layer_cap_export_quality")));
  return false;
}

void DesignScreenLayersMgmt::_addLayer() {
  DesignScreenLayersTyped(s_)._addDraftLayer();
}

}  // namespace orv::ui

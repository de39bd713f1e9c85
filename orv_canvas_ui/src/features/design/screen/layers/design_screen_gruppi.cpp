#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_gruppi.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_publication.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_panel.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_structural_commit.h"
#include "orv_canvas_ui/src/features/design/screen/layers/screen_layer_lookups.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/stencil_versioni.h"

namespace orv::ui {
namespace {

ImageBlendMode blendNamedOrNormal(const QString& name) {
  for (const ImageBlendMode mode : allImageBlendModes())
    if (imageBlendModeName(mode) == name) return mode;
  return ImageBlendMode::normal;
}

}  // namespace

std::vector<DesignLayerPtr> DesignScreenGruppi::layers() const {
  return CanvasStateAccessors(s_)._docLayers()->items();
}

StatoDeiGruppi DesignScreenGruppi::_statoDeiGruppi() const {
  StatoDeiGruppi out;
  for (const DesignLayerPtr& layer : layers())
    out.push_back({layer->fusioneGruppo, layer->groupId, layer, layer->opacitaGruppo, layer->visible});
  return out;
}

void DesignScreenGruppi::_rimettiGruppi(const DesignLayerListPtr& list, const StatoDeiGruppi& state) {
  CanvasStateAccessors a(s_);
  const DesignLayerPtr active = a._activeLayer();
  DesignScreenCommandHost(s_).mutate([&] {
    std::vector<DesignLayerPtr> order;
    for (const StatoGruppoLivello& record : state) {
      record.livello->groupId = record.gruppo;
      record.livello->opacitaGruppo = record.opacita;
      record.livello->fusioneGruppo = record.fusione;
      record.livello->visible = record.visibile;
      order.push_back(record.livello);
    }
    list->clear();
    list->addAll(order);
    const auto at = std::find(order.begin(), order.end(), active);
    if (at != order.end() && list == a._docLayers())
      a._docActiveLayerIdx(static_cast<int>(at - order.begin()));
  });
  _dopoGruppi();
}

void DesignScreenGruppi::_passoDeiGruppi(const StatoDeiGruppi& before,
                                         const std::vector<DesignLayerPtr>& snapshotBefore) {
  const DesignLayerListPtr list = CanvasStateAccessors(s_)._docLayers();
  const StatoDeiGruppi after = _statoDeiGruppi();
  DesignScreenState* state = &s_;
  auto undo = [state, list, before] { DesignScreenGruppi(*state)._rimettiGruppi(list, before); };
  auto redo = [state, list, after] { DesignScreenGruppi(*state)._rimettiGruppi(list, after); };
  const CanvasStateAccessors a(s_);
  DesignScreenStructuralCommit structural(s_);
  CanvasCommandPtr command = structural._structuralCommandFor(
      structural._structSnapshot(list->items()), snapshotBefore, a._docActiveLayerIdx(),
      a._docActiveLayerIdx(), a._selectedImageId(), a._selectedImageId());
  if (command) {
    DesignScreenTypedHistory(s_)._commitTyped(std::move(command), std::move(redo), std::move(undo));
  } else {
    DesignScreenLayersMgmt(s_)._commitHistory(std::move(undo), std::move(redo));
  }
}

void DesignScreenGruppi::_cambiaGruppi(const std::function<void()>& change) {
  const StatoDeiGruppi before = _statoDeiGruppi();
  const std::vector<DesignLayerPtr> snapshot = DesignScreenStructuralCommit::_structSnapshot(layers());
  DesignScreenCommandHost(s_).mutate(change);
  _passoDeiGruppi(before, snapshot);
  _dopoGruppi();
}

void DesignScreenGruppi::_dopoGruppi() {
  DesignScreenRaster(s_)._invalidateAllLayerCaches();
  DesignScreenMetalDocSync(s_)._metalDocScheduleSync();
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenGruppi::replaceLayers(const std::vector<DesignLayerPtr>& order,
                                       const DesignLayerPtr& active) {
  CanvasStateAccessors a(s_);
  const DesignLayerListPtr list = a._docLayers();
  list->clear();
  list->addAll(order);
  const auto at = std::find(order.begin(), order.end(), active);
  if (at != order.end()) a._docActiveLayerIdx(static_cast<int>(at - order.begin()));
}

void DesignScreenGruppi::_raggruppaScelti(const QString& key) {
  const QSet<QString> chosen = s_._selectedLayerIdsByKey.value(key);
  if (chosen.size() < 2) return;
  const QString groupId = DesignScreenBridgePublication(s_)._generateGroupName();
  const DesignLayerPtr active = CanvasStateAccessors(s_)._activeLayer();
  std::vector<QString> ids;
  for (const DesignLayerPtr& layer : layers())
    if (chosen.contains(layer->id)) ids.push_back(layer->id);
  _cambiaGruppi([&] {
    replaceLayers(raggruppa(layers(), ids, groupId), active);
    s_._collapsedGroupIds.remove(groupId);
    s_._focusedGroupId = groupId;
    s_._selectedLayerIds.clear();
    s_._selectedLayerIdsByKey.remove(key);
  });
}

void DesignScreenGruppi::_mostraSoloVersione(const QString& groupId, const QString& layerId) {
  _cambiaGruppi([&] {
    for (const DesignLayerPtr& layer : livelliDelGruppo(layers(), groupId))
      layer->visible = layer->id == layerId;
  });
}

void DesignScreenGruppi::_metteInFuocoGruppo(const QString& groupId) {
  s_._focusedGroupId = s_._focusedGroupId == groupId ? std::nullopt : std::optional<QString>(groupId);
  s_._collapsedGroupIds.remove(groupId);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenGruppi::_mostraGruppo(const QString& groupId, bool visible) {
  _cambiaGruppi([&] { mostraGruppo(layers(), groupId, visible); });
}

void DesignScreenGruppi::_impostaGruppo(const QString& groupId, bool fine,
                                        const std::optional<QString>& fusione,
                                        std::optional<double> opacita) {
  const std::optional<ImageBlendMode> blend =
      fusione ? std::optional<ImageBlendMode>(blendNamedOrNormal(*fusione)) : std::nullopt;
  const ModificaGruppoInCorso pending = s_._modificaGruppoInCorso.value_or(
      ModificaGruppoInCorso{DesignScreenStructuralCommit::_structSnapshot(layers()), _statoDeiGruppi()});
  DesignScreenCommandHost(s_).mutate([&] { impostaGruppo(layers(), groupId, blend, opacita); });
  if (fine) {
    s_._modificaGruppoInCorso.reset();
    _passoDeiGruppi(pending.second, pending.first);
  } else {
    s_._modificaGruppoInCorso = pending;
  }
  _dopoGruppi();
}

void DesignScreenGruppi::_selezionaLivelliDelGruppo(const QString& groupId) {
  const std::vector<DesignLayerPtr> members = livelliDelGruppo(layers(), groupId);
  if (members.empty()) return;
  QSet<QString> ids;
  for (const DesignLayerPtr& layer : members) ids.insert(layer->id);
  DesignScreenImageHelpers(s_)._selectLayersMulti(ids);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenGruppi::_unisciGruppo(const QString& groupId) {
  const std::vector<DesignLayerPtr> members = livelliDelGruppo(layers(), groupId);
  if (members.size() < 2) return;
  const QString key = QStringLiteral("active");
  QSet<QString> ids;
  for (const DesignLayerPtr& layer : members) ids.insert(layer->id);
  s_._selectedLayerIdsByKey[key] = ids;
  // The task runs on by itself; the merge checks between its steps that the editor lives.
  DesignScreenLayerPanel(s_)._unisciLivelliScelti(key);
}

std::function<void(const QString&)> DesignScreenGruppi::_raggruppaSceltiAzione() {
  DesignScreenState* state = &s_;
  return [state, alive = s_._aliveToken()](const QString& key) {
    if (alive.isAlive()) DesignScreenGruppi(*state)._raggruppaScelti(key);
  };
}

void DesignScreenGruppi::_registraGruppi(DesignScreenBridge& bridge) {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const auto bind = [&](auto& slot, auto action) {
    if (slot) return;
    slot = [state, alive, action](const auto&... args) {
      if (alive.isAlive()) action(DesignScreenGruppi(*state), args...);
    };
  };
  bind(bridge.showOnlyGroupLayer, [](DesignScreenGruppi g, const QString& layerId) {
    for (const DesignLayerPtr& layer : g.layers())
      if (layer->id == layerId && layer->inUnGruppo()) return g._mostraSoloVersione(*layer->groupId, layerId);
  });
  bind(bridge.toggleSelectedGroup,
       [](DesignScreenGruppi g, const QString& id) { g._metteInFuocoGruppo(id); });
  bind(bridge.setGroupVisible,
       [](DesignScreenGruppi g, const QString& id, bool visible) { g._mostraGruppo(id, visible); });
  bind(bridge.setGroupBlendAndOpacity,
       [](DesignScreenGruppi g, const QString& id, bool fine, const std::optional<QString>& fusione,
          std::optional<double> opacita) { g._impostaGruppo(id, fine, fusione, opacita); });
  bind(bridge.selectGroupLayers,
       [](DesignScreenGruppi g, const QString& id) { g._selezionaLivelliDelGruppo(id); });
  bind(bridge.mergeGroup, [](DesignScreenGruppi g, const QString& id) { g._unisciGruppo(id); });
  bind(bridge.dissolveGroup, [](DesignScreenGruppi g, const QString& id) { g._sciogliGruppo(id); });
  if (!bridge.groupChosenLayers) bridge.groupChosenLayers = _raggruppaSceltiAzione();
}

void DesignScreenGruppi::_sciogliGruppo(const QString& groupId) {
  _cambiaGruppi([&] { sciogliGruppo(layers(), groupId); });
  s_._focusedGroupId.reset();
  s_._collapsedGroupIds.remove(groupId);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenGruppi::_versioneStencil(const QString& photoImageId, const QString& versionImageId,
                                          const QString& label) {
  const std::vector<DesignLayerPtr> all = layers();
  const auto holder = std::find_if(all.begin(), all.end(), [&](const DesignLayerPtr& layer) {
    return holdsImage(*layer, versionImageId);
  });
  if (holder == all.end()) return;
  const DesignLayerPtr version = *holder;
  const QString groupId = gruppoVersioniDi(photoImageId);
  const std::vector<DesignLayerPtr> members = livelliDelGruppo(all, groupId);
  std::int64_t highest = 0;
  for (const DesignLayerPtr& layer : members) highest = std::max(highest, numeroVersione(layer->name));
  const DesignLayerPtr active = CanvasStateAccessors(s_)._activeLayer();
  _cambiaGruppi([&] {
    for (const DesignLayerPtr& layer : members) layer->visible = false;
    version->name = nomeVersioneStencil(highest + 1, label);
    version->visible = true;
    std::vector<QString> ids = idsOf(members);
    ids.push_back(version->id);
    replaceLayers(raggruppa(layers(), ids, groupId), active);
  });
}

ImageElementPtr DesignScreenGruppi::_fotoDellaVersione(const ImageElement& image) const {
  const QString prefix = QString::fromLatin1(kStencilVersioniPrefix);
  for (const DesignLayerPtr& layer : layers()) {
    if (!layer->groupId || !layer->groupId->startsWith(prefix) || !holdsImage(*layer, image.id)) continue;
    return DesignScreenCommandHost(s_).findImageById(layer->groupId->mid(prefix.size()));
  }
  return nullptr;
}

}  // namespace orv::ui

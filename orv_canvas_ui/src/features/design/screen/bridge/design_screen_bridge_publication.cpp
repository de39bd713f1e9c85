#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_publication.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_componi.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_rail.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_share.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_pro.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_dentro_la_linea.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_filtri_livello.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_gruppi.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_mirror.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_panel.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_stencil_export.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_maschera.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_al_tocco.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

bool fitsPaper(double w, double h, QSizeF paper) {
  constexpr double kTolerance = 1.5;
  const auto fits = [&](double pw, double ph) { return w <= pw + kTolerance && h <= ph + kTolerance; };
  return fits(paper.width(), paper.height()) || fits(paper.height(), paper.width());
}

std::optional<ImageBlendMode> blendNamed(const QString& name) {
  for (const ImageBlendMode mode : allImageBlendModes()) {
    if (imageBlendModeName(mode) == name) return mode;
  }
  return std::nullopt;
}

std::optional<int> indexOfLayer(const DesignLayerListPtr& layers, const QString& id) {
  if (!layers) return std::nullopt;
  for (std::size_t i = 0; i < layers->length(); ++i) {
    if ((*layers)[i]->id == id) return int(i);
  }
  return std::nullopt;
}

void bumpRepaint(DesignScreenState& s) {
  s._canvasRepaintTick->setValue(s._canvasRepaintTick->value() + 1);
}

}  // namespace

QString paperTierForMm(double widthMm, double heightMm) {
  if (fitsPaper(widthMm, heightMm, {210, 297})) return QStringLiteral("A4");
  if (fitsPaper(widthMm, heightMm, {297, 420})) return QStringLiteral("A3");
  return QStringLiteral("A2");
}

int paperTierPages(const QString& tier) {
  // A4 sheets side by side: A3 is two of them, A2 two by two.
  if (tier == QStringLiteral("A2")) return 4;
  if (tier == QStringLiteral("A3")) return 2;
  return 1;
}

QString generateGroupName(const std::vector<DesignLayerPtr>& layers) {
  QSet<QString> taken;
  for (const DesignLayerPtr& layer : layers) {
    if (layer->inUnGruppo()) taken.insert(*layer->groupId);
  }
  for (int n = 1;; ++n) {
    const QString name = QStringLiteral("G%1").arg(n);
    if (!taken.contains(name)) return name;
  }
}

QString DesignScreenBridgePublication::_generateGroupName() {
  const DesignLayerListPtr layers = s_._doc().activeSheetLayers();
  return layers ? generateGroupName(layers->items()) : QStringLiteral("G1");
}

void DesignScreenBridgePublication::_publishLayerRows(DesignScreenBridge& bridge) {
  DesignDocumentModel& doc = s_._doc();
  const DesignLayerListPtr layers = doc.activeSheetLayers();
  const int active = doc.activeSheetLayerIndex();
  LayerRowsInput input{
      .activeIndex = active,
      .paintSize = DesignScreenFloatingSheets(s_)._sheetContentPaintSize(doc.activeSheetIndex()),
      .picked = s_._selectedLayerIdsByKey.value(QStringLiteral("active")),
      .multiSelection = s_._selectedLayerIds,
      .thumbnails = &s_._layerThumbs};
  if (layers && layers->length() > 0)
    input.activeLayerId = (*layers)[std::size_t(clampedActiveIndex(active, int(layers->length())))]->id;
  bridge.layers = layers ? buildLayerRows(layers->items(), input) : std::vector<LayerInfo>{};
  for (std::size_t i = 0; layers && i < bridge.layers.size() && i < layers->length(); ++i)
    if (bridge.layers[i].mask)
      bridge.layers[i].mask = DesignScreenMaschera(s_)._infoMaschera(*(*layers)[i], input.paintSize);
  bridge.collapsedGroupIds.assign(s_._collapsedGroupIds.begin(), s_._collapsedGroupIds.end());
  std::sort(bridge.collapsedGroupIds.begin(), bridge.collapsedGroupIds.end());
  // The focused group shows only while some layer of the list still carries it.
  bridge.selectedGroupId.reset();
  if (s_._focusedGroupId && layers) {
    for (const DesignLayerPtr& layer : *layers)
      if (layer->groupId == s_._focusedGroupId) bridge.selectedGroupId = s_._focusedGroupId;
  }
  publishZoneRows(bridge);
  publishFloatingRows(bridge);
}

void DesignScreenBridgePublication::publishZoneRows(DesignScreenBridge& bridge) {
  DesignDocumentModel& doc = s_._doc();
  const auto& sheets = doc.sheets();
  bridge.zoneLayers.clear();
  for (const auto& [section, index] : doc.motherZoneSheetIndices) {
    if (index < 0 || index >= int(sheets->length())) continue;
    const DesignCanvasSheetPtr sheet = (*sheets)[std::size_t(index)];
    const QString name = DesignScreenBridgeZones::_nameOfSection(section);
    const bool activeSheet = index == doc.activeSheetIndex();
    LayerRowsInput input{
        .activeIndex = clampedActiveIndex(sheet->activeLayerIndex, int(sheet->layers->length())),
        .paintSize = DesignScreenFloatingSheets(s_)._sheetContentPaintSize(index),
        .mainList = false,
        .picked = s_._selectedLayerIdsByKey.value(QStringLiteral("zone:") + name),
        .multiSelection = activeSheet ? s_._selectedLayerIds : QSet<QString>{},
        .thumbnails = &s_._layerThumbs};
    bridge.zoneLayers[name] = buildLayerRows(sheet->layers->items(), input);
  }
}

void DesignScreenBridgePublication::publishFloatingRows(DesignScreenBridge& bridge) {
  const auto& sheets = s_._doc().sheets();
  bridge.floatingSheetLayers.clear();
  bridge.floatingSheetOrigins.clear();
  bridge.floatingSheetSizes.clear();
  for (int i = 0; i < int(sheets->length()); ++i) {
    const DesignCanvasSheetPtr sheet = (*sheets)[std::size_t(i)];
    if (!sheet->sceneOrigin || sheet->freeCanvas || !sheet->layers) continue;
    const QSizeF frame = floatingSheetFrameSize(sheet->frameSize, s_._activeCanvasSize);
    LayerRowsInput input{
        .activeIndex = clampedActiveIndex(sheet->activeLayerIndex, int(sheet->layers->length())),
        .paintSize = frame,
        .mainList = false,
        .picked = s_._selectedLayerIdsByKey.value(QStringLiteral("float:%1").arg(i)),
        .thumbnails = &s_._layerThumbs};
    bridge.floatingSheetLayers[i] = buildLayerRows(sheet->layers->items(), input);
    bridge.floatingSheetOrigins[i] = *sheet->sceneOrigin;
    bridge.floatingSheetSizes[i] = frame;
  }
}

void DesignScreenBridgePublication::_publishPaperTiers(DesignScreenBridge& bridge) {
  const auto tierOf = [this](WorkspaceMegaSection section) -> QString {
    const auto& zones = s_._doc().motherZoneSheetIndices;
    const auto it = zones.find(section);
    if (it == zones.end() || it->second < 0 || it->second >= int(s_._doc().sheets()->length()))
      return QStringLiteral("A4");
    const DesignScreenFloatingSheets sheets(s_);
    return paperTierForMm(sheets._sheetDocWidthMm(it->second), sheets._sheetDocHeightMm(it->second));
  };
  bridge.stencilZonePaper = tierOf(WorkspaceMegaSection::stencil);
  bridge.stencilZonePages = paperTierPages(bridge.stencilZonePaper);
  bridge.editorZonePaper = tierOf(WorkspaceMegaSection::editor);
  bridge.editorZonePages = paperTierPages(bridge.editorZonePaper);
  // The tool panel's export row names the sheets the A4 export of the editor zone prints.
  bridge.editorSheetTiles = DesignScreenShare(s_)._fogliA4DellaSezione(WorkspaceMegaSection::editor);
  // The stencil tool starts from the stencil settings the project keeps.
  const StencilWorkshopRecord workshop = s_._stencilWorkshop.value_or(StencilWorkshopRecord{});
  bridge.stencilLineThickness = workshop.lineWeight;
  bridge.stencilShadows = workshop.realism;
}

void DesignScreenBridgePublication::_publishRail(DesignScreenBridge& bridge) {
  // A photo panel stands where the rail would: the rail waits until it closes.
  bridge.photoPanelOpen = DesignScreenFotoPro(s_)._pannelloFotoAperto();
  DesignDocumentModel& doc = s_._doc();
  const DesignScreenFloatingSheets sheets(s_);
  const QPointF origin = sheets._activeSheetCraftOrigin();
  DesignScreenSelezioneAlTocco tap(s_);
  const auto outsideSheets = [&](QPointF point) { return tap._fuoriDaiFogliCraft(point); };
  // The image the selection refers to, on the sheet that owns it.
  const DesignScreenBridgeRail rail(s_);
  const ImageElementPtr image = tap._immagineDellaSelezione();
  const QPointF imageOrigin = image ? rail._craftOriginOfImage(image->id) : origin;
  bridge.selectionImageId = image ? std::optional<QString>(image->id) : std::nullopt;
  bridge.selectionImageRect =
      image ? std::optional<QRectF>(QRectF(image->position + imageOrigin, image->size)) : std::nullopt;
  bridge.selectionImageRotation = image ? image->rotation : 0;
  bridge.selectionOverImage = image && !doc.selectedImageId();
  bridge.selectionAiJobId = image ? image->aiJobId : std::nullopt;
  // An image placed from a result without its own id is known by the origin of its address.
  if (image && (!image->aiJobId || image->aiJobId->isEmpty())) {
    if (const std::optional<AiOrigineRisultato> origin = DesignScreenComponi(s_)._origineAi(image->url))
      bridge.selectionAiJobId = origin->jobId;
  }
  bridge.railOutsideSheets = true;
  if (doc.selectedImageId()) {
    bridge.selectionKind = UnifiedSelectionBridgeKind::image;
    // An image that is gone leaves the rail where it was.
    if (!image || doc.selectedImageId() != image->id) return;
    DesignScreenBridgeRail::_writeRail(
        bridge, railForImage(image->position, image->size, image->rotation, imageOrigin));
    bridge.railOutsideSheets = outsideSheets(QRectF(image->position, image->size).center() + imageOrigin);
    return;
  }
  if (const std::optional<QRectF>& bounds = doc.selectedLayerBounds()) {
    bridge.selectionKind = UnifiedSelectionBridgeKind::layer;
    DesignScreenBridgeRail::_writeRail(bridge,
                                       railForLayerBounds(*bounds, doc.layerSelectionAngle(), origin));
    bridge.railOutsideSheets = outsideSheets(bounds->center() + origin);
    return;
  }
  if (const auto contour = railForContour(s_._contourPoints, origin); contour && s_._contourClosed) {
    bridge.selectionKind = UnifiedSelectionBridgeKind::contour;
    bridge.railSceneAnchor = contour->sceneAnchor;
    bridge.railAngle = 0;
    bridge.railHeight = contour->height;
    return;
  }
  bridge.selectionKind = UnifiedSelectionBridgeKind::none;
  bridge.railSceneAnchor.reset();
  bridge.railAngle = 0;
  bridge.railHeight.reset();
}

}  // namespace orv::ui

namespace orv::ui {
namespace {

// A property change of one layer: repainted, its raster cache made again, saved later.
void afterLayerChange(DesignScreenState& s, const QString& id, bool publish) {
  DesignScreenRaster(s)._invalidateLayerCache(id);
  bumpRepaint(s);
  DesignScreenDrafts(s).scheduleDraftAutoSave();
  if (publish) DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
}

// The layer list of a mother zone named by its section, when the document has one.
DesignLayerListPtr zoneLayers(DesignScreenState& s, const QString& zone) {
  const WorkspaceMegaSection section = DesignScreenBridgeZones::_sectionForName(zone);
  const auto& zones = s._doc().motherZoneSheetIndices;
  const auto it = zones.find(section);
  if (it == zones.end()) return nullptr;
  return s._doc().layersForSheet(it->second);
}

template <typename F>
void setOnce(F& field, F value) {
  if (!field) field = std::move(value);
}

}  // namespace

void DesignScreenBridgePublication::_bindLayerCommands(DesignScreenBridge& bridge) {
  DesignScreenState* s = &s_;
  const AliveToken alive = s_._aliveToken();
  DesignScreenGruppi(s_)._registraGruppi(bridge);
  _bindLayerEditCommands(bridge);
  _bindSheetLayerCommands(bridge);
  if (!bridge.maskAction) {
    const auto action = DesignScreenMaschera(s_)._azioneMaschera();
    bridge.maskAction = [action](const QString& id, const QString& name) {
      if (const std::optional<AzioneMaschera> azione = azioneMascheraDalNome(name)) action(id, *azione);
    };
  }
  setOnce(bridge.toggleGroupCollapsed, DesignScreenBridge::ComandoTesto([s, alive](const QString& group) {
            if (!alive.isAlive()) return;
            if (!s->_collapsedGroupIds.remove(group)) s->_collapsedGroupIds.insert(group);
            DesignScreenBridgeSelectionSync(*s)._syncUnifiedSelectionBridge();
          }));
  // Finds the layer again at every call; a stale id changes nothing.
  const auto withLayer = [s, alive](const DesignLayerListPtr& layers, const QString& id, auto change) {
    if (!alive.isAlive()) return false;
    const std::optional<int> i = indexOfLayer(layers, id);
    if (!i) return false;
    return change(*(*layers)[std::size_t(*i)], *i);
  };
  setOnce(bridge.selectLayer, DesignScreenBridge::ComandoLivello([s, alive](const QString& id) {
            if (!alive.isAlive()) return;
            if (const std::optional<int> i = indexOfLayer(s->_doc().activeSheetLayers(), id))
              s->_doc().setActiveSheetLayerIndex(*i);
            bumpRepaint(*s);
            DesignScreenBridgeSelectionSync(*s)._syncUnifiedSelectionBridge();
          }));
  setOnce(bridge.setLayerVisible,
          DesignScreenBridge::ComandoLivelloBool([s, withLayer](const QString& id, bool on) {
            if (withLayer(s->_doc().activeSheetLayers(), id,
                          [&](DesignLayer& l, int) { return l.visible = on, true; }))
              afterLayerChange(*s, id, false);
          }));
  setOnce(bridge.setLayerOpacity,
          DesignScreenBridge::ComandoLivelloNumero([s, withLayer](const QString& id, double opacity) {
            const double value = std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : 1.0;
            if (withLayer(s->_doc().activeSheetLayers(), id,
                          [&](DesignLayer& l, int) { return l.opacity = value, true; }))
              afterLayerChange(*s, id, true);
          }));
  setOnce(bridge.setLayerBlend,
          DesignScreenBridge::ComandoLivelloTesto([s, withLayer](const QString& id, const QString& name) {
            const std::optional<ImageBlendMode> mode = blendNamed(name);
            if (!mode) return;
            if (withLayer(s->_doc().activeSheetLayers(), id,
                          [&](DesignLayer& l, int) { return l.blendMode = *mode, true; }))
              afterLayerChange(*s, id, true);
          }));
  setOnce(
      bridge.setZoneLayerVisible,
      DesignScreenBridge::ComandoZonaBool([s, withLayer](const QString& zone, const QString& id, bool on) {
        if (!withLayer(zoneLayers(*s, zone), id, [&](DesignLayer& l, int) { return l.visible = on, true; }))
          return;
        s->_doc().markContentChanged();
        afterLayerChange(*s, id, true);
      }));
  setOnce(bridge.setZoneLayerOpacity,
          DesignScreenBridge::ComandoZonaNumero(
              [s, withLayer](const QString& zone, const QString& id, double opacity) {
                const double value = std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : 1.0;
                if (!withLayer(zoneLayers(*s, zone), id,
                               [&](DesignLayer& l, int) { return l.opacity = value, true; }))
                  return;
                s->_doc().markContentChanged();
                afterLayerChange(*s, id, true);
              }));
  setOnce(bridge.setZoneLayerBlend,
          DesignScreenBridge::ComandoZonaTesto(
              [s, withLayer](const QString& zone, const QString& id, const QString& name) {
                const std::optional<ImageBlendMode> mode = blendNamed(name);
                if (!mode) return;
                if (!withLayer(zoneLayers(*s, zone), id,
                               [&](DesignLayer& l, int) { return l.blendMode = *mode, true; }))
                  return;
                s->_doc().markContentChanged();
                afterLayerChange(*s, id, true);
              }));
}

void DesignScreenBridgePublication::_bindLayerEditCommands(DesignScreenBridge& bridge) {
  DesignScreenState* s = &s_;
  const AliveToken alive = s_._aliveToken();
  // The index of the layer in the active sheet's list now; none once the editor has gone.
  const auto find = [s, alive](const QString& id) -> std::optional<int> {
    if (!alive.isAlive()) return std::nullopt;
    return indexOfLayer(s->_doc().activeSheetLayers(), id);
  };
  const auto publish = [s] { DesignScreenBridgeSelectionSync(*s)._syncUnifiedSelectionBridge(); };
  setOnce(bridge.deleteLayer, DesignScreenBridge::ComandoLivello([s, find, publish](const QString& id) {
            const std::optional<int> i = find(id);
            if (!i || s->_doc().activeSheetLayers()->length() < 2) return;
            DesignScreenLayersMgmt(*s)._removeLayer(*i);
            publish();
          }));
  setOnce(bridge.openLayerFilters, DesignScreenBridge::ComandoLivello([s, find](const QString& id) {
            if (!find(id)) return;
            startUnawaited(u"ZR Design: ", DesignScreenFiltriLivello(*s)._apriFiltriLivello(id));
          }));
  setOnce(bridge.duplicateLayer, DesignScreenBridge::ComandoLivello([s, find, publish](const QString& id) {
            const std::optional<int> i = find(id);
            if (!i) return;
            DesignScreenLayerPanel(*s)._duplicateLayerAt(*i);
            publish();
          }));
  if (!bridge.renameLayer) {
    bridge.renameLayer = [s, alive, find, publish](const QString& id) -> QFuture<void> {
      const std::optional<int> i = find(id);
      if (!i) return QtFuture::makeReadyFuture();
      return DesignScreenLayerPanel(*s)._renameLayerAt(*i).then(QCoreApplication::instance(),
                                                                [alive, publish] {
                                                                  if (alive.isAlive()) publish();
                                                                });
    };
  }
  const auto singleLayer = [s, find](std::function<void(DesignLayer&, bool)> change) {
    return DesignScreenBridge::ComandoLivelloBool([s, find, change](const QString& id, bool on) {
      if (find(id)) DesignScreenDentroLaLinea(*s)._cambiaLivello(id, [&](DesignLayer& l) { change(l, on); });
    });
  };
  setOnce(bridge.setLayerAlphaLock, singleLayer([](DesignLayer& l, bool on) { l.alphaLock = on; }));
  setOnce(bridge.setLayerClipping, singleLayer([](DesignLayer& l, bool on) { l.clippingMask = on; }));
  setOnce(bridge.mirrorLayer,
          DesignScreenBridge::ComandoLivello(DesignScreenSpecchiaLivello(s_)._specchiaIlLivelloAzione()));
  setOnce(bridge.mergeChosenLayers, DesignScreenBridge::ComandoTesto([s, alive](const QString& key) {
            if (!alive.isAlive()) return;
            startUnawaited(u"ZR Design: ", DesignScreenLayerPanel(*s)._unisciLivelliScelti(key));
          }));
  setOnce(bridge.setLayerPicked, std::function<void(const QString&, const QString&, bool)>(
                                     [s, alive](const QString& key, const QString& id, bool picked) {
                                       if (alive.isAlive())
                                         DesignScreenStencilExport(*s)._toggleLayerStencilSelection(key, id,
                                                                                                    picked);
                                     }));
  setOnce(bridge.exportPickedLayersToStencil,
          DesignScreenBridge::ComandoTesto([s, alive](const QString& key) {
            if (!alive.isAlive()) return;
            startUnawaited(u"ZR Design: ", DesignScreenStencilExport(*s)._exportSelectedLayersToStencil(key));
          }));
}

void DesignScreenBridgePublication::_bindSheetLayerCommands(DesignScreenBridge& bridge) {
  DesignScreenState* s = &s_;
  const AliveToken alive = s_._aliveToken();
  // The sheet's list and the layer's index in it; none for a sheet or layer that is not
  // there (any more), or once the editor has gone.
  struct Found {
    DesignLayerListPtr layers;
    int index = 0;
  };
  const auto onSheet = [s, alive](int sheet, const QString& id) -> std::optional<Found> {
    if (!alive.isAlive() || sheet < 0 || sheet >= static_cast<int>(s->_doc().sheets()->length()))
      return std::nullopt;
    const DesignLayerListPtr layers = s->_doc().layersForSheet(sheet);
    const std::optional<int> i = indexOfLayer(layers, id);
    if (!i) return std::nullopt;
    return Found{layers, *i};
  };
  const auto zoneSheet = [s](const QString& zone) -> std::optional<int> {
    const auto& zones = s->_doc().motherZoneSheetIndices;
    const auto it = zones.find(DesignScreenBridgeZones::_sectionForName(zone));
    if (it == zones.end()) return std::nullopt;
    return it->second;
  };
  // Deletes and duplicates run on the edited list, which the history steps name, so the
  // sheet becomes the active one first, with the layer in use.
  const auto activate = [s](int sheet, int index) {
    DesignScreenBridgeZones(*s)._activateSheet(sheet);
    s->_doc().setActiveSheetLayerIndex(index);
  };
  const auto publish = [s] { DesignScreenBridgeSelectionSync(*s)._syncUnifiedSelectionBridge(); };
  const auto remove = [s, onSheet, activate, publish](int sheet, const QString& id) {
    const std::optional<Found> f = onSheet(sheet, id);
    if (!f || f->layers->length() < 2) return;
    activate(sheet, f->index);
    DesignScreenLayersMgmt(*s)._removeLayer(f->index);
    DesignScreenDrafts(*s).scheduleDraftAutoSave();
    publish();
  };
  const auto duplicate = [s, onSheet, activate, publish](int sheet, const QString& id) {
    const std::optional<Found> f = onSheet(sheet, id);
    if (!f) return;
    activate(sheet, f->index);
    DesignScreenLayerPanel(*s)._duplicateLayerAt(f->index);
    publish();
  };
  setOnce(bridge.selectSheetLayer, DesignScreenBridge::ComandoFoglioLivello(
                                       [s, onSheet, activate, publish](int sheet, const QString& id) {
                                         const std::optional<Found> f = onSheet(sheet, id);
                                         if (!f) return;
                                         activate(sheet, f->index);
                                         bumpRepaint(*s);
                                         publish();
                                       }));
  // One layer of a sheet changed in place: content changed, cache redrawn, published.
  const auto change = [s, onSheet](int sheet, const QString& id,
                                   const std::function<void(DesignLayer&)>& edit) {
    const std::optional<Found> f = onSheet(sheet, id);
    if (!f) return;
    edit(*(*f->layers)[std::size_t(f->index)]);
    s->_doc().markContentChanged();
    afterLayerChange(*s, id, true);
  };
  setOnce(bridge.setSheetLayerVisible,
          DesignScreenBridge::ComandoFoglioBool([change](int sheet, const QString& id, bool on) {
            change(sheet, id, [on](DesignLayer& l) { l.visible = on; });
          }));
  setOnce(bridge.setSheetLayerOpacity,
          DesignScreenBridge::ComandoFoglioNumero([change](int sheet, const QString& id, double opacity) {
            const double value = std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : 1.0;
            change(sheet, id, [value](DesignLayer& l) { l.opacity = value; });
          }));
  setOnce(bridge.setSheetLayerBlend,
          DesignScreenBridge::ComandoFoglioTesto([change](int sheet, const QString& id, const QString& name) {
            if (const std::optional<ImageBlendMode> mode = blendNamed(name))
              change(sheet, id, [mode](DesignLayer& l) { l.blendMode = *mode; });
          }));
  setOnce(bridge.deleteSheetLayer, DesignScreenBridge::ComandoFoglioLivello(remove));
  setOnce(bridge.duplicateSheetLayer, DesignScreenBridge::ComandoFoglioLivello(duplicate));
  setOnce(bridge.deleteZoneLayer,
          DesignScreenBridge::ComandoZonaLivello([zoneSheet, remove](const QString& zone, const QString& id) {
            if (const std::optional<int> sheet = zoneSheet(zone)) remove(*sheet, id);
          }));
  setOnce(bridge.duplicateZoneLayer, DesignScreenBridge::ComandoZonaLivello(
                                         [zoneSheet, duplicate](const QString& zone, const QString& id) {
                                           if (const std::optional<int> sheet = zoneSheet(zone))
                                             duplicate(*sheet, id);
                                         }));
}

}  // namespace orv::ui

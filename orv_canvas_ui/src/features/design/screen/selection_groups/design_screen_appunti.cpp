// The editor's clipboard: copying, cutting, deleting, pasting and mirroring what a
// rectangle selection holds, and the copy, cut and paste commands that pick what they act
// on.

#include <algorithm>
#include <vector>

#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_settings_ai_capture.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_delete_ops.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_panel.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_thumb.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_structural_commit.h"
#include "orv_canvas_ui/src/features/design/screen/layers/layer_list_side.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/appunti_dell_editor.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selection_hud.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_rettangolo.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_evict.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "orv_canvas_ui/src/features/design/selection/contour_piece.h"
#include "orv_canvas_ui/src/features/design/selection/membri.h"
#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo_azioni.h"
#include "orv_canvas_ui/src/features/design/widgets/design_selection_actions_sheet.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

bool hasLayers(DesignScreenState& s) {
  const DesignLayerListPtr layers = CanvasStateAccessors(s)._docLayers();
  return layers && layers->length() > 0;
}

// The active layer while it is the one the current selection belongs to.
DesignLayerPtr selectionLayer(DesignScreenState& s) {
  const DesignLayerPtr layer = CanvasStateAccessors(s)._activeLayer();
  if (!s._selezioneRett || !layer || layer->id != s._selezioneRett->layerId) return nullptr;
  return layer;
}

void copied(DesignScreenState& s) {
  DesignScreenLayout(s)._snack(S::current()->t(QStringLiteral("design.clipboard_copied")), 3, true);
}

// What every edit of the selection's content ends with.
void afterEdit(DesignScreenState& s) {
  CanvasStateAccessors(s)._selectedImageId(std::nullopt);
  DesignScreenMetalPointer(s)._metalResetGpuDocumentDisplay();
  DesignScreenDrafts(s).scheduleDraftAutoSave();
  DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
}

// The layer as it is, with the texts the selection holds, for the history step of an edit.
void noteBefore(DesignScreenState& s, const DesignLayer& layer) {
  s._livelliPrimaDelGesto.clear();
  s._livelliPrimaDelGesto.insert(layer.id, copiaPerLaStoria(layer));
  s._testiPresiPrima = DesignScreenSelezioneRettangolo(s)._fotografaTestiPresi();
}

template <typename T>
bool holdsItem(const std::vector<T>& list, const T& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

std::vector<DesignLayerPtr> copiesOf(const std::vector<DesignLayerPtr>& layers) {
  std::vector<DesignLayerPtr> out;
  out.reserve(layers.size());
  for (const DesignLayerPtr& layer : layers) out.push_back(copiaPerLaStoria(*layer));
  return out;
}

// The edited layer list as it was before a change: copies, the history snapshot, the active
// layer and the selected image.
struct ListBefore {
  std::vector<DesignLayerPtr> copies;
  std::vector<DesignLayerPtr> snapshot;
  int active = 0;
  std::optional<QString> selected;
};

ListBefore listBefore(DesignScreenState& s) {
  CanvasStateAccessors a(s);
  const std::vector<DesignLayerPtr> layers = a._docLayers()->items();
  return {copiesOf(layers), DesignScreenStructuralCommit::_structSnapshot(layers), a._docActiveLayerIdx(),
          a._selectedImageId()};
}

// One step from the list before to the list as it is now (`after`, copies), typed when it
// can be; the active layer stays, the selected image goes to `selectedAfter`.
void commitLayerListStep(DesignScreenState& s, const ListBefore& before,
                         const std::vector<DesignLayerPtr>& after,
                         const std::optional<QString>& selectedAfter) {
  DesignScreenState* state = &s;
  const int active = before.active;
  const auto restore = [state, active](const std::vector<DesignLayerPtr>& layers,
                                       const std::optional<QString>& selected) {
    CanvasStateAccessors sa(*state);
    DesignScreenCommandHost(*state).mutate([&] {
      const DesignLayerListPtr list = sa._docLayers();
      list->clear();
      list->addAll(copiesOf(layers));
      sa._docActiveLayerIdx(active);
      sa._selectedImageId(selected);
    });
    DesignScreenRaster(*state)._invalidateAllLayerCaches();
    DesignScreenBridgeSelectionSync(*state)._syncUnifiedSelectionBridge();
  };
  auto undo = [restore, copies = before.copies, selected = before.selected] { restore(copies, selected); };
  auto redo = [restore, after, selectedAfter] { restore(after, selectedAfter); };
  CanvasCommandPtr command = DesignScreenStructuralCommit(s)._structuralCommandFor(
      DesignScreenStructuralCommit::_structSnapshot(CanvasStateAccessors(s)._docLayers()->items()),
      before.snapshot, active, active, before.selected, selectedAfter);
  if (command) {
    DesignScreenTypedHistory(s)._commitTyped(std::move(command), std::move(redo), std::move(undo));
  } else {
    DesignScreenLayersMgmt(s)._commitHistory(std::move(undo), std::move(redo));
  }
}

}  // namespace

void DesignScreenSelezioneRettangolo::_copiaSelezioneRett() {
  const DesignLayerPtr layer = CanvasStateAccessors(s_)._activeLayer();
  if (!s_._selezioneRett || !hasLayers(s_) || !layer) return;
  AppuntiDellEditor& clipboard = *editorSideRecord<AppuntiDellEditor>(s_);
  clipboard._appuntiRett = copiaSelezione(*s_._selezioneRett, *layer);
  clipboard._immagineCopiata.reset();
  copied(s_);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenSelezioneRettangolo::_tagliaSelezioneRett() {
  const DesignLayerPtr layer = CanvasStateAccessors(s_)._activeLayer();
  if (!s_._selezioneRett || !hasLayers(s_) || !layer) return;
  AppuntiDellEditor& clipboard = *editorSideRecord<AppuntiDellEditor>(s_);
  clipboard._appuntiRett = copiaSelezione(*s_._selezioneRett, *layer);
  clipboard._immagineCopiata.reset();
  _eliminaSelezioneRettangolo();
}

void DesignScreenSelezioneRettangolo::_eliminaSelezioneRettangolo() {
  const DesignLayerPtr layer = selectionLayer(s_);
  if (!layer || !hasLayers(s_)) return;
  noteBefore(s_, *layer);
  const SelezioneRettangolo selection = *s_._selezioneRett;
  _lasciaSelezioneRettangolo();
  const Membri<DrawStrokePtr> strokes(selection.tratti);
  const Membri<MachineStrokePtr> machines(selection.trattiMacchina);
  std::erase_if(layer->strokes, [&](const DrawStrokePtr& s) { return strokes.tiene(s); });
  std::erase_if(layer->machineStrokes, [&](const MachineStrokePtr& s) { return machines.tiene(s); });
  std::erase_if(layer->images,
                [&](const ImageElementPtr& e) { return holdsItem(selection.immagini, e->id); });
  std::erase_if(layer->texts, [&](const TextElementPtr& t) { return holdsItem(selection.testi, t->id); });
  s_._objectTransformChanged = true;
  CanvasStateAccessors a(s_);
  a._selectedLayerBounds(std::nullopt);
  a._layerSelectionAngle(0);
  DesignScreenRaster(s_)._invalidateLayerCache(layer->id, true);
  DesignScreenLayersMgmt(s_)._commitObjectTransformHistory();
  afterEdit(s_);
}

void DesignScreenSelezioneRettangolo::_incollaSelezioneRett() {
  const std::optional<AppuntiRettangolo> clipboard = editorSideRecord<AppuntiDellEditor>(s_)->_appuntiRett;
  if (!clipboard || clipboard->vuoti() || !hasLayers(s_)) return;
  DesignScreenLayersTyped(s_)._lasciaIlLivelloMisurePerIncollare();
  const DesignLayerPtr target = CanvasStateAccessors(s_)._activeLayer();
  if (!target) return;
  _lasciaSelezioneRettangolo();
  DesignScreenObjectSelect(s_)._entraInUniforme();
  _incollaComePasso(*clipboard, target);
}

void DesignScreenSelezioneRettangolo::_incollaComePasso(const AppuntiRettangolo& appunti,
                                                        const DesignLayerPtr& target) {
  s_._livelliPrimaDelGesto.clear();
  s_._livelliPrimaDelGesto.insert(target->id, copiaPerLaStoria(*target));
  const std::size_t textsBefore = target->texts.size();
  const SelezioneRettangolo pasted = incollaNelLayer(appunti, *target);
  // These texts were not there before: undo takes them away, redo puts them back.
  QHash<QString, TestoPresoPrima> inserted;
  for (std::size_t i = textsBefore; i < target->texts.size(); ++i)
    inserted.insert(target->texts[i]->id, TestoPresoPrima{static_cast<int>(i), target->id, std::nullopt});
  s_._testiPresiPrima = inserted;
  s_._objectTransformChanged = true;
  CanvasStateAccessors(s_)._selectedImageId(std::nullopt);
  DesignScreenRaster(s_)._invalidateLayerCache(target->id, true);
  DesignScreenLayersMgmt(s_)._commitObjectTransformHistory();
  _prendiSelezione(pasted, *target);
  afterEdit(s_);
}

void DesignScreenSelezioneRettangolo::_specchiaSelezioneRett(bool orizzontale) {
  CanvasStateAccessors a(s_);
  const std::optional<QRectF> bounds = a._selectedLayerBounds();
  const DesignLayerPtr layer = selectionLayer(s_);
  if (!layer || !bounds || !hasLayers(s_)) return;
  _sollevaSelezioneSeServe();
  noteBefore(s_, *layer);
  specchiaSelezione(*s_._selezioneRett, *layer, DesignScreenUtils(s_)._textLayoutCanvasSize(), orizzontale,
                    bounds->center());
  s_._objectTransformChanged = true;
  if (DesignScreenMetalDocSync(s_)._metalDocumentMode()) {
    DesignScreenLayerThumb(s_)._invalidateLayerThumb(layer->id);
  } else {
    DesignScreenRaster(s_)._invalidateLayerCache(layer->id, true);
  }
  DesignScreenLayersMgmt(s_)._commitObjectTransformHistory();
  a._layerSelectionAngle(0);
  a._selectedLayerBounds(DesignScreenObjectSelect(s_)._computeSelectionBounds());
  a._selectedImageId(std::nullopt);
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenSelectionHud::_copySelectedToClipboard() {
  CanvasStateAccessors a(s_);
  if (s_._selezioneRett) {
    DesignScreenSelezioneRettangolo(s_)._copiaSelezioneRett();
    return;
  }
  if (a._selectionWorkflow() == SelectionWorkflowMode::objectSelect && a._selectedLayerBounds()) {
    DesignScreenLayerPanel(s_)._duplicateLayerAt(a._docActiveLayerIdx());
    return;
  }
  if (s_._contourClosed && s_._contourPoints.size() >= 3) {
    startUnawaited(u"ZR Design: ", _copyContourRegionToClipboard(false));
    return;
  }
  const ImageElementPtr image = DesignScreenImageHelpers(s_)._selectedImage();
  if (!image) return;
  AppuntiDellEditor& clipboard = *editorSideRecord<AppuntiDellEditor>(s_);
  clipboard._appuntiRett.reset();
  clipboard._immagineCopiata = image->copia();
  DesignScreenCommandHost(s_).mutate([] {});
  copied(s_);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenSelectionHud::_cutSelectedToClipboard() {
  if (s_._selezioneRett) {
    DesignScreenSelezioneRettangolo(s_)._tagliaSelezioneRett();
    return;
  }
  if (s_._contourClosed && s_._contourPoints.size() >= 3) {
    startUnawaited(u"ZR Design: ", _copyContourRegionToClipboard(true));
    return;
  }
  _copySelectedToClipboard();
  DesignScreenImageDeleteOps(s_)._deleteSelectedImage();
}

void DesignScreenSelectionHud::_pasteFromClipboard() {
  const std::shared_ptr<AppuntiDellEditor> clipboard = editorSideRecord<AppuntiDellEditor>(s_);
  if (clipboard->_appuntiRett) {
    DesignScreenSelezioneRettangolo(s_)._incollaSelezioneRett();
    return;
  }
  CanvasStateAccessors a(s_);
  const DesignLayerListPtr live = a._docLayers();
  if (!clipboard->_immagineCopiata || !live || !a._activeLayer()) {
    DesignScreenLayout(s_)._snack(S::current()->t(QStringLiteral("design.clipboard_empty")));
    return;
  }
  const ImageElementPtr pasted = clipboard->_immagineCopiata->duplicate();
  const ListBefore before = listBefore(s_);
  DesignScreenLayersTyped(s_)._lasciaIlLivelloMisurePerIncollare();
  const DesignLayerPtr target = a._activeLayer();
  target->images.push_back(pasted);
  DesignScreenImageHelpers(s_)._clearContour();
  // A piece cut out by the contour is no longer waited on to go back into its image.
  s_._contourPieceId.reset();
  s_._contourPieceBaseId.reset();
  a._tool(DrawTool::select);
  a._selectionWorkflow(SelectionWorkflowMode::objectSelect);
  a._selectionRasterMode(SelectionRasterMode::none);
  a._selectedImageId(pasted->id);
  a._selectedLayerBounds(std::nullopt);
  DesignScreenObjectSelect(s_)._entraInUniforme();
  DesignScreenRaster(s_)._invalidateLayerCache(target->id);
  const std::vector<DesignLayerPtr> after = copiesOf(live->items());

  commitLayerListStep(s_, before, after, pasted->id);
  DesignScreenCommandHost(s_).mutate([] {});
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenSelectionHud::_pasteLayerFromClipboard() {
  CanvasStateAccessors a(s_);
  const DesignLayerPtr source = a._clipboardLayer();
  const DesignLayerListPtr live = a._docLayers();
  if (!source || !live || !DesignScreenLayersMgmt(s_)._ensureRoomForOneMoreLayer()) return;
  DesignScreenCommandHost(s_).mutate([&] {
    live->add(source->copyStructure(source->name + QStringLiteral(" (paste)")));
    a._docActiveLayerIdx(static_cast<int>(live->length()) - 1);
  });
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenSelectionHud::_pasteClipboardOrLayer() {
  if (!editorSideRecord<AppuntiDellEditor>(s_)->pieni() && CanvasStateAccessors(s_)._clipboardLayer()) {
    _pasteLayerFromClipboard();
  } else {
    _pasteFromClipboard();
  }
}

QCoro::Task<std::optional<QImage>> DesignScreenSelectionHud::_rasterizeActiveLayerClippedToContour(
    QPainterPath path) {
  DesignScreenState& state = s_;
  CanvasStateAccessors a(state);
  DesignLayerPtr layer = a._activeLayer();
  const QRectF bounds = path.boundingRect();
  if (!state._activeCanvasSize || !layer || !(bounds.left() < bounds.right()) ||
      !(bounds.top() < bounds.bottom()))
    co_return std::nullopt;
  const AliveToken alive = state._aliveToken();
  state._layerRasterDirtyIds.insert(layer->id);
  co_await DesignScreenRaster(state)._rasterizeDirty();
  if (!alive.isAlive()) co_return std::nullopt;
  if (!co_await DesignScreenMemoryEvict(state)._memBudgetPixelPerIlContorno(bounds)) co_return std::nullopt;
  if (!alive.isAlive() || !(layer = a._activeLayer())) co_return std::nullopt;
  const std::optional<QImage> bitmap = DesignScreenLayerThumb(state)._bitmapInteraDelFoglioPerId(layer->id);
  QImage pixels = renderContourPiece(path, bitmap.value_or(QImage()),
                                     state._layerRasterBakeScale.value(layer->id, 1.0), layer->images);
  if (pixels.isNull()) co_return std::nullopt;
  co_return pixels;
}

QCoro::Task<void> DesignScreenSelectionHud::_copyContourRegionToClipboard(bool cut) {
  DesignScreenState& state = s_;
  const std::optional<QPainterPath> path = _buildClosedContourPathScene();
  if (!path || !state._activeCanvasSize) co_return;
  const AliveToken alive = state._aliveToken();
  std::optional<QImage> pixels =
      co_await DesignScreenSelectionHud(state)._rasterizeActiveLayerClippedToContour(*path);
  if (!alive.isAlive() || !pixels) co_return;
  const ListBefore before = listBefore(state);
  if (cut) {
    co_await DesignScreenSelectionHud(state)._finalizeContourCutOnLayer(*path);
    if (!alive.isAlive()) co_return;
  }
  CanvasStateAccessors a(state);
  const std::shared_ptr<AppuntiDellEditor> clipboard = editorSideRecord<AppuntiDellEditor>(state);
  clipboard->_appuntiRett.reset();
  DesignScreenCommandHost(state).mutate([&] {
    auto copy = std::make_shared<ImageElement>();
    const QRectF bounds = path->boundingRect();
    copy->position = bounds.topLeft();
    copy->size = bounds.size();
    copy->image = std::move(*pixels);
    clipboard->_immagineCopiata = copy;
    DesignScreenImageHelpers(state)._clearContour();
    a._selectedImageId(std::nullopt);
    a._selectedLayerBounds(std::nullopt);
  });
  if (cut) commitLayerListStep(state, before, copiesOf(a._docLayers()->items()), std::nullopt);
  DesignScreenLayout(state)._snack(S::current()->t(cut ? QStringLiteral("design.clipboard_cut")
                                                       : QStringLiteral("design.clipboard_copied")),
                                   3, true);
  DesignScreenBridgeSelectionSync(state)._syncUnifiedSelectionBridge();
}

QCoro::Task<void> DesignScreenImageRasterEdit::_deleteContourRegionNoClipboard() {
  DesignScreenState& state = s_;
  const std::optional<QPainterPath> path = DesignScreenSelectionHud(state)._buildClosedContourPathScene();
  if (!path) co_return;
  const AliveToken alive = state._aliveToken();
  if (!co_await DesignScreenMemoryEvict(state)._memBudgetPixelPerIlContorno(path->boundingRect())) co_return;
  if (!alive.isAlive()) co_return;
  const ListBefore before = listBefore(state);
  co_await DesignScreenSelectionHud(state)._finalizeContourCutOnLayer(*path);
  if (!alive.isAlive()) co_return;
  CanvasStateAccessors a(state);
  DesignScreenCommandHost(state).mutate([&] {
    DesignScreenImageHelpers(state)._clearContour();
    a._selectedImageId(std::nullopt);
    a._selectedLayerBounds(std::nullopt);
  });
  commitLayerListStep(state, before, copiesOf(a._docLayers()->items()), std::nullopt);
  DesignScreenBridgeSelectionSync(state)._syncUnifiedSelectionBridge();
}

}  // namespace orv::ui

namespace orv::ui {

void DesignScreenSelectionHud::_showThreeFingerActionsMenu() {
  if (!s_._mounted()) return;
  const CanvasStateAccessors a(s_);
  const bool chosenLayer = DesignScreenObjectSelect(s_)._isObjectSelectWorkflow() && a._selectedLayerBounds();
  const bool contour = s_._contourPoints.size() >= 3;
  const AppuntiDellEditor& appunti = *editorSideRecord<AppuntiDellEditor>(s_);
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const auto run = [state, alive](void (*step)(DesignScreenState&)) {
    return [state, alive, step] {
      if (alive.isAlive()) step(*state);
    };
  };
  DesignSelectionActions actions;
  actions.cutCopyEnabled =
      DesignScreenSettingsAiCapture(s_)._hasToolSelectionTarget() || chosenLayer || contour;
  actions.duplicateEnabled = chosenLayer || a._selectedImageId();
  actions.pasteEnabled = appunti.pieni() || a._clipboardLayer();
  actions.onCopy =
      run([](DesignScreenState& st) { DesignScreenSelectionHud(st)._copySelectedToClipboard(); });
  actions.onCut = run([](DesignScreenState& st) { DesignScreenSelectionHud(st)._cutSelectedToClipboard(); });
  actions.onDuplicate = [state, alive, chosenLayer] {
    if (!alive.isAlive()) return;
    if (CanvasStateAccessors(*state)._selectedImageId()) {
      DesignScreenImageDeleteOps(*state)._duplicateSelectedImage();
    } else if (chosenLayer) {
      DesignScreenLayerPanel(*state)._duplicateLayerAt(CanvasStateAccessors(*state)._docActiveLayerIdx());
    }
  };
  actions.onPaste = run([](DesignScreenState& st) { DesignScreenSelectionHud(st)._pasteClipboardOrLayer(); });
  actions.onUndo = run([](DesignScreenState& st) { DesignScreenLayersMgmt(st)._undoLast(); });
  actions.onRedo = run([](DesignScreenState& st) { DesignScreenLayersMgmt(st)._redoLast(); });
  showDesignSelectionActionsSheet(s_._screenWidget, std::move(actions));
}

}  // namespace orv::ui

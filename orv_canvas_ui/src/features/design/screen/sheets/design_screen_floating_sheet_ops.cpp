#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheet_ops.h"

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_tela_grande.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"

namespace orv::ui {
namespace {

DrawStrokePtr shifted(const DrawStroke& stroke, QPointF d) {
  DrawStrokePtr copy = DesignScreenStroke::_cloneStroke(stroke);
  for (StrokePoint& p : copy->points.modifica()) p = p.spostato(p.position() + d);
  if (copy->zona) copy->zona = copy->zona->mappata([d](const QPointF& p) { return p + d; }, 1, true);
  return copy;
}

MachineStrokePtr shifted(const MachineStroke& stroke, QPointF d) {
  auto copy = std::make_shared<MachineStroke>(stroke);
  for (MachineDot& dot : copy->dots) dot.position += d;
  return copy;
}

std::optional<QRectF> unite(const std::optional<QRectF>& a, const QRectF& b) {
  return a ? a->united(b) : b;
}

std::optional<QRectF> contentBounds(const std::vector<DesignLayerPtr>& layers) {
  std::optional<QRectF> bounds;
  for (const DesignLayerPtr& layer : layers) {
    for (const DrawStrokePtr& stroke : layer->strokes) {
      if (const auto b = DesignScreenFloatingSheetOps::_strokePointsBounds(*stroke))
        bounds = unite(bounds, *b);
    }
    for (const ImageElementPtr& image : layer->images) bounds = unite(bounds, image->rect());
    for (const TextElementPtr& text : layer->texts)
      bounds = unite(bounds, QRectF(text->position, QSizeF(1, 1)));
  }
  return bounds;
}

// A new layer (new id) holding every kind of the old one's content moved by d.
DesignLayerPtr movedLayer(const DesignLayer& old, QPointF d) {
  auto layer = std::make_shared<DesignLayer>();
  layer->name = old.name;
  layer->layerKind = old.layerKind;
  layer->visible = old.visible;
  layer->opacity = old.opacity;
  layer->blendMode = old.blendMode;
  layer->alphaLock = old.alphaLock;
  layer->clippingMask = old.clippingMask;
  layer->isReferenceLayer = old.isReferenceLayer;
  layer->groupId = old.groupId;
  layer->opacitaGruppo = old.opacitaGruppo;
  layer->fusioneGruppo = old.fusioneGruppo;
  layer->parentLayerId = old.parentLayerId;
  for (const DrawStrokePtr& stroke : old.strokes) layer->strokes.push_back(shifted(*stroke, d));
  for (const MachineStrokePtr& stroke : old.machineStrokes)
    layer->machineStrokes.push_back(shifted(*stroke, d));
  for (const ImageElementPtr& image : old.images) layer->images.push_back(image->copia(image->position + d));
  for (const TextElementPtr& text : old.texts)
    layer->texts.push_back(text->copia(text->id, text->position + d));
  if (old.maschera) {
    layer->maschera = old.maschera->copia();
    for (DrawStrokePtr& stroke : layer->maschera->tratti) stroke = shifted(*stroke, d);
  }
  return layer;
}

double clampedSide(double x, double keep) {
  return std::isfinite(x) ? std::clamp(x, kFloatingSheetMinSide, kFloatingSheetMaxSide) : keep;
}

}  // namespace

std::optional<QRectF> DesignScreenFloatingSheetOps::_strokePointsBounds(const DrawStroke& stroke) {
  if (stroke.points.empty()) return std::nullopt;
  QPointF lo = stroke.points.front().position();
  QPointF hi = lo;
  for (const StrokePoint& p : stroke.points) {
    lo = QPointF(std::min(lo.x(), p.position().x()), std::min(lo.y(), p.position().y()));
    hi = QPointF(std::max(hi.x(), p.position().x()), std::max(hi.y(), p.position().y()));
  }
  return QRectF(lo, hi);
}

DesignCanvasSheetPtr DesignScreenFloatingSheetOps::sheetAt(int index) const {
  const auto& sheets = CanvasStateAccessors(s_)._canvasSheets();
  if (!sheets || index < 0 || static_cast<std::size_t>(index) >= sheets->length()) return nullptr;
  return (*sheets)[static_cast<std::size_t>(index)];
}

bool DesignScreenFloatingSheetOps::isFloating(int index) const {
  const DesignCanvasSheetPtr sheet = sheetAt(index);
  return sheet && sheet->sceneOrigin && !sheet->freeCanvas;
}

void DesignScreenFloatingSheetOps::republish() {
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenFloatingSheetOps::addLayerTo(int index) {
  const DesignCanvasSheetPtr sheet = sheetAt(index);
  if (!sheet) return;
  const Notice notice = notice_;
  const DesignScreenTelaGrande cap(s_, [notice](const QString& key, const StringParams&) {
    if (notice) notice(key, false);
  });
  if (!cap._cePostoNelFoglio(index)) return;
  CanvasStateAccessors a(s_);
  const DesignLayerListPtr layers = a._sheetLayers(index);
  if (!layers) return;
  auto layer = std::make_shared<DesignLayer>();
  layer->layerKind = DesignLayerKind::draft;
  layer->name = DesignScreenLayersTyped::_nomeLibero(*layers, QStringLiteral("Layer"),
                                                     static_cast<int>(layers->length()) + 1);
  layers->add(layer);
  const int last = static_cast<int>(layers->length()) - 1;
  a._setSheetActiveLayerIndex(sheet, last);
  if (index == a._activeCanvasSheetIdx()) a._docActiveLayerIdx(last);
  s_._layerRasterDirtyIds.insert(layer->id);
  s_._overlayRepaintTick.setValue(s_._overlayRepaintTick.value() + 1);
  republish();
  // The new layer is part of the project from now on, even before anything is drawn on it.
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
}

void DesignScreenFloatingSheetOps::_addLayerToFloatingSheet(int index) {
  addLayerTo(index);
}

void DesignScreenFloatingSheetOps::_addLayerToZone(WorkspaceMegaSection section) {
  const auto& map = CanvasStateAccessors(s_)._motherZoneSheetIndices();
  const auto found = map.find(section);
  if (found == map.end() || !sheetAt(found->second)) return;
  addLayerTo(found->second);
}

void DesignScreenFloatingSheetOps::_moveFloatingSheetToMother(int index, std::optional<QString> layerId) {
  if (!isFloating(index)) return;
  DesignScreenBridgeZones(s_)._ensureMotherZoneSheets();
  CanvasStateAccessors a(s_);
  const auto& map = a._motherZoneSheetIndices();
  const auto mother = map.find(WorkspaceMegaSection::editor);
  if (mother == map.end() || !sheetAt(mother->second)) return;
  const int m = mother->second;
  const DesignLayerListPtr from = a._sheetLayers(index);
  const DesignLayerListPtr to = a._sheetLayers(m);
  if (!from || !to) return;
  std::vector<DesignLayerPtr> moving;
  for (const DesignLayerPtr& layer : from->items()) {
    if (!layerId || layer->id == *layerId) moving.push_back(layer);
  }
  if (moving.empty()) return;
  const std::optional<QRectF> bounds = contentBounds(moving);
  const QSizeF content = DesignScreenFloatingSheets(s_)._sheetContentPaintSize(m);
  const QPointF d =
      bounds ? QPointF(content.width() / 2, content.height() / 2) - bounds->center() : QPointF();
  DesignScreenRaster raster(s_);
  for (const DesignLayerPtr& old : moving) {
    DesignLayerPtr layer = movedLayer(*old, d);
    to->add(layer);
    s_._layerRasterDirtyIds.insert(layer->id);
    raster._invalidateLayerCache(layer->id);
  }
  a._setSheetActiveLayerIndex(sheetAt(m), static_cast<int>(to->length()) - 1);
  if (layerId) {
    from->removeWhere([&layerId](const DesignLayerPtr& layer) { return layer->id == *layerId; });
  } else {
    from->clear();
  }
  s_._overlayRepaintTick.setValue(s_._overlayRepaintTick.value() + 1);
  if (from->isEmpty()) {
    _deleteFloatingSheet(index);
  } else {
    DesignScreenBridgeZones(s_)._focusMotherZoneSheet(WorkspaceMegaSection::editor);
    // Also when the mother sheet was the active one already: the moved layers are new to it.
    DesignScreenMetalPointer(s_)._metalResetGpuDocumentDisplay();
    DesignScreenDrafts(s_).scheduleDraftAutoSave();
    republish();
  }
  if (s_._mounted() && notice_) notice_(QStringLiteral("workspace.layer_moved_to_editor"), true);
}

QCoro::Task<bool> DesignScreenFloatingSheetOps::_confirmDeleteFloatingSheet(int index, Confirm confirm) {
  DesignScreenFloatingSheetOps self(s_, notice_);
  const DesignCanvasSheetPtr sheet = self.sheetAt(index);
  if (!sheet || !sheet->sceneOrigin) co_return false;
  const AliveToken alive = s_._aliveToken();
  if (confirm) {
    const QString name = sheet->name;
    QCoro::Task<bool> asked = confirm(name);
    const bool yes = co_await std::move(asked);
    // The list may have changed while the question was open: the same sheet must still be there.
    if (!yes || !alive || self.sheetAt(index) != sheet) co_return false;
  }
  self._deleteFloatingSheet(index);
  co_return true;
}

void DesignScreenFloatingSheetOps::_deleteFloatingSheet(int index) {
  const DesignCanvasSheetPtr sheet = sheetAt(index);
  if (!sheet || !sheet->sceneOrigin) return;
  CanvasStateAccessors a(s_);
  const auto& sheets = a._canvasSheets();
  sheets->removeAt(static_cast<std::size_t>(index));
  const int count = static_cast<int>(sheets->length());
  auto& map = a._motherZoneSheetIndices();
  for (auto it = map.begin(); it != map.end();) {
    if (it->second > index) it->second -= 1;
    it = it->second >= count ? map.erase(it) : std::next(it);
  }
  const auto editor = map.find(WorkspaceMegaSection::editor);
  const int last = std::clamp(count - 1, 0, 9999);
  a._activeCanvasSheetIdx(std::clamp(editor == map.end() ? 0 : editor->second, 0, last));
  a._docActiveLayerIdx(0);
  a._selectedImageId(std::nullopt);
  s_._overlayRepaintTick.setValue(s_._overlayRepaintTick.value() + 1);
  DesignScreenMetalPointer(s_)._metalResetGpuDocumentDisplay();
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
  republish();
}

bool DesignScreenFloatingSheetOps::_resizeFloatingSheet(int index, QSizeF size) {
  const DesignCanvasSheetPtr sheet = sheetAt(index);
  if (!sheet || !sheet->sceneOrigin) return false;
  const QSizeF fallback = s_._activeCanvasSize.value_or(QSizeF(794, 1123));
  const QSizeF current = DesignScreenFloatingSheets(s_)._sheetPaintSize(index, fallback);
  const QSizeF next(clampedSide(size.width(), current.width()), clampedSide(size.height(), current.height()));
  if (next == current) return false;
  CanvasStateAccessors(s_)._canvasSheets()->set(static_cast<std::size_t>(index),
                                                sheet->copyWith(std::nullopt, next));
  s_._overlayRepaintTick.setValue(s_._overlayRepaintTick.value() + 1);
  // A new frame size is part of the project: it is saved like any other edit.
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
  return true;
}

QCoro::Task<void> DesignScreenFloatingSheetOps::_beginResizeFloatingSheet(int index, AskSize ask) {
  DesignScreenFloatingSheetOps self(s_, notice_);
  DesignScreenState& state = s_;
  const DesignCanvasSheetPtr sheet = self.sheetAt(index);
  if (!sheet || !sheet->sceneOrigin || !ask) co_return;
  const AliveToken alive = state._aliveToken();
  const QSizeF fallback = state._activeCanvasSize.value_or(QSizeF(794, 1123));
  const QSizeF current = DesignScreenFloatingSheets(state)._sheetPaintSize(index, fallback);
  QCoro::Task<std::optional<std::pair<QString, QString>>> asked =
      ask(QSizeF(std::round(current.width()), std::round(current.height())));
  const std::optional<std::pair<QString, QString>> fields = co_await std::move(asked);
  if (!fields || !alive) co_return;
  const auto parsed = [](const QString& text, double keep) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : keep;
  };
  const QSizeF wanted(parsed(fields->first, current.width()), parsed(fields->second, current.height()));
  self._resizeFloatingSheet(index, wanted);
}

}  // namespace orv::ui

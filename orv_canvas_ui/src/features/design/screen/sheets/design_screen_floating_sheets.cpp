#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"

namespace orv::ui {
namespace {

constexpr double kA4AreaMm2 = 210.0 * 297.0;

bool framed(const std::optional<QSizeF>& frame) {
  return frame && frame->width() >= 8 && frame->height() >= 8;
}

}  // namespace

QSizeF fitMmIntoBase(QSizeF base, double widthMm, double heightMm) {
  if (base.width() <= 0 || base.height() <= 0) {
    return {std::clamp(widthMm, 1.0, 9999.0), std::clamp(heightMm, 1.0, 9999.0)};
  }
  const double r = widthMm / heightMm;
  const double c = base.height() * r;
  if (base.width() < c) return {base.width(), base.width() / r};
  return {c, base.height()};
}

QSizeF zoneCanvasSizeForMm(WorkspaceMegaSection section, QSizeF base, double widthMm, double heightMm) {
  if (section != WorkspaceMegaSection::editor && section != WorkspaceMegaSection::stencil) {
    return fitMmIntoBase(base, widthMm, heightMm);
  }
  const QSizeF a4 = fitMmIntoBase(base, 210, 297);
  const double grow = std::sqrt(std::clamp(widthMm * heightMm / kA4AreaMm2, 1.0, 16.0));
  return {a4.width() * grow, a4.height() * grow};
}

QSizeF paperTierMm(const QString& tier) {
  const QString upper = tier.toUpper();
  if (upper == QStringLiteral("A3")) return {297, 420};
  if (upper == QStringLiteral("A2")) return {420, 594};
  return {210, 297};
}

DesignCanvasSheetPtr DesignScreenFloatingSheets::sheetAt(int index) const {
  const auto& sheets = s_._doc().sheets();
  if (index < 0 || index >= static_cast<int>(sheets->length())) return nullptr;
  return (*sheets)[static_cast<std::size_t>(index)];
}

double DesignScreenFloatingSheets::_sheetDocWidthMm(int index) const {
  const DesignCanvasSheetPtr sheet = sheetAt(index);
  return sheet && sheet->docWidthMm ? *sheet->docWidthMm : s_._docWidthMm;
}

double DesignScreenFloatingSheets::_sheetDocHeightMm(int index) const {
  const DesignCanvasSheetPtr sheet = sheetAt(index);
  return sheet && sheet->docHeightMm ? *sheet->docHeightMm : s_._docHeightMm;
}

double DesignScreenFloatingSheets::_zoneDocWidthMm(WorkspaceMegaSection section) const {
  const auto& zones = s_._doc().motherZoneSheetIndices;
  const auto it = zones.find(section);
  return it == zones.end() ? s_._docWidthMm : _sheetDocWidthMm(it->second);
}

double DesignScreenFloatingSheets::_zoneDocHeightMm(WorkspaceMegaSection section) const {
  const auto& zones = s_._doc().motherZoneSheetIndices;
  const auto it = zones.find(section);
  return it == zones.end() ? s_._docHeightMm : _sheetDocHeightMm(it->second);
}

QSizeF DesignScreenFloatingSheets::_zoneCanvasSizeForBounds(WorkspaceMegaSection section, QSizeF base) const {
  return zoneCanvasSizeForMm(section, base, _zoneDocWidthMm(section), _zoneDocHeightMm(section));
}

std::optional<int> DesignScreenFloatingSheets::_stencilMotherSheetIdx() const {
  const auto& zones = s_._doc().motherZoneSheetIndices;
  const auto it = zones.find(WorkspaceMegaSection::stencil);
  if (it == zones.end()) return std::nullopt;
  return it->second;
}

QSizeF DesignScreenFloatingSheets::_stencilSheetCanvasSize() const {
  const std::optional<int> idx = _stencilMotherSheetIdx();
  if (!idx) return fitMmIntoBase(s_._spazioDeiFogli, 210, 297);
  return fitMmIntoBase(s_._spazioDeiFogli, _sheetDocWidthMm(*idx), _sheetDocHeightMm(*idx));
}

QSizeF DesignScreenFloatingSheets::_motherZonePaintSize(WorkspaceMegaSection section) const {
  const auto it = s_._zonePaintSizes.find(section);
  if (it != s_._zonePaintSizes.end()) return it->second;
  return _zoneCanvasSizeForBounds(section, s_._spazioDeiFogli);
}

QSizeF DesignScreenFloatingSheets::_sheetPaintSize(int index, QSizeF fallback) const {
  const DesignCanvasSheetPtr sheet = sheetAt(index);
  return sheet && framed(sheet->frameSize) ? *sheet->frameSize : fallback;
}

QSizeF DesignScreenFloatingSheets::_sheetContentPaintSize(int index) const {
  const DesignCanvasSheetPtr sheet = sheetAt(index);
  if (sheet && framed(sheet->frameSize)) return *sheet->frameSize;
  if (const auto zone = _motherZoneForSheetIdx(index)) {
    if (*zone == WorkspaceMegaSection::stencil) return _stencilSheetCanvasSize();
    return _zoneCanvasSizeForBounds(*zone, s_._spazioDeiFogli);
  }
  return fitMmIntoBase(s_._spazioDeiFogli, _sheetDocWidthMm(index), _sheetDocHeightMm(index));
}

bool DesignScreenFloatingSheets::_activeSheetIsFloating() const {
  const DesignCanvasSheetPtr sheet = s_._doc().activeSheet();
  return sheet && sheet->sceneOrigin.has_value();
}

std::optional<WorkspaceMegaSection> DesignScreenFloatingSheets::_motherZoneForSheetIdx(int index) const {
  for (const auto& [section, sheetIndex] : s_._doc().motherZoneSheetIndices) {
    if (sheetIndex == index) return section;
  }
  return std::nullopt;
}

QPointF DesignScreenFloatingSheets::_motherZoneCraftOrigin(WorkspaceMegaSection section) {
  return WorkspaceSectionNotifier::zoneOrigin(section);
}

QPointF DesignScreenFloatingSheets::_sheetCraftOrigin(int index) const {
  const DesignCanvasSheetPtr sheet = sheetAt(index);
  if (sheet && sheet->sceneOrigin) return *sheet->sceneOrigin;
  return _motherZoneCraftOrigin(_motherZoneForSheetIdx(index).value_or(WorkspaceMegaSection::editor));
}

QPointF DesignScreenFloatingSheets::_activeSheetCraftOrigin(QSizeF) const {
  const DesignCanvasSheetPtr sheet = s_._doc().activeSheet();
  if (sheet && sheet->sceneOrigin) return *sheet->sceneOrigin;
  return _motherZoneOrigin();
}

QPointF DesignScreenFloatingSheets::_motherZoneOrigin(QSizeF) const {
  WorkspaceMegaSection section = s_._workspaceSection();
  const int active = s_._doc().activeSheetIndex();
  for (const auto& [zone, sheetIndex] : s_._doc().motherZoneSheetIndices) {
    if (sheetIndex == active) {
      section = zone;
      break;
    }
  }
  return _motherZoneCraftOrigin(section);
}

std::optional<int> DesignScreenFloatingSheets::_floatingSheetIndexAtCraftPoint(QPointF p) const {
  const auto& sheets = s_._doc().sheets();
  for (int n = static_cast<int>(sheets->length()) - 1; n >= 0; --n) {
    const DesignCanvasSheet& sheet = *(*sheets)[static_cast<std::size_t>(n)];
    if (sheet.freeCanvas || !sheet.sceneOrigin || !sheet.frameSize) continue;
    const QPointF o = *sheet.sceneOrigin;
    if (p.x() >= o.x() && p.x() < o.x() + sheet.frameSize->width() && p.y() >= o.y() &&
        p.y() < o.y() + sheet.frameSize->height()) {
      return n;
    }
  }
  return std::nullopt;
}

std::optional<WorkspaceMegaSection> DesignScreenFloatingSheets::_motherZoneAtCraftPoint(QPointF p) {
  DesignScreenBridgeZones(s_)._ensureMotherZoneSheets();
  if (!s_._doc().motherZoneSheetIndices.contains(WorkspaceMegaSection::editor)) return std::nullopt;
  const QSizeF size = _motherZonePaintSize(WorkspaceMegaSection::editor);
  const QPointF o = _motherZoneCraftOrigin(WorkspaceMegaSection::editor);
  if (p.x() >= o.x() && p.x() < o.x() + size.width() && p.y() >= o.y() && p.y() < o.y() + size.height()) {
    return WorkspaceMegaSection::editor;
  }
  return std::nullopt;
}

bool DesignScreenFloatingSheets::_sheetToccabile(int index) const {
  const DesignCanvasSheetPtr sheet = sheetAt(index);
  if (!sheet) return false;
  if (sheet->sceneOrigin || sheet->freeCanvas) return true;
  return _motherZoneForSheetIdx(index) == WorkspaceMegaSection::editor;
}

std::optional<QRectF> DesignScreenFloatingSheets::_sheetCraftRectToccabile(int index) const {
  if (!_sheetToccabile(index)) return std::nullopt;
  const DesignCanvasSheetPtr sheet = sheetAt(index);
  if (sheet->freeCanvas) return std::nullopt;
  const QPointF origin = _sheetCraftOrigin(index);
  if (sheet->sceneOrigin) {
    if (!sheet->frameSize) return std::nullopt;
    return QRectF(origin, *sheet->frameSize);
  }
  return QRectF(origin, _motherZonePaintSize(*_motherZoneForSheetIdx(index)));
}

void DesignScreenFloatingSheets::_unifiedFocusZoneForDrawDown(QPointF scenePoint) {
  DesignScreenBridgeZones zones(s_);
  if (const auto zone = _motherZoneAtCraftPoint(scenePoint)) {
    zones._focusMotherZoneSheet(*zone);
    return;
  }
  const std::optional<int> n = _floatingSheetIndexAtCraftPoint(scenePoint);
  if (!n) {
    zones._focusFreeWorkspaceCanvas();
    return;
  }
  if (*n == s_._doc().activeSheetIndex()) return;
  zones._activateSheet(*n);
}

void DesignScreenFloatingSheets::_applyMotherSheetMm(WorkspaceMegaSection section, double widthMm,
                                                     double heightMm) {
  DesignScreenBridgeZones(s_)._ensureMotherZoneSheets();
  const auto& zones = s_._doc().motherZoneSheetIndices;
  const auto it = zones.find(section);
  if (it == zones.end()) return;
  const DesignCanvasSheetPtr sheet = sheetAt(it->second);
  if (!sheet) return;
  sheet->docWidthMm = std::clamp(widthMm, 40.0, 2000.0);
  sheet->docHeightMm = std::clamp(heightMm, 40.0, 4000.0);
  s_._doc().markContentChanged();
  if (ProviderContainer* c = s_._container()) {
    const auto epoch = c->notifier(unifiedSelectionEpochProvider);
    epoch->setState(epoch->state() + 1);
  }
  // The sheet takes its shape from its millimetres: the engine builds its copy again.
  DesignScreenMetalPointer(s_)._metalResetGpuDocumentDisplay();
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
  s_._sheetMmTick.setValue(s_._sheetMmTick.value() + 1);
}

void DesignScreenFloatingSheets::_applyMotherPaperTier(WorkspaceMegaSection section, const QString& tier) {
  const QSizeF mm = paperTierMm(tier);
  _applyMotherSheetMm(section, mm.width(), mm.height());
}

}  // namespace orv::ui

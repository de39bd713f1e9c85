#include "orv_canvas_ui/src/features/design/screen/design_screen_canvas_area.h"
#include "orv_canvas_ui/src/features/design/screen/images/curve_sul_livello.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_filtri_livello.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "orv_canvas_ui/src/features/design/pointer/pointer_geometry.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_export_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_selezione_sulla_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_rettangolo.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_foglio_alla_misura.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"
#include "orv_canvas_ui/src/features/design/text/editor_testo_in_canvas.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/toolbar_button.h"
#include "orv_design_core/src/canvas_metrics.h"

namespace orv::ui {
namespace {

constexpr double kMinSheetSide = 8;
constexpr double kSidebarGap = 4;
constexpr double kNarrowSidebar = 44;
constexpr double kEraserSidebar = 84;

constexpr WorkspaceMegaSection kCanvasSections[] = {
    WorkspaceMegaSection::editor, WorkspaceMegaSection::stencil, WorkspaceMegaSection::genera,
    WorkspaceMegaSection::testo, WorkspaceMegaSection::simulazione};

bool usableSize(const std::optional<QSizeF>& size) {
  return size && size->width() >= kMinSheetSide && size->height() >= kMinSheetSide;
}

// A section with no size yet, or a side that moved by more than half a unit.
bool zoneSizesChanged(const std::map<WorkspaceMegaSection, QSizeF>& before,
                      const std::map<WorkspaceMegaSection, QSizeF>& after) {
  for (const auto& [section, size] : after) {
    const auto it = before.find(section);
    if (it == before.end()) return true;
    if (std::abs(it->second.width() - size.width()) > 0.5 ||
        std::abs(it->second.height() - size.height()) > 0.5)
      return true;
  }
  return false;
}

// A notifier the painter may hold without owning: the state outlives every painter.
template <typename T>
std::shared_ptr<T> borrowed(T& object) {
  return std::shared_ptr<T>(std::shared_ptr<void>{}, &object);
}

}  // namespace

void DesignScreenCanvasArea::_layoutCanvasArea(QSizeF layoutSize, QSizeF screenSize) {
  if (!(layoutSize.width() > 0) || !(layoutSize.height() > 0)) return;
  DesignScreenStrokeGesture(s_)._refreshExportTier(screenSize);
  s_._spazioDeiFogli = DesignScreenFoglioAllaMisura(s_)._spazioPerIFogli(layoutSize);
  const QSizeF space = s_._spazioDeiFogli;
  const CanvasStateAccessors a(s_);
  const DesignCanvasSheetPtr sheet = a._activeCanvasSheet();
  const bool floating = sheet && sheet->sceneOrigin && !sheet->freeCanvas;
  // Any other sheet is shown at the editor zone's size, the size its exports are made at:
  // a larger paper grows the sheet around the drawing instead of stretching the drawing.
  s_._sheetPaintSize =
      floating ? computeCanvasSizeForDocMm(space, sheet->docHeightMm.value_or(s_._docHeightMm),
                                           sheet->docWidthMm.value_or(s_._docWidthMm))
               : DesignScreenFloatingSheets(s_)._zoneCanvasSizeForBounds(WorkspaceMegaSection::editor, space);
  s_._activeCanvasSize = s_._sheetPaintSize;
  _storeZoneSizes(space);
}

void DesignScreenCanvasArea::_storeZoneSizes(QSizeF space) {
  const DesignScreenFloatingSheets sheets(s_);
  std::map<WorkspaceMegaSection, QSizeF> sizes;
  for (const WorkspaceMegaSection section : kCanvasSections)
    sizes[section] = sheets._zoneCanvasSizeForBounds(section, space);
  const bool changed = zoneSizesChanged(s_._zonePaintSizes, sizes);
  s_._zonePaintSizes = std::move(sizes);
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return;
  DesignScreenBridge& bridge = *container->read(designScreenBridgeProvider);
  bridge.activeCanvasSize = s_._sheetPaintSize;
  bridge.zoneCanvasSizes = s_._zonePaintSizes;
  if (!changed) return;
  DesignScreenState* state = &s_;
  s_._frames().addPostFrameCallback([state, alive = s_._aliveToken()] {
    if (!alive.isAlive() || !state->_mounted()) return;
    ProviderContainer* c = state->_container();
    if (!c || c->isDisposed()) return;
    const auto epoch = c->notifier(unifiedSelectionEpochProvider);
    epoch->setState(epoch->state() + 1);
    DesignScreenBridgeSelectionSync(*state)._syncUnifiedSelectionBridge();
  });
  s_._frames().scheduleFrame();
}

CanvasViewportInputs DesignScreenCanvasArea::_viewportInputs() const {
  const CanvasStateAccessors a(s_);
  CanvasViewportInputs in;
  in.canvasSize = s_._sheetPaintSize;
  const DesignLayerPtr active = a._activeLayer();
  if (!s_._freshMachineStrokes.empty() && active && s_._freshMachineStrokesLayerId == active->id) {
    in.freshMachineStrokes = std::make_shared<const std::vector<MachineStrokePtr>>(s_._freshMachineStrokes);
  }
  in.imageSelection = a._tool() == DrawTool::select && a._selectedImageId().has_value();
  // The needle hits of the stroke in progress, in that stroke's ink: the machine's colour
  // on the machine, the pen's colour for a pen needle. The hits of the last sampling step
  // stay in the list after the stroke ends; they are no live ink then.
  if (!s_._liveMachineDots.empty() && s_._liveStroke) {
    const quint32 machineInk = s_._machineSettings ? s_._machineSettings->color : 0xFF000000u;
    const quint32 ink = a._useMachineInk() ? machineInk : s_._liveStroke->color.valore();
    in.liveMachineStroke = std::make_shared<MachineStroke>(s_._liveMachineDots, ink);
  }
  in.pxPerCm =
      A4CanvasMetrics{in.canvasSize.width(), DesignScreenFloatingSheets(s_)._activeDocWidthMm()}.pxPerCm();
  in.portfolio = s_._workspaceSection() == WorkspaceMegaSection::portfolio;
  return in;
}

bool DesignScreenCanvasArea::_viewerPanEnabled(bool portfolio) const {
  const CanvasStateAccessors a(s_);
  return !s_._rulerMode && !s_._objectPinchActive && !s_._symmetryDragHandle && !s_._twoFingerNavActive &&
         s_._clusterMaxFingers < 3 && a._tool() == DrawTool::pan && !a._layerFrameDrawMode() && !portfolio;
}

double DesignScreenCanvasArea::_largoBarraStrumento() const {
  return CanvasStateAccessors(s_)._tool() == DrawTool::eraser ? kEraserSidebar : kNarrowSidebar;
}

CanvasSidebarPlacement DesignScreenCanvasArea::_sidebarPlacement(QSizeF layoutSize, QSizeF canvasSize) const {
  const CanvasStateAccessors a(s_);
  const double margin = (layoutSize.width() - canvasSize.width()) / 2;
  const auto column = [&](double width) {
    // A margin too narrow for the column puts it beside the workspace's left tool bar, never
    // under it: the bar stands at the area's left edge at every height.
    const double left = std::max(kToolbarButtonSize + kSidebarGap, margin - kSidebarGap - width);
    return QRectF(left, 0, width, layoutSize.height());
  };
  CanvasSidebarPlacement placement;
  const bool machineInk = a._useMachineInk();
  if ((DesignScreenStrokeGesture(s_)._toolUsesPenInk() && !machineInk) || a._tool() == DrawTool::eraser) {
    placement.penOrEraser = column(_largoBarraStrumento());
  }
  if (machineInk) placement.machine = column(kNarrowSidebar);
  if (s_._rulerMode) placement.measure = column(kNarrowSidebar);
  return placement;
}

namespace {

// The text the caret field holds open, if any.
TextElementPtr testoDelCaret(DesignScreenState& s) {
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) return nullptr;
  const std::optional<EditorTestoAperto>& open = container->notifier(editorTestoInCanvasProvider)->state();
  return open ? open->testo : nullptr;
}

}  // namespace

std::shared_ptr<const std::set<QString>> DesignScreenCanvasArea::_idTestiInModifica() const {
  // The caret field shows the text it holds open; the canvas leaves that one out.
  const TextElementPtr open = testoDelCaret(s_);
  if (!open) return nullptr;
  return std::make_shared<const std::set<QString>>(std::set<QString>{open->id});
}

bool DesignScreenCanvasArea::_caretMostraIlTesto(const TextElementPtr& text) const {
  return text && testoDelCaret(s_) == text;
}

QPointF DesignScreenCanvasArea::_activeSheetOrigin() const {
  return DesignScreenFloatingSheets(s_)._activeSheetCraftOrigin();
}

QSizeF DesignScreenCanvasArea::_activeSheetContentSize() const {
  const DesignCanvasSheetPtr sheet = CanvasStateAccessors(s_)._activeCanvasSheet();
  if (sheet && usableSize(sheet->frameSize)) return *sheet->frameSize;
  return s_._sheetPaintSize;
}

quint32 DesignScreenCanvasArea::_activeSheetBackground() const {
  return CanvasStateAccessors(s_)._activeSheetIsFreeCanvas() ? 0x00000000u : 0xFFFFFFFFu;
}

DesignCanvasPainter DesignScreenCanvasArea::makePainter(const CanvasViewportInputs& inputs,
                                                        MakePainterSwitches switches) const {
  // Every build of the layer stack first lets go of a rectangle selection that no longer
  // applies, fits the GPU canvas to the view, then checks that the engine's copy is in step.
  DesignScreenSelezioneRettangolo(s_)._riconciliaSelezioneRettangolo();
  DesignScreenFinestraGpu(s_)._seguiLaVistaConLaFinestra(s_._sheetPaintSize,
                                                         DesignScreenFoglioAllaMisura(s_)._schermoVero(),
                                                         DesignScreenExportGpu(s_)._dprDellExport());
  DesignScreenMetalDocSync(s_)._metalDocOnBuild();
  const CanvasStateAccessors a(s_);
  const DesignLayerListPtr layers = a._docLayers();
  std::vector<DesignLayerPtr> list = layers ? layers->items() : std::vector<DesignLayerPtr>{};
  return DesignCanvasPainter(a._docActiveLayerIdx(), _activeSheetBackground(), std::move(list),
                             inputs.pxPerCm, painterInputs(inputs, switches));
}

DesignCanvasPainterInputs DesignScreenCanvasArea::painterInputs(const CanvasViewportInputs& inputs,
                                                                MakePainterSwitches switches) const {
  const CanvasStateAccessors a(s_);
  const bool documentMode = DesignScreenMetalDocSync(s_)._metalDocumentMode();
  const bool overlayVisible = a._metalCanvasOverlayVisible();
  const bool gpuInput = a._metalCanvasInputActive();
  DesignCanvasPainterInputs in;
  in.repaint = std::make_shared<MergedChangeNotifier>(std::vector<std::shared_ptr<ChangeNotifier>>{
      s_._canvasRepaintTick, s_._pixelPreview, borrowed(s_._anniPelleNotifier)});
  in.pixelPreview = s_._pixelPreview;
  in.anniPelle = a._anniPelle();
  in.chromeOverlayOnly = switches.chromeOverlayOnly;
  in.chromeSplit = switches.chromeSplit;
  in.layersFrom = switches.layersFrom;
  in.layersTo = switches.layersTo;
  in.liveEraserShares = switches.keptEraserShares;
  in.metalOwnsDocument = documentMode && !switches.soloVettori;
  in.metalOwnsInkDisplay = overlayVisible && !switches.soloVettori;
  // The mirror hands the engine each layer's texts and measure quotes.
  in.scritteSulMotore = in.metalOwnsDocument && in.metalOwnsInkDisplay;
  if (const std::shared_ptr<const FinestraGpu> finestra = DesignScreenFinestraGpu(s_)._finestraSulloSchermo())
    in.finestraGpu = finestra->rettangolo();
  in.activeStroke = gpuInput ? nullptr : s_._liveStroke;
  in.activeMachineStroke = gpuInput ? nullptr : inputs.liveMachineStroke;
  in.freshMachineStrokes = inputs.freshMachineStrokes;
  in.hideFixedCmLabel = s_._objectGestureActive || s_._objectPinchActive || s_._selectPinchActive;
  in.showGrid = s_._showGrid;
  in.isLightBackground = true;
  in.canvasPaperGrain = 0;
  in.wetMixSampler = s_._wetMixSampler;
  in.wetStrokeFlow = s_._penWetMix > 0.000001 ? s_._wetFlowBuffer : nullptr;
  in.wetMixFallbackColor = _activeSheetBackground();
  in.stampInkFlatCompositing = true;
  in.flatStampLayerPaint = true;
  in.clipImagesToSheet = !a._activeSheetIsFreeCanvas();
  in.testiInModifica = _idTestiInModifica();
  in.activeLayerRasterPreviewOverride = editorSideRecord<CurveSulLivello>(s_)->anteprima;
  if (!in.activeLayerRasterPreviewOverride)
    in.activeLayerRasterPreviewOverride = DesignScreenFiltriLivello(s_)._anteprimaFiltroSullaTela();
  in.selezioneSullaGpu = DesignScreenSelezioneSullaGpu(s_)._selezioneMostrataSullaGpu();
  if (switches.chromeOverlayOnly) in.trattoVivoFuori = s_._trattoVivoFuori();
  addSelectionInputs(in, inputs);
  addRasterCacheInputs(in, switches);
  addSymmetryInputs(in);
  return in;
}

void DesignScreenCanvasArea::addSelectionInputs(DesignCanvasPainterInputs& in,
                                                const CanvasViewportInputs& inputs) const {
  const CanvasStateAccessors a(s_);
  const bool warpGrid = s_._imageWarpGrigliaNotifier.value() != nullptr;
  if (inputs.imageSelection) in.selectedImageId = a._selectedImageId();
  in.hideImageSelectionHandles = !(inputs.imageSelection && !warpGrid);
  in.selectionTransformEpoch = s_._canvasRepaintTick->value();
  in.selectionUniform = s_._selectUniform;
  in.meshDeformGrid = s_._freeSelect;
  in.warpPreviewQuad = s_._imageWarpQuad;
  in.warpPreviewImageId = s_._imageWarpImageId;
  if (warpGrid) in.warpPreviewGriglia = *s_._imageWarpGrigliaNotifier.value();
  if (s_._marqueePointer && s_._marqueeStart && s_._marqueeCurrent) {
    in.selectionMarquee = QRectF(*s_._marqueeStart, *s_._marqueeCurrent).normalized();
  }
  const bool contour = a._selectionWorkflow() == SelectionWorkflowMode::drawContour;
  if (contour && !s_._contourPoints.empty()) in.selectionContourPreview = s_._contourPoints;
  if (contour && s_._contourClosed && s_._hasContourBlinkCtrl()) {
    in.contourBlinkPhase = s_._contourBlinkCtrl().value();
  }
  const bool objectSelect = a._tool() == DrawTool::select &&
                            a._selectionWorkflow() == SelectionWorkflowMode::objectSelect &&
                            !inputs.imageSelection && !warpGrid;
  if (objectSelect) in.selectedLayerBounds = a._selectedLayerBounds();
  in.selectedLayerRotation = a._layerSelectionAngle();
  if (s_._rotationHudValue && s_._rotationHudPosition) {
    in.rotationHudLabel = formatRotationDegrees(*s_._rotationHudValue);
    in.rotationHudScenePoint = s_._rotationHudPosition;
  }
  // A held stroke's shape on trial shows with its handles until it is applied or dropped,
  // along the hand's own line when one was matched to it.
  if (s_._quickShapeTrial && DesignScreenStrokeGesture(s_)._formaInProvaQui()) {
    in.quickShapePreview = s_._quickShapeTrial;
    if (s_._quickShapeMatch) {
      std::vector<QPointF> points;
      for (const StrokePoint& p : s_._quickShapeMatch->punti(*s_._quickShapeTrial, s_._quickShapeFluidity))
        points.push_back(p.position());
      if (points.size() >= 2) in.quickShapePreviewPoints = std::move(points);
    }
  }
}

void DesignScreenCanvasArea::addRasterCacheInputs(DesignCanvasPainterInputs& in,
                                                  MakePainterSwitches switches) const {
  const LayerRasterCacheSnapshot cache = DesignScreenRaster(s_)._painterSnapshot();
  in.layerCacheVersion = s_._layerCacheVersion;
  if (!switches.soloVettori) in.layerRasterCache = cache.images;
  in.layerRasterCacheRect = cache.rects;
  in.layerRasterBakeCursor = cache.cursors;
  in.layerRasterPendingIds = cache.pending;
  in.layerRasterFirstBakeIds = DesignScreenRaster(s_)._firstBakeIds();
  // Layers moved, scaled or turned live are drawn from their strokes, never their old bitmap.
  const DesignScreenObjectSelect object(s_);
  if (s_._objectGestureActive &&
      (object._gestoOggettoSuGpu() || !CanvasStateAccessors(s_)._metalCanvasOverlayVisible())) {
    auto ids = std::make_shared<std::set<QString>>();
    for (const DesignLayerPtr& layer : object._transformTargetLayers()) ids->insert(layer->id);
    in.liveTransformLayerIds = ids;
  }
}

void DesignScreenCanvasArea::addSymmetryInputs(DesignCanvasPainterInputs& in) const {
  const CanvasStateAccessors a(s_);
  in.symmetryVertical = a._symmetryVertical();
  in.symmetryHorizontal = a._symmetryHorizontal();
  in.symmetryAxes = static_cast<int>(a._symmetryAxes());
  in.symmetryAngle = a._symmetryAngle();
  const DesignScreenStroke stroke(s_);
  in.symmetryCenter = stroke._symmetryCenterScene();
  in.symmetryEditMode = a._symmetryEditMode() && stroke._symmetryInkEnabled();
  in.liveInkSymmetry = stroke._symmetryConfigForLiveInk();
  in.symmetryViewScale = s_._viewport().scale();
}

}  // namespace orv::ui

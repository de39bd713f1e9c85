#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "orv_canvas_ui/src/features/design/chrome/chrome_state.h"
#include "orv_canvas_ui/src/features/design/gpu/draw_tool_uses_metal_ink.h"
#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_inchiostro_nitido.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_stroke_tuning_hud.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_fogli_passivi.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"
#include "orv_canvas_ui/src/features/design/tool/editor_session.h"
#include "orv_canvas_ui/src/features/design/workspace/canvas_back_controller.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "platform/src/base/logger.h"

namespace orv::ui {

// Document.

const std::shared_ptr<DesignSheetList>& CanvasStateAccessors::_canvasSheets() const {
  return s_._doc().sheets();
}
void CanvasStateAccessors::_canvasSheets(DesignSheetList::Lista sheets) {
  s_._doc().setSheets(std::move(sheets));
}
int CanvasStateAccessors::_activeCanvasSheetIdx() const {
  return s_._doc().activeSheetIndex();
}

void CanvasStateAccessors::_activeCanvasSheetIdx(int index) {
  if (index == _activeCanvasSheetIdx()) return;
  DesignScreenFogliPassivi(s_)._tieniInchiostroDelFoglioLasciato();
  s_._doc().setActiveSheetIndex(index);
}

DesignCanvasSheetPtr CanvasStateAccessors::_activeCanvasSheet() const {
  return s_._doc().activeSheet();
}

bool CanvasStateAccessors::_activeSheetIsFreeCanvas() const {
  const DesignCanvasSheetPtr sheet = _activeCanvasSheet();
  return sheet && sheet->freeCanvas;
}

DesignLayerListPtr CanvasStateAccessors::_layers() const {
  return s_._doc().activeSheetLayers();
}
void CanvasStateAccessors::_layers(DesignLayerList::Lista layers) {
  s_._doc().setActiveSheetLayers(std::move(layers));
}
int CanvasStateAccessors::_activeLayerIdx() const {
  return s_._doc().activeSheetLayerIndex();
}
void CanvasStateAccessors::_activeLayerIdx(int index) {
  s_._doc().setActiveSheetLayerIndex(index);
}
const DesignLayerListPtr& CanvasStateAccessors::_mannequinLayers() const {
  return s_._doc().mannequinLayers();
}

void CanvasStateAccessors::_mannequinLayers(DesignLayerList::Lista layers) {
  s_._doc().setMannequinLayers(std::move(layers));
}

int CanvasStateAccessors::_mannequinActiveLayerIdx() const {
  return s_._doc().mannequinActiveLayerIndex();
}
void CanvasStateAccessors::_mannequinActiveLayerIdx(int index) {
  s_._doc().setMannequinActiveLayerIndex(index);
}
DesignLayerListPtr CanvasStateAccessors::_docLayers() const {
  return _onMannequinCanvas() ? _mannequinLayers() : _layers();
}

void CanvasStateAccessors::_docLayers(DesignLayerList::Lista layers) {
  if (_onMannequinCanvas()) {
    _mannequinLayers(std::move(layers));
  } else {
    _layers(std::move(layers));
  }
}

int CanvasStateAccessors::_docActiveLayerIdx() const {
  return _onMannequinCanvas() ? _mannequinActiveLayerIdx() : _activeLayerIdx();
}

void CanvasStateAccessors::_docActiveLayerIdx(int index) {
  if (_onMannequinCanvas()) {
    _mannequinActiveLayerIdx(index);
  } else {
    _activeLayerIdx(index);
  }
}

DesignLayerPtr CanvasStateAccessors::_activeLayer() const {
  const DesignLayerListPtr layers = _docLayers();
  if (!layers || layers->isEmpty()) return nullptr;
  const int last = static_cast<int>(layers->length()) - 1;
  return (*layers)[static_cast<std::size_t>(std::clamp(_docActiveLayerIdx(), 0, last))];
}

DesignLayerListPtr CanvasStateAccessors::_sheetLayers(int index) const {
  return s_._doc().layersForSheet(index);
}

void CanvasStateAccessors::_setSheetActiveLayerIndex(const DesignCanvasSheetPtr& sheet, int index) {
  s_._doc().setSheetActiveLayerIndex(sheet, index);
}

const std::optional<QString>& CanvasStateAccessors::_selectedImageId() const {
  return s_._doc().selectedImageId();
}
void CanvasStateAccessors::_selectedImageId(const std::optional<QString>& id) {
  s_._doc().setSelectedImageId(id);
}

const std::optional<QRectF>& CanvasStateAccessors::_selectedLayerBounds() const {
  return s_._doc().selectedLayerBounds();
}

void CanvasStateAccessors::_selectedLayerBounds(const std::optional<QRectF>& bounds) {
  s_._doc().setSelectedLayerBounds(bounds);
}

double CanvasStateAccessors::_layerSelectionAngle() const {
  return s_._doc().layerSelectionAngle();
}
void CanvasStateAccessors::_layerSelectionAngle(double radians) {
  s_._doc().setLayerSelectionAngle(radians);
}

std::map<WorkspaceMegaSection, int>& CanvasStateAccessors::_motherZoneSheetIndices() const {
  return s_._doc().motherZoneSheetIndices;
}

const DesignLayerPtr& CanvasStateAccessors::_clipboardLayer() const {
  return s_._doc().clipboardLayer;
}
void CanvasStateAccessors::_markDocumentContentChanged() {
  s_._doc().markContentChanged();
}

// Tool session.

void CanvasStateAccessors::writeTool(const ToolStateChanges& changes) const {
  EditorSession<ToolState>& session = s_._toolSession();
  session.write(session.value().copyWith(changes));
}

void CanvasStateAccessors::writeChrome(const ChromeStateChanges& changes) const {
  EditorSession<ChromeState>& session = s_._chromeSession();
  session.write(session.value().copyWith(changes));
}

const ToolState& CanvasStateAccessors::_toolState() const {
  return s_._toolSession().value();
}
DrawTool CanvasStateAccessors::_tool() const {
  return _toolState().tool;
}

void CanvasStateAccessors::_tool(DrawTool tool) {
  if (tool != _tool()) SessionSentinel::breadcrumb(QStringLiteral("strumento"), drawToolName(tool));
  writeTool({.tool = tool});
}

double CanvasStateAccessors::_penOpacity() const {
  return _toolState().penOpacity;
}
void CanvasStateAccessors::_penOpacity(double opacity) {
  writeTool({.penOpacity = opacity});
}
double CanvasStateAccessors::_penWidth() const {
  return _toolState().penWidth;
}
void CanvasStateAccessors::_penWidth(double width) {
  writeTool({.penWidth = width});
}
void CanvasStateAccessors::_penColor(quint32 color) {
  writeTool({.penColor = color});
}
bool CanvasStateAccessors::_eraserHard() const {
  return _toolState().eraserHard;
}
void CanvasStateAccessors::_eraserHard(bool hard) {
  writeTool({.eraserHard = hard});
}
const QString& CanvasStateAccessors::_eraserBrushId() const {
  return _toolState().eraserBrushId;
}
void CanvasStateAccessors::_eraserBrushId(const QString& id) {
  writeTool({.eraserBrushId = id});
}

QString CanvasStateAccessors::_eraserStrokeBrushId() const {
  const QString& id = _eraserBrushId();
  return id.isEmpty() ? QStringLiteral("vector.classic") : id;
}

double CanvasStateAccessors::_eraserWidth() const {
  return _toolState().eraserWidth;
}
void CanvasStateAccessors::_eraserWidth(double width) {
  writeTool({.eraserWidth = std::clamp(width, 0.5, 120.0)});
}
double CanvasStateAccessors::_eraserStrength() const {
  return _toolState().eraserStrength;
}

void CanvasStateAccessors::_eraserStrength(double strength) {
  writeTool({.eraserStrength = std::clamp(strength, 0.05, 1.0)});
}

bool CanvasStateAccessors::_eraserPressureSize() const {
  return _toolState().eraserPressureSize;
}
void CanvasStateAccessors::_eraserPressureSize(bool on) {
  writeTool({.eraserPressureSize = on});
}
const QString& CanvasStateAccessors::_brushId() const {
  return _toolState().brushId;
}
void CanvasStateAccessors::_brushId(const QString& id) {
  writeTool({.brushId = id});
}
bool CanvasStateAccessors::_symmetryVertical() const {
  return _toolState().symmetryVertical;
}
void CanvasStateAccessors::_symmetryVertical(bool on) {
  writeTool({.symmetryVertical = on});
}
bool CanvasStateAccessors::_symmetryHorizontal() const {
  return _toolState().symmetryHorizontal;
}
void CanvasStateAccessors::_symmetryHorizontal(bool on) {
  writeTool({.symmetryHorizontal = on});
}
std::int64_t CanvasStateAccessors::_symmetryAxes() const {
  return _toolState().symmetryAxes;
}
void CanvasStateAccessors::_symmetryAxes(std::int64_t axes) {
  writeTool({.symmetryAxes = axes});
}
bool CanvasStateAccessors::_symmetryMandala() const {
  return _toolState().symmetryMandala;
}
void CanvasStateAccessors::_symmetryMandala(bool on) {
  writeTool({.symmetryMandala = on});
}
std::int64_t CanvasStateAccessors::_symmetryLastRadialAxes() const {
  return _toolState().symmetryLastRadialAxes;
}

void CanvasStateAccessors::_symmetryLastRadialAxes(std::int64_t axes) {
  writeTool({.symmetryLastRadialAxes = axes});
}

double CanvasStateAccessors::_symmetryAngle() const {
  return _toolState().symmetryAngle;
}
void CanvasStateAccessors::_symmetryAngle(double radians) {
  writeTool({.symmetryAngle = radians});
}
bool CanvasStateAccessors::_symmetryEditMode() const {
  return _toolState().symmetryEditMode;
}
void CanvasStateAccessors::_symmetryEditMode(bool on) {
  writeTool({.symmetryEditMode = on});
}
SelectionRasterMode CanvasStateAccessors::_selectionRasterMode() const {
  return _toolState().selectionRasterMode;
}
void CanvasStateAccessors::_selectionRasterMode(SelectionRasterMode mode) {
  writeTool({.selectionRasterMode = mode});
}
SelectionWorkflowMode CanvasStateAccessors::_selectionWorkflow() const {
  return _toolState().selectionWorkflow;
}
void CanvasStateAccessors::_selectionWorkflow(SelectionWorkflowMode mode) {
  writeTool({.selectionWorkflow = mode});
}

// Chrome session and other state.

const ChromeState& CanvasStateAccessors::_chromeState() const {
  return s_._chromeSession().value();
}
DesignNavSection CanvasStateAccessors::_navSection() const {
  return _chromeState().navSection;
}
void CanvasStateAccessors::_navSection(DesignNavSection section) {
  writeChrome({.navSection = section});
}
bool CanvasStateAccessors::_showInfoButton() const {
  return _chromeState().showInfoButton;
}
void CanvasStateAccessors::_showInfoButton(bool on) {
  writeChrome({.showInfoButton = on});
}
const std::optional<QString>& CanvasStateAccessors::_hudLabel() const {
  return _chromeState().hudLabel;
}

void CanvasStateAccessors::_hudLabel(const std::optional<QString>& label) {
  if (label) {
    writeChrome({.hudLabel = *label});
  } else {
    writeChrome({.clearHudLabel = true});
  }
}

std::int64_t CanvasStateAccessors::_igSelectedFormat() const {
  return _chromeState().igSelectedFormat;
}
void CanvasStateAccessors::_igSelectedFormat(std::int64_t format) {
  writeChrome({.igSelectedFormat = format});
}
bool CanvasStateAccessors::_strokeTuningHudEnabled() const {
  return _chromeState().strokeTuningHudEnabled;
}
void CanvasStateAccessors::_strokeTuningHudEnabled(bool on) {
  writeChrome({.strokeTuningHudEnabled = on});
}
StrokeTuningHudTab CanvasStateAccessors::_strokeTuningHudTab() const {
  return _chromeState().strokeTuningHudTab;
}
void CanvasStateAccessors::_strokeTuningHudTab(StrokeTuningHudTab tab) {
  writeChrome({.strokeTuningHudTab = tab});
}
bool CanvasStateAccessors::_eyedropperActive() const {
  return _chromeState().eyedropperActive;
}
void CanvasStateAccessors::_eyedropperActive(bool on) {
  writeChrome({.eyedropperActive = on});
}
ValueNotifier<ViewMatrix>& CanvasStateAccessors::_transformCtrl() const {
  return s_._viewport().transformController();
}
std::int64_t CanvasStateAccessors::_canvasTransformEpoch() const {
  return s_._viewport().transformEpoch().value();
}
double CanvasStateAccessors::_anniPelle() const {
  return s_._anniPelleNotifier.value();
}
void CanvasStateAccessors::_anniPelle(double years) {
  s_._anniPelleNotifier.setValue(years);
}
QPointF CanvasStateAccessors::_penSmoothTip() const {
  return s_._lineCorrection.punta;
}

void CanvasStateAccessors::_penSmoothTip(QPointF point) {
  s_._lineCorrection.parti(point);
  s_._lineCorrectionPreview.setValue(std::nullopt);
  s_._penRestTimer.cancel();
  s_._penRestEvent.reset();
  s_._penRestAdvancedMs = 0.0;
}

void CanvasStateAccessors::_drawingPointerId(std::optional<int> id) {
  s_._drawingPointerId = id;
  if (!id) s_._lineCorrectionPreview.setValue(std::nullopt);
}

const std::shared_ptr<const GrigliaDeformazione>& CanvasStateAccessors::_imageWarpGriglia() const {
  return s_._imageWarpGrigliaNotifier.value();
}

std::shared_ptr<const GrigliaDeformazione> CanvasStateAccessors::_imageWarpGriglia(
    std::shared_ptr<const GrigliaDeformazione> grid) {
  s_._imageWarpGrigliaNotifier.setValue(grid);
  return grid;
}

double CanvasStateAccessors::_penStabilization() const {
  const StampBrushPtr brush = BrushRegistry::instance().byId(_brushId());
  return brush ? brush->streamline : s_._storedPenStabilization;
}

void CanvasStateAccessors::_penStabilization(double value) {
  const double v = std::clamp(value, 0.0, 1.0);
  s_._storedPenStabilization = v;
  if (const StampBrushPtr brush = BrushRegistry::instance().byId(_brushId())) brush->streamline = v;
}

void CanvasStateAccessors::_onCanvasTransformChanged() {
  ValueNotifier<std::int64_t>& epoch = s_._viewport().transformEpoch();
  epoch.setValue(epoch.value() + 1);
  DesignScreenInchiostroNitido(s_)._armaInchiostroNitido();
  if (!s_._twoFingerNavActive) DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

std::optional<CanvasStateAccessors::Remover> CanvasStateAccessors::_registraOverlayBack(
    const std::function<void()>& first, std::function<void()> onBack) {
  if (first) first();
  const std::shared_ptr<CanvasBackController> back = s_._backController();
  if (!back) return std::nullopt;
  try {
    return back->registerOverlay(std::move(onBack));
  } catch (const std::exception& e) {
    Logger::instance().print(
        u"ZR Design: ", QStringLiteral("back overlay not registered: %1").arg(QString::fromUtf8(e.what())));
    return std::nullopt;
  }
}

// Modes.

bool CanvasStateAccessors::_onMannequinCanvas() const {
  return _navSection() == DesignNavSection::mannequin;
}

bool CanvasStateAccessors::_onDrawableCanvas() const {
  const DesignNavSection section = _navSection();
  return section == DesignNavSection::editor || section == DesignNavSection::mannequin;
}

bool CanvasStateAccessors::_layerFrameDrawMode() const {
  return _tool() == DrawTool::layerFrame;
}

bool CanvasStateAccessors::_quickShapeEnabled() const {
  const DrawTool tool = _tool();
  return (tool == DrawTool::pen || tool == DrawTool::eraser) && s_._quickShapeStrength >= 1;
}

bool CanvasStateAccessors::_grigioSenzaGpu() const {
  return _activeSheetIsFreeCanvas() && !finestraGpuDisponibile();
}

bool CanvasStateAccessors::gpuCanvasShown() const {
  // The engine shows only once its view has created the canvas; until then (no view
  // mounted, or no OpenGL) the CPU painter keeps drawing everything.
  return metal::MetalCanvasController::nativoInterno() && s_._metalCanvas && s_._metalCanvas->handle() &&
         !_grigioSenzaGpu();
}

bool CanvasStateAccessors::toolUsesPenInk() const {
  return DesignScreenStrokeGesture(s_)._toolUsesPenInk();
}
bool CanvasStateAccessors::_metalCanvasOverlayVisible() const {
  return gpuCanvasShown();
}
bool CanvasStateAccessors::_metalCanvasEraserActive() const {
  return gpuCanvasShown() && _tool() == DrawTool::eraser;
}

bool CanvasStateAccessors::_metalCanvasInputActive() const {
  if (!gpuCanvasShown() || !drawToolUsesMetalInk(_tool())) return false;
  if (toolUsesPenInk() && !_activeMachineSimulation() && !_penUsesMachineSampler()) return true;
  return _activeMachineSamplerInk() || _useMachineInk();
}

bool CanvasStateAccessors::_metalCanvasPenActive() const {
  return _metalCanvasInputActive() && !_activeMachineSamplerInk() && !_useMachineInk();
}

bool CanvasStateAccessors::_secchielloAttivo() const {
  return _metalCanvasPenActive() && toolUsesPenInk() &&
         DesignScreenSettingsBrushes(s_)._penStrokeBrushId() == QLatin1String("stamp.secchiello") &&
         finestraGpuDisponibile();
}

bool CanvasStateAccessors::_activeMachineSimulation() const {
  return s_._workspaceSection() == WorkspaceMegaSection::editor && s_._machineSimulationOn;
}

bool CanvasStateAccessors::_useMachineInk() const {
  const DrawTool tool = _tool();
  return _activeMachineSimulation() && (tool == DrawTool::pen || tool == DrawTool::machine);
}

bool CanvasStateAccessors::_penUsesMachineSampler() const {
  return s_._penUsesMachineSamplerFlag && _brushId().startsWith(QLatin1String("pen.tip."));
}

bool CanvasStateAccessors::_activeMachineSamplerInk() const {
  if (toolUsesPenInk() && _penUsesMachineSampler()) return true;
  if (_useMachineInk()) return s_._penUsesMachineSamplerFlag;
  return false;
}

bool CanvasStateAccessors::_trattoConAghi() const {
  return _activeMachineSamplerInk() && !_useMachineInk();
}

std::optional<double> CanvasStateAccessors::_pelleDelTratto() const {
  if (!_trattoConAghi()) return std::nullopt;
  return std::clamp(DesignScreenStrokeTuningHud(s_)._activeLiveTuning().skinBleed, 0.0, 1.0);
}

std::optional<int> CanvasStateAccessors::_aghiDelTratto() const {
  if (!_trattoConAghi()) return std::nullopt;
  return DesignScreenStrokeTuningHud(s_)._penNeedleCountFromSlider();
}

std::optional<double> CanvasStateAccessors::_agoPxDelTratto() const {
  const bool machineInk = _useMachineInk();
  if (!_trattoConAghi() && !machineInk) return std::nullopt;
  const std::optional<QSizeF>& frame = s_._activeCanvasSize;
  if (!frame || !(frame->width() > 0)) return std::nullopt;
  const double widthMm = DesignScreenFloatingSheets(s_)._activeDocWidthMm();
  const double pxPerCm = widthMm > 0 ? frame->width() / (widthMm / 10.0) : 40.0;
  const double needleMm = machineInk ? s_._machineSettings->needleDiameterMm : s_._penNeedleDiameterMm;
  const double radiusScale =
      std::clamp(DesignScreenStrokeTuningHud(s_)._activeLiveTuning().radiusScale, 0.25, 3.0);
  return pxPerCm / 10.0 * needleMm * radiusScale;
}

double CanvasStateAccessors::_larghezzaTrattoDelSampler(const TattooMachineSettings& settings) const {
  if (_trattoConAghi()) return DesignScreenStrokeTuningHud(s_)._effectiveMetalStampRadiusPx(settings);
  return settings.stampBrushWidth();
}

const TattooMachineSettingsPtr& CanvasStateAccessors::_penNeedleMachineSettings() const {
  TattooMachineSettings& m = *s_._penNeedleSettings;
  m.needle = s_._penNeedlePreset;
  m.color = _toolState().penInk();
  m.needleDiameterMm = s_._penNeedleDiameterMm;
  m.voltage = 11.5;
  m.suppressBlowout = true;
  return s_._penNeedleSettings;
}

TattooMachineSettingsPtr CanvasStateAccessors::_simPenParitySamplerSettings() const {
  return std::make_shared<TattooMachineSettings>(s_._machineSettings->simSenzaBlowout());
}

TattooMachineSettingsPtr CanvasStateAccessors::_activeSamplerSettings() const {
  const bool machineInk = _useMachineInk();
  TattooMachineSettingsPtr chosen;
  if (_penUsesMachineSampler() && !machineInk) {
    chosen = _penNeedleMachineSettings();
  } else if (machineInk && s_._machineSettings->suppressBlowout) {
    chosen = _simPenParitySamplerSettings();
  } else {
    chosen = s_._machineSettings;
  }
  chosen->agoPx = _agoPxDelTratto();
  return chosen;
}

}  // namespace orv::ui

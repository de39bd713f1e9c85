#pragma once

// The getters and setters through which the editor's parts read and change the open
// document, the tool and chrome sessions and the GPU and ink modes. Modes are computed on
// each read; nothing is cached.

#include <QString>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/chrome/chrome_state.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

class CanvasStateAccessors {
 public:
  explicit CanvasStateAccessors(DesignScreenState& state) : s_(state) {}

  // Document.
  const std::shared_ptr<DesignSheetList>& _canvasSheets() const;
  void _canvasSheets(DesignSheetList::Lista sheets);
  int _activeCanvasSheetIdx() const;
  void _activeCanvasSheetIdx(int index);
  DesignCanvasSheetPtr _activeCanvasSheet() const;
  bool _activeSheetIsFreeCanvas() const;
  DesignLayerListPtr _layers() const;
  void _layers(DesignLayerList::Lista layers);
  int _activeLayerIdx() const;
  void _activeLayerIdx(int index);
  const DesignLayerListPtr& _mannequinLayers() const;
  void _mannequinLayers(DesignLayerList::Lista layers);
  int _mannequinActiveLayerIdx() const;
  void _mannequinActiveLayerIdx(int index);
  // The edited list: the mannequin layers on the mannequin canvas, else the active sheet's.
  DesignLayerListPtr _docLayers() const;
  void _docLayers(DesignLayerList::Lista layers);
  int _docActiveLayerIdx() const;
  void _docActiveLayerIdx(int index);
  // The edited list's layer at the active index clamped into the list; none when empty.
  DesignLayerPtr _activeLayer() const;
  // -1 is the mannequin; none for any other index outside the sheets.
  DesignLayerListPtr _sheetLayers(int index) const;
  void _setSheetActiveLayerIndex(const DesignCanvasSheetPtr& sheet, int index);
  const std::optional<QString>& _selectedImageId() const;
  void _selectedImageId(const std::optional<QString>& id);
  const std::optional<QRectF>& _selectedLayerBounds() const;
  void _selectedLayerBounds(const std::optional<QRectF>& bounds);
  double _layerSelectionAngle() const;
  void _layerSelectionAngle(double radians);
  std::map<WorkspaceMegaSection, int>& _motherZoneSheetIndices() const;
  const DesignLayerPtr& _clipboardLayer() const;
  void _markDocumentContentChanged();

  // Tool session.
  const ToolState& _toolState() const;
  DrawTool _tool() const;
  // A different tool leaves a "strumento" breadcrumb first.
  void _tool(DrawTool tool);
  double _penOpacity() const;
  void _penOpacity(double opacity);
  double _penWidth() const;
  void _penWidth(double width);
  void _penColor(quint32 color);
  bool _eraserHard() const;
  void _eraserHard(bool hard);
  const QString& _eraserBrushId() const;
  void _eraserBrushId(const QString& id);
  QString _eraserStrokeBrushId() const;
  double _eraserWidth() const;
  // Kept within 0.5..120.
  void _eraserWidth(double width);
  double _eraserStrength() const;
  // Kept within 0.05..1.
  void _eraserStrength(double strength);
  bool _eraserPressureSize() const;
  void _eraserPressureSize(bool on);
  const QString& _brushId() const;
  void _brushId(const QString& id);
  bool _symmetryVertical() const;
  void _symmetryVertical(bool on);
  bool _symmetryHorizontal() const;
  void _symmetryHorizontal(bool on);
  std::int64_t _symmetryAxes() const;
  void _symmetryAxes(std::int64_t axes);
  bool _symmetryMandala() const;
  void _symmetryMandala(bool on);
  std::int64_t _symmetryLastRadialAxes() const;
  void _symmetryLastRadialAxes(std::int64_t axes);
  double _symmetryAngle() const;
  void _symmetryAngle(double radians);
  bool _symmetryEditMode() const;
  void _symmetryEditMode(bool on);
  SelectionRasterMode _selectionRasterMode() const;
  void _selectionRasterMode(SelectionRasterMode mode);
  SelectionWorkflowMode _selectionWorkflow() const;
  void _selectionWorkflow(SelectionWorkflowMode mode);

  // Chrome session and other state.
  const ChromeState& _chromeState() const;
  DesignNavSection _navSection() const;
  void _navSection(DesignNavSection section);
  bool _showInfoButton() const;
  void _showInfoButton(bool on);
  const std::optional<QString>& _hudLabel() const;
  // None clears the label.
  void _hudLabel(const std::optional<QString>& label);
  std::int64_t _igSelectedFormat() const;
  void _igSelectedFormat(std::int64_t format);
  bool _strokeTuningHudEnabled() const;
  void _strokeTuningHudEnabled(bool on);
  StrokeTuningHudTab _strokeTuningHudTab() const;
  void _strokeTuningHudTab(StrokeTuningHudTab tab);
  bool _eyedropperActive() const;
  void _eyedropperActive(bool on);
  ValueNotifier<ViewMatrix>& _transformCtrl() const;
  std::int64_t _canvasTransformEpoch() const;
  double _anniPelle() const;
  void _anniPelle(double years);
  QPointF _penSmoothTip() const;
  // Restarts the line correction at the point.
  void _penSmoothTip(QPointF point);
  // None also clears the line-correction preview.
  void _drawingPointerId(std::optional<int> id);
  const std::shared_ptr<const GrigliaDeformazione>& _imageWarpGriglia() const;
  std::shared_ptr<const GrigliaDeformazione> _imageWarpGriglia(
      std::shared_ptr<const GrigliaDeformazione> grid);
  // The streamline of the current brush, or the stored value when it is not registered.
  double _penStabilization() const;
  // Kept within 0..1; also changes the current registered brush's streamline.
  void _penStabilization(double value);

  // The view transform changed: the epoch rises, the sharp ink waits for the view to rest,
  // and the selection reaches the workspace bridge unless two fingers are still navigating.
  void _onCanvasTransformChanged();

  using Remover = std::function<void()>;
  // Runs the first callback, then registers the back handler as an overlay with the
  // workspace's back controller; the answer unregisters it. None when the back controller
  // cannot be reached.
  std::optional<Remover> _registraOverlayBack(const std::function<void()>& first,
                                              std::function<void()> onBack);

  // Modes.
  bool _onMannequinCanvas() const;
  bool _onDrawableCanvas() const;
  bool _layerFrameDrawMode() const;
  bool _quickShapeEnabled() const;
  bool _grigioSenzaGpu() const;
  bool _metalCanvasOverlayVisible() const;
  bool _metalCanvasEraserActive() const;
  bool _metalCanvasInputActive() const;
  bool _metalCanvasPenActive() const;
  bool _secchielloAttivo() const;
  bool _activeMachineSimulation() const;
  bool _useMachineInk() const;
  bool _penUsesMachineSampler() const;
  bool _activeMachineSamplerInk() const;
  bool _trattoConAghi() const;
  std::optional<double> _pelleDelTratto() const;
  std::optional<int> _aghiDelTratto() const;
  std::optional<double> _agoPxDelTratto() const;
  double _larghezzaTrattoDelSampler(const TattooMachineSettings& settings) const;
  // The shared pen-needle settings, refreshed from the pen; later reads change it again.
  const TattooMachineSettingsPtr& _penNeedleMachineSettings() const;
  TattooMachineSettingsPtr _simPenParitySamplerSettings() const;
  // The settings that feed the needle-hit sampler, with their needle size filled in.
  TattooMachineSettingsPtr _activeSamplerSettings() const;

 private:
  void writeTool(const ToolStateChanges& changes) const;
  void writeChrome(const ChromeStateChanges& changes) const;
  bool gpuCanvasShown() const;
  bool toolUsesPenInk() const;

  DesignScreenState& s_;
};

}  // namespace orv::ui

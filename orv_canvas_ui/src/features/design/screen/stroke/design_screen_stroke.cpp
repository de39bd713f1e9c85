#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"

#include <QGuiApplication>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/pointer/object_drag_geometry.h"
#include "orv_canvas_ui/src/features/design/pointer/pointer_geometry.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_teardown.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_coda_correzione.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_prospettiva.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"
#include "orv_design_core/src/brushes/brush_registry.h"

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/screen_plane_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"
#include "orv_design_core/src/canvas/geometry/symmetry_variants.h"

namespace orv::ui {

bool DesignScreenStroke::_toolUsesPenInk() const {
  return DesignScreenStrokeGesture(s_)._toolUsesPenInk();
}

bool DesignScreenStroke::_symmetryInkEnabled() const {
  const ToolState& t = CanvasStateAccessors(s_)._toolState();
  return t.symmetryVertical || t.symmetryHorizontal || t.symmetryAxes >= 2;
}

bool DesignScreenStroke::_appliesSymmetryOnCommit() const {
  if (!_symmetryInkEnabled()) return false;
  const CanvasStateAccessors a(s_);
  return _toolUsesPenInk() || a._activeMachineSamplerInk() || a._tool() == DrawTool::eraser;
}

QPointF DesignScreenStroke::_symmetryCenterScene() const {
  if (!s_._activeCanvasSize) return {};
  if (s_._symmetryCenter) return *s_._symmetryCenter;
  return {s_._activeCanvasSize->width() / 2.0, s_._activeCanvasSize->height() / 2.0};
}

std::optional<CanvasSymmetryConfig> DesignScreenStroke::_symmetryConfig() const {
  if (!s_._activeCanvasSize) return std::nullopt;
  const ToolState& t = CanvasStateAccessors(s_)._toolState();
  const int axes = static_cast<int>(t.symmetryAxes);
  return CanvasSymmetryConfig{_symmetryCenterScene(), t.symmetryVertical,
                              t.symmetryHorizontal,   axes,
                              t.symmetryAngle,        t.symmetryMandala && axes > 1};
}

std::optional<CanvasSymmetryConfig> DesignScreenStroke::_symmetryConfigForLiveInk() const {
  if (!_appliesSymmetryOnCommit()) return std::nullopt;
  const std::optional<CanvasSymmetryConfig> config = _symmetryConfig();
  if (!config || (config->axes <= 1 && !config->vertical && !config->horizontal)) return std::nullopt;
  return config;
}

std::vector<DrawStrokePtr> DesignScreenStroke::_symmetryVariantsDraw(const DrawStrokePtr& stroke) const {
  const std::optional<CanvasSymmetryConfig> config = _symmetryConfig();
  return config ? symmetryStrokeVariants(stroke, *config) : std::vector<DrawStrokePtr>{stroke};
}

std::vector<MachineStrokePtr> DesignScreenStroke::_symmetryVariantsMachine(
    const MachineStrokePtr& stroke) const {
  const std::optional<CanvasSymmetryConfig> config = _symmetryConfig();
  return config ? symmetryMachineVariants(stroke, *config) : std::vector<MachineStrokePtr>{stroke};
}

std::vector<DrawStrokePtr> DesignScreenStroke::_strokeCommitVariants(const DrawStrokePtr& stroke) const {
  return _appliesSymmetryOnCommit() ? _symmetryVariantsDraw(stroke) : std::vector<DrawStrokePtr>{stroke};
}

void DesignScreenStroke::_ensureInkToolForSymmetry() {
  CanvasStateAccessors a(s_);
  if (_toolUsesPenInk() || a._tool() == DrawTool::machine || a._activeMachineSamplerInk()) return;
  a._tool(DrawTool::symmetry);
}

void DesignScreenStroke::_ensureSymmetryCenter() {
  if (!s_._activeCanvasSize || s_._symmetryCenter) return;
  s_._symmetryCenter = QPointF(s_._activeCanvasSize->width() / 2.0, s_._activeCanvasSize->height() / 2.0);
}

void DesignScreenStroke::_persistSymmetryState() {
  DesignScreenPreferences(s_)._saveSymmetryPrefs();
}

DrawStrokePtr DesignScreenStroke::_cloneStroke(const DrawStroke& s) {
  auto c = std::make_shared<DrawStroke>();
  c->points = s.points;
  c->color = s.color;
  c->width = s.width;
  c->isEraser = s.isEraser;
  c->softEraser = s.softEraser;
  c->penSpeedOpacity = s.penSpeedOpacity;
  c->pressureWidth = s.pressureWidth;
  c->brushId = s.brushId;
  c->smoothness = s.smoothness;
  c->widthScale = s.widthScale;
  c->opacityScale = s.opacityScale;
  c->wetMix = s.wetMix;
  c->seed = s.seed;
  c->aghi = s.aghi;
  c->pelle = s.pelle;
  c->agoPx = s.agoPx;
  c->dentroLaLinea = s.dentroLaLinea;
  c->zona = s.zona;
  c->regolazioni = s.regolazioni;
  c->vivo = s.vivo;
  return c;
}

double DesignScreenStroke::_correzioneDelTratto() const {
  const CanvasStateAccessors a(s_);
  if (a._useMachineInk()) return s_._machineLineCorrection;
  const double v = a._penStabilization();
  return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

int DesignScreenStroke::_modoDelTratto() const {
  const CanvasStateAccessors a(s_);
  if (a._useMachineInk()) return 0;
  const StampBrushPtr brush = BrushRegistry::instance().byId(a._brushId());
  return brush ? brush->correzioneModo : 0;
}

bool DesignScreenStroke::_completaDelTratto() const {
  const CanvasStateAccessors a(s_);
  if (a._useMachineInk()) return true;
  const StampBrushPtr brush = BrushRegistry::instance().byId(a._brushId());
  return brush ? brush->completaLinea : true;
}

QPointF DesignScreenStroke::_viewportFromCanvasPointer(const PointerEvent& event) const {
  // The listener reports positions in the canvas area's own coordinates.
  return event.position;
}

QPointF DesignScreenStroke::_sceneFromCanvasGlobal(const PointerEvent& event) const {
  const ViewMatrix& m = s_._viewport().matrix();
  bool invertible = false;
  const QTransform inverse = QTransform(m[0], m[1], m[4], m[5], m[12], m[13]).inverted(&invertible);
  const QPointF viewport = _viewportFromCanvasPointer(event);
  const QPointF scene = invertible ? inverse.map(viewport) : viewport;
  // Strokes live in the active sheet's own coordinates.
  return scene - DesignScreenFloatingSheets(s_)._activeSheetCraftOrigin();
}

QPointF DesignScreenStroke::_stylusSceneFromPointer(const PointerEvent& event) const {
  return _sceneFromCanvasGlobal(event) + _stylusTipOffsetScene();
}

QPointF DesignScreenStroke::_inkSceneFromPointer(const PointerEvent& event) const {
  return _sceneFromCanvasGlobal(event) + _stylusTipOffsetScene();
}

QPointF DesignScreenStroke::_stabilizedInkDeposit() const {
  return _inkDepositFromStylusScene(CanvasStateAccessors(s_)._penSmoothTip());
}

QPointF DesignScreenStroke::_inkDepositFromPointer(const PointerEvent& event) const {
  return _inkDepositFromStylusScene(_stylusSceneFromPointer(event));
}

QPointF DesignScreenStroke::_inkDepositLibero(const PointerEvent& event) {
  if (!s_._liveStroke) return _inkSceneFromPointer(event);
  const CanvasStateAccessors a(s_);
  const bool machineInk = a._useMachineInk();
  const bool stabilised = (a._penUsesMachineSampler() && !machineInk) ||
                          (a._metalCanvasPenActive() && DesignScreenStrokeGesture(s_)._toolUsesPenInk()) ||
                          (machineInk && s_._machineLineCorrection > 0);
  return stabilised ? _advancePenStabilization(event) : _inkSceneFromPointer(event);
}

QPointF DesignScreenStroke::_inkDepositForDrawing(const PointerEvent& event) {
  return DesignScreenProspettiva(s_)._agganciaAllaProspettiva(_inkDepositLibero(event));
}

QPointF DesignScreenStroke::_advancePenStabilization(const PointerEvent& event) {
  const std::int64_t now = CanvasPointerStrokeTeardown::_pointerClock(event);
  const std::optional<std::int64_t> previous = s_._lastStabilizerTime;
  s_._lastStabilizerTime = now;
  std::optional<double> dt;
  if (previous && now > *previous) dt = static_cast<double>(now - *previous) / 1000.0;
  const double advanced = s_._penRestAdvancedMs;
  // Time the pen-rest alarms already simulated is not integrated twice, yet a step is never
  // shorter than the smaller of the real interval and 8 ms.
  if (dt && advanced > 0 && *dt > advanced) dt = std::max(*dt - advanced, std::min(*dt, 8.0));
  s_._penRestAdvancedMs = 0.0;
  DesignScreenCodaCorrezione coda(s_);
  s_._lineCorrection.avanza(_stylusSceneFromPointer(event), dt, _modoDelTratto(), _correzioneDelTratto(),
                            coda._scalaDelGesto());
  coda._aspettaLaPennaFerma(event);
  _mostraIlFilo();
  return _stabilizedInkDeposit();
}

void DesignScreenStroke::_mostraIlFilo() {
  if (_modoDelTratto() == 1 && s_._lineCorrection.indietro() > 1e-6) {
    s_._lineCorrectionPreview.setValue(
        std::make_pair(_stabilizedInkDeposit(), _inkDepositFromStylusScene(s_._lineCorrection.penna)));
  } else {
    s_._lineCorrectionPreview.setValue(std::nullopt);
  }
}

std::set<int> DesignScreenStroke::activeIds() const {
  return {s_._activePointerIds.begin(), s_._activePointerIds.end()};
}

std::set<int> DesignScreenStroke::touchIds() const {
  const std::vector<int> ids = _touchOnlyActivePtrIds();
  return {ids.begin(), ids.end()};
}

std::vector<int> DesignScreenStroke::_touchOnlyActivePtrIds() const {
  std::vector<int> out;
  for (int id : s_._activePointerIds) {
    if (!s_._penPointerIds.contains(id)) out.push_back(id);
  }
  return out;
}

int DesignScreenStroke::_activeTouchPointerCount() const {
  return static_cast<int>(_touchOnlyActivePtrIds().size());
}

int DesignScreenStroke::_activeFingerCount() const {
  return static_cast<int>(std::count_if(s_._activePointerIds.begin(), s_._activePointerIds.end(),
                                        [this](int id) { return s_._fingerPointerIds.contains(id); }));
}

double DesignScreenStroke::_twoFingerTouchViewportSpan() const {
  const std::set<int> ids = touchIds();
  if (ids.size() < 2) return 0.0;
  auto it = ids.begin();
  const auto first = s_._pointerViewportPositions.find(*it++);
  const auto second = s_._pointerViewportPositions.find(*it);
  const auto end = s_._pointerViewportPositions.end();
  return (first == end || second == end) ? 0.0 : distance(first->second, second->second);
}

std::optional<double> DesignScreenStroke::_computeTwoFingerAngle() const {
  return designTwoFingerAngle(activeIds(), s_._pointerViewportPositions);
}

std::optional<double> DesignScreenStroke::_computeTwoFingerAngleTouch() const {
  return designTwoFingerAngle(touchIds(), s_._pointerViewportPositions);
}

QPointF DesignScreenStroke::_centroidActivePointers() const {
  return designPointerCentroid(activeIds(), s_._pointerViewportPositions);
}

QPointF DesignScreenStroke::_centroidTouchPointers() const {
  return designPointerCentroid(touchIds(), s_._pointerViewportPositions);
}

double DesignScreenStroke::_spreadOfActivePointers() const {
  const QPointF centre = _centroidActivePointers();
  double sum = 0.0;
  int count = 0;
  for (int id : s_._activePointerIds) {
    const auto found = s_._pointerViewportPositions.find(id);
    if (found == s_._pointerViewportPositions.end()) continue;
    sum += distance(found->second, centre);
    ++count;
  }
  return count == 0 ? 0.0 : sum / count;
}

void DesignScreenStroke::_applyImageCornerResizeScene(ImageElement& image, HandleType corner,
                                                      QPointF scenePos, bool keepAspect) {
  const ImageBoxState start{s_._imageStartPosition, s_._imageStartSize, s_._imageStartRotation};
  const std::optional<ImageBoxState> box = imageCornerResize(start, corner, scenePos, keepAspect);
  if (!box) return;
  image.position = box->position;
  image.size = box->size;
  image.rotation = box->rotation;
}

bool DesignScreenStroke::_imageResizeAspectLock() {
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool DesignScreenStroke::_stylusDrawingWithTwoFingerPan() const {
  const bool penDown = std::any_of(s_._activePointerIds.begin(), s_._activePointerIds.end(),
                                   [this](int id) { return s_._penPointerIds.contains(id); });
  return s_._twoFingerPanEnabled && penDown && DesignScreenStrokeGesture(s_)._inkingTool();
}

}  // namespace orv::ui

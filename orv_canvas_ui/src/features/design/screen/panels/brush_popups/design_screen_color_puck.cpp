#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_color_puck.h"

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/pointer/canvas_pointer_ids.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_color_popup.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"

namespace orv::ui {

void DesignScreenColorPuck::_placeColorPuckAtScreen(QPointF global, quint32 color) {
  const std::optional<QPointF> scene = _canvasLocalSceneFromGlobal(global);
  if (!scene) return;
  s_._colorPucks.push_back({_newColorPuckId(), color, *scene});
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenColorPuck::_moveColorPuckToScene(const QString& puckId, QPointF scene) {
  const auto it = std::find_if(s_._colorPucks.begin(), s_._colorPucks.end(),
                               [&](const InkColorPuckItem& p) { return p.id == puckId; });
  if (it == s_._colorPucks.end()) return;
  *it = it->copyWith(std::nullopt, scene);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenColorPuck::_pickInkColorFromPuck(const QString& puckId) {
  const auto it = std::find_if(s_._colorPucks.begin(), s_._colorPucks.end(),
                               [&](const InkColorPuckItem& p) { return p.id == puckId; });
  if (it == s_._colorPucks.end()) return;
  _setInkColor(it->color);
  _flashColorPuck();
}

void DesignScreenColorPuck::_clearColorPucks() {
  if (s_._colorPucks.empty()) return;
  s_._colorPucks.clear();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenColorPuck::_setInkColor(quint32 color) {
  CanvasStateAccessors a(s_);
  a._penColor(color);
  if (a._useMachineInk() && s_._machineSettings) {
    auto machine = std::make_shared<TattooMachineSettings>(*s_._machineSettings);
    machine->color = color;
    s_._machineSettings = std::move(machine);
  }
  if (a._metalCanvasInputActive()) DesignScreenMetalPointer(s_)._syncMetalBrushConfig();
  s_._overlayRepaintTick.setValue(s_._overlayRepaintTick.value() + 1);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenColorPuck::_flashColorPuck() {
  if (s_._mounted()) DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

std::optional<InkColorPuckItem> DesignScreenColorPuck::_colorPuckAtScene(QPointF scene) const {
  if (s_._colorPucks.empty()) return std::nullopt;
  const ViewMatrix& m = s_._viewport().matrix();
  const double largest = std::max(std::hypot(m[0], m[1], m[2]), std::hypot(m[4], m[5], m[6]));
  const double scale = std::clamp(std::isfinite(largest) ? largest : 1.0, kMinScale, kMaxScale);
  const double radius = kHitRadius / scale;
  for (auto it = s_._colorPucks.rbegin(); it != s_._colorPucks.rend(); ++it)
    if (std::hypot(it->scene.x() - scene.x(), it->scene.y() - scene.y()) <= radius) return *it;
  return std::nullopt;
}

bool DesignScreenColorPuck::_tryPickInkColorFromPuck(const PointerEvent& event) {
  if (s_._colorPucks.empty()) return false;
  CanvasStateAccessors a(s_);
  if (!a._onDrawableCanvas()) return false;
  const bool pointerPicks =
      isStylusKind(event.kind) ||
      (event.kind == PointerDeviceKind::mouse && CanvasPointerIds::shared().primaryOnly(event.pointer));
  if (!pointerPicks) return false;
  const DrawTool tool = a._tool();
  if (tool != DrawTool::pen && tool != DrawTool::eraser && !a._useMachineInk() &&
      !a._activeMachineSamplerInk())
    return false;
  const std::optional<InkColorPuckItem> hit =
      _colorPuckAtScene(DesignScreenStroke(s_)._inkSceneFromPointer(event));
  if (!hit) return false;
  _pickInkColorFromPuck(hit->id);
  std::erase(s_._activePointerIds, event.pointer);
  s_._penPointerIds.erase(event.pointer);
  s_._fingerPointerIds.erase(event.pointer);
  s_._pointerViewportPositions.erase(event.pointer);
  s_._clusterStartPositions.erase(event.pointer);
  return true;
}

std::optional<QPointF> DesignScreenColorPuck::_canvasLocalSceneFromGlobal(QPointF global) const {
  const QWidget* area = s_._canvasStackKey.widget();
  if (!area || area->width() <= 0 || area->height() <= 0) return std::nullopt;
  const QPointF local = area->mapFromGlobal(global);
  const ViewMatrix& m = s_._viewport().matrix();
  bool invertible = false;
  const QTransform inverse = QTransform(m[0], m[1], m[4], m[5], m[12], m[13]).inverted(&invertible);
  const QPointF scene = invertible ? inverse.map(local) : local;
  return scene - DesignScreenFloatingSheets(s_)._activeSheetCraftOrigin();
}

QString DesignScreenColorPuck::_newColorPuckId() {
  ++s_._nextColorPuckId;
  return QStringLiteral("puck_") + QString::number(s_._nextColorPuckId) + QLatin1Char('_') +
         QString::number(s_._timers().nowMicros());
}

void DesignScreenColorPuck::_syncColorPuckBridgeFields(DesignScreenBridge& bridge) {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  bridge.colorPucks = s_._colorPucks;
  bridge.openColorDisc = [state, alive] {
    if (alive.isAlive()) DesignScreenColorPopup(*state)._openColorDisc();
  };
  bridge.placeColorPuckAtScreen = [state, alive](QPointF global, quint32 color) {
    if (alive.isAlive()) DesignScreenColorPuck(*state)._placeColorPuckAtScreen(global, color);
  };
  bridge.moveColorPuckToScene = [state, alive](const QString& id, QPointF scene) {
    if (alive.isAlive()) DesignScreenColorPuck(*state)._moveColorPuckToScene(id, scene);
  };
  bridge.pickInkColorFromPuck = [state, alive](const QString& id) {
    if (alive.isAlive()) DesignScreenColorPuck(*state)._pickInkColorFromPuck(id);
  };
  bridge.openColorDiscForPuck = [state, alive](const QString& id) {
    if (alive.isAlive()) DesignScreenColorPopup(*state)._openColorDiscForPuck(id);
  };
  bridge.clearColorPucks = [state, alive] {
    if (alive.isAlive()) DesignScreenColorPuck(*state)._clearColorPucks();
  };
}

}  // namespace orv::ui

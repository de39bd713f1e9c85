#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_brush_puck.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_brush_catalog.h"

#include "orv_canvas_ui/src/features/design/brushes/pennelli_di_fabbrica.h"
#include "orv_canvas_ui/src/features/design/brushes/pennelli_importati_salvati.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_canvas_brush_bridge.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_toolbar_commands.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_astuccio.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_brush_popup.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_color_puck.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

QCoro::Task<void> applyNeedleThenRefresh(DesignScreenState& s, TattooNeedlePreset preset) {
  const AliveToken alive = s._aliveToken();
  co_await DesignScreenSettingsBrushes(s)._applyPenNeedle(preset);
  if (alive.isAlive()) DesignScreenBrushPuck(s)._refreshBrushBridgeSelection();
}

}  // namespace

void DesignScreenBrushPuck::_placeBrushPuckAtScreen(QPointF global, const QString& brushId, quint32 color,
                                                    const std::optional<QString>& label) {
  const std::optional<QPointF> scene = DesignScreenColorPuck(s_)._canvasLocalSceneFromGlobal(global);
  if (!scene) return;
  s_._brushPucks.push_back(
      {_newBrushPuckId(), brushId, color, *scene, label.value_or(_brushLabelForId(brushId))});
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenBrushPuck::_moveBrushPuckToScene(const QString& puckId, QPointF scene) {
  const auto it = std::find_if(s_._brushPucks.begin(), s_._brushPucks.end(),
                               [&](const InkBrushPuckItem& p) { return p.id == puckId; });
  if (it == s_._brushPucks.end()) return;
  *it = it->copyWith(scene);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenBrushPuck::_applyBrushFromPuck(const QString& puckId) {
  const auto it = std::find_if(s_._brushPucks.begin(), s_._brushPucks.end(),
                               [&](const InkBrushPuckItem& p) { return p.id == puckId; });
  if (it == s_._brushPucks.end()) return;
  const QString brushId = it->brushId;
  // Telling the artist a brush was chosen when none was would be a lie.
  if (_applyBrushById(brushId))
    DesignScreenLayout(s_)._snack(S::current()->t(QStringLiteral("design.brush_selected")), 3, true);
}

bool DesignScreenBrushPuck::_applyBrushById(const QString& brushId) {
  CanvasStateAccessors a(s_);
  if (a._tool() != DrawTool::pen && a._tool() != DrawTool::machine)
    DesignScreenToolbarCommands(s_)._selectCraftTool(QStringLiteral("brush"));
  if (const std::optional<TattooNeedlePreset> preset = _needlePresetFromBrushPuckId(brushId)) {
    startUnawaited(u"ZR Design: ", applyNeedleThenRefresh(s_, *preset));
    return true;
  }
  const bool registered = BrushRegistry::instance().byId(brushId) != nullptr;
  DesignScreenBrushPopup popup(s_);
  if (ePennelloMio(brushId)) {
    if (!registered) return false;
    DesignScreenAstuccio(s_)._attivaPennelloMio(brushId);
  } else if (ePennelloImportato(brushId)) {
    if (!registered) return false;
    popup._activateImportedBrush(brushId);
  } else if (brushId == QLatin1String("vector.classic")) {
    popup._activateClassicBrush(DesignBrushPreset::technicalLine);
  } else {
    bool found = false;
    for (int i = 0; i < kDesignBrushPresetCount && !found; ++i) {
      const auto preset = static_cast<DesignBrushPreset>(i);
      if (MetalCanvasBrushBridge::brushIdForPreset(preset) != brushId) continue;
      popup._activateClassicBrush(preset);
      found = true;
    }
    if (!found) return false;
  }
  _refreshBrushBridgeSelection();
  return true;
}

void DesignScreenBrushPuck::_removeBrushPuck(const QString& puckId) {
  const std::size_t removed =
      std::erase_if(s_._brushPucks, [&](const InkBrushPuckItem& p) { return p.id == puckId; });
  if (removed > 0) DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenBrushPuck::_clearBrushPucks() {
  if (s_._brushPucks.empty()) return;
  s_._brushPucks.clear();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenBrushPuck::_refreshBrushBridgeSelection() {
  if (!s_._mounted()) return;
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

std::optional<TattooNeedlePreset> DesignScreenBrushPuck::_needlePresetFromBrushPuckId(
    const QString& brushId) {
  QString rest;
  if (brushId.startsWith(QLatin1String("pen.tip."))) {
    rest = brushId.mid(8);
  } else if (brushId.startsWith(QLatin1String("machine.tip."))) {
    rest = brushId.mid(12);
  } else {
    return std::nullopt;
  }
  for (const TattooNeedlePreset preset : allNeedlePresets())
    if (presetName(preset) == rest) return preset;
  return std::nullopt;
}

QString DesignScreenBrushPuck::_brushLabelForId(const QString& brushId) {
  if (brushId.startsWith(QLatin1String("pen.tip."))) return brushId.mid(8).toUpper();
  if (brushId.startsWith(QLatin1String("machine.tip."))) return brushId.mid(12).toUpper();
  const QString last = brushId.mid(brushId.lastIndexOf(QLatin1Char('.')) + 1);
  if (last.isEmpty()) return brushId;
  return last.left(1).toUpper() + last.mid(1);
}

QString DesignScreenBrushPuck::_newBrushPuckId() {
  ++s_._nextBrushPuckId;
  return QStringLiteral("brushpuck_") + QString::number(s_._nextBrushPuckId) + QLatin1Char('_') +
         QString::number(s_._timers().nowMicros());
}

void DesignScreenBrushPuck::_syncBrushPuckBridgeFields(DesignScreenBridge& bridge) {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  bridge.brushPucks = s_._brushPucks;
  bridge.placeBrushPuckAtScreen = [state, alive](QPointF global, const QString& brushId, quint32 color,
                                                 const QString& label) {
    if (alive.isAlive())
      DesignScreenBrushPuck(*state)._placeBrushPuckAtScreen(
          global, brushId, color, label.isEmpty() ? std::nullopt : std::optional<QString>(label));
  };
  bridge.moveBrushPuckToScene = [state, alive](const QString& id, QPointF scene) {
    if (alive.isAlive()) DesignScreenBrushPuck(*state)._moveBrushPuckToScene(id, scene);
  };
  bridge.applyBrushFromPuck = [state, alive](const QString& id) {
    if (alive.isAlive()) DesignScreenBrushPuck(*state)._applyBrushFromPuck(id);
  };
  bridge.removeBrushPuck = [state, alive](const QString& id) {
    if (alive.isAlive()) DesignScreenBrushPuck(*state)._removeBrushPuck(id);
  };
  bridge.clearBrushPucks = [state, alive] {
    if (alive.isAlive()) DesignScreenBrushPuck(*state)._clearBrushPucks();
  };
  bridge.applyBrushById = [state, alive](const QString& id) {
    if (alive.isAlive()) DesignScreenBrushPuck(*state)._applyBrushById(id);
  };
  bridge.brushCatalogSections = [state, alive]() -> std::vector<DesignBrushSection> {
    if (!alive.isAlive()) return {};
    return DesignScreenBrushCatalog(*state)._brushCatalogSections(false);
  };
  bridge.brushLabelForId = [](const QString& id) -> std::optional<QString> { return _brushLabelForId(id); };
  bridge.onBrushSettingChanged = [state, alive](const StampBrush& brush) {
    if (alive.isAlive()) DesignScreenBrushPopup(*state)._onBrushSettingChanged(brush);
  };
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_object_select.h"

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/selection/design_screen_misure_selezione.h"
#include "orv_canvas_ui/src/features/design/screen/selection/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"

namespace orv::ui {
namespace {

constexpr double kModellaSizeMin = 8;
constexpr double kModellaSizeMax = 400;

}  // namespace

void DesignScreenBridgeObjectSelect::_publishObjectSelect(DesignScreenBridge& bridge) {
  DesignScreenState* s = &s_;
  const AliveToken alive = s_._aliveToken();
  bridge.meshDeformEnabled = s_._meshDeformEnabled;
  bridge.freeSelection = !s_._selectUniform && !s_._meshDeformEnabled;
  bridge.setSelectUniformEnabled = [s, alive](bool on) {
    if (alive.isAlive()) DesignScreenObjectSelect(*s)._setSelectUniformEnabled(on);
  };
  bridge.impostaLibera = [s, alive](bool free) {
    if (alive.isAlive()) DesignScreenObjectSelect(*s)._setSelectUniformEnabled(!free, free);
  };
  bridge.misureSelezione = [s, alive]() -> std::optional<MisureSelezione> {
    if (!alive.isAlive()) return std::nullopt;
    return DesignScreenMisureSelezione(*s)._misureSelezione();
  };
  bridge.impostaMisureSelezione = [s, alive](std::optional<double> larghezzaCm,
                                             std::optional<double> altezzaCm, std::optional<double> gradi,
                                             bool proporzioni) {
    return alive.isAlive() && DesignScreenMisureSelezione(*s)._impostaMisureSelezione(larghezzaCm, altezzaCm,
                                                                                      gradi, proporzioni);
  };
  bridge.setMeshDeformEnabled = [s, alive](bool on) {
    if (alive.isAlive()) DesignScreenObjectSelect(*s)._setMeshDeformEnabled(on);
  };
  bridge.clearImageWarp = [s, alive] {
    if (!alive.isAlive()) return;
    DesignScreenObjectSelect(*s)._clearImageWarpQuad();
    s->_canvasRepaintTick->setValue(s->_canvasRepaintTick->value() + 1);
    DesignScreenBridgeSelectionSync(*s)._syncUnifiedSelectionBridge();
  };
  bridge.selectionHasTexts = s_._selezioneRett && !s_._selezioneRett->testi.empty();
  bridge.modellaGesture = s_._gestoModella;
  bridge.setModellaBrush = [s, alive](std::optional<double> dimensione, std::optional<double> forza) {
    if (!alive.isAlive()) return;
    if (dimensione && std::isfinite(*dimensione))
      s->_modellingSize = std::clamp(*dimensione, kModellaSizeMin, kModellaSizeMax);
    if (forza && std::isfinite(*forza)) s->_modellingStrength = std::clamp(*forza, 0.0, 1.0);
    DesignScreenBridgeSelectionSync(*s)._syncUnifiedSelectionBridge();
  };
}

}  // namespace orv::ui

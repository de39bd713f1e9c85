#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_mirror.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/commands/canvas_commands.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_trace.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_design_core/src/canvas/geometry/symmetry_variants.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

DesignLayerPtr layerToMirror(const CanvasStateAccessors& a, const QString& id) {
  for (const DesignLayerPtr& layer : *a._docLayers())
    if (layer->id == id) return layer;
  return nullptr;
}

template <typename T>
void dropTail(std::vector<T>& list, std::size_t count) {
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(list.size() - std::min(count, list.size())),
             list.end());
}

}  // namespace

std::function<void(const QString&)> DesignScreenSpecchiaLivello::_specchiaIlLivelloAzione() {
  DesignScreenState* state = &s_;
  return [state, alive = s_._aliveToken()](const QString& layerId) {
    if (alive.isAlive()) DesignScreenSpecchiaLivello(*state)._specchiaIlLivello(layerId);
  };
}

void DesignScreenSpecchiaLivello::_specchiaIlLivello(const QString& layerId) {
  const std::optional<CanvasSymmetryConfig> config = DesignScreenStroke(s_)._symmetryConfig();
  if (!config || (config->axes < 2 && !config->vertical && !config->horizontal)) return;
  const DesignLayerPtr layer = layerToMirror(CanvasStateAccessors(s_), layerId);
  if (!layer) return;
  std::vector<DrawStrokePtr> strokes;
  for (const DrawStrokePtr& stroke : std::vector<DrawStrokePtr>(layer->strokes)) {
    const std::vector<DrawStrokePtr> variants = symmetryStrokeVariants(stroke, *config);
    for (std::size_t i = 1; i < variants.size(); ++i)
      strokes.push_back(DesignScreenStroke::_cloneStroke(*variants[i]));
  }
  std::vector<MachineStrokePtr> machine;
  for (const MachineStrokePtr& stroke : std::vector<MachineStrokePtr>(layer->machineStrokes)) {
    const std::vector<MachineStrokePtr> variants = symmetryMachineVariants(stroke, *config);
    machine.insert(machine.end(), variants.begin() + std::min<std::size_t>(1, variants.size()),
                   variants.end());
  }
  DesignScreenTrace(s_)._zrTrace(
      QStringLiteral("simmetria.specchia_livello"),
      {{"layer", layerId.toStdString()}, {"tratti", strokes.size()}, {"aghi", machine.size()}});
  if (strokes.empty() && machine.empty()) return;
  const auto append = [layer, strokes, machine] {
    layer->strokes.insert(layer->strokes.end(), strokes.begin(), strokes.end());
    layer->machineStrokes.insert(layer->machineStrokes.end(), machine.begin(), machine.end());
  };
  DesignScreenCommandHost(s_).mutate(append);
  _ridisegnaIlLivello(layerId);
  DesignScreenState* state = &s_;
  auto redo = [state, append, layerId] {
    DesignScreenCommandHost(*state).mutate(append);
    DesignScreenSpecchiaLivello(*state)._ridisegnaIlLivello(layerId);
  };
  auto undo = [state, layer, layerId, added = strokes.size(), needles = machine.size()] {
    DesignScreenCommandHost(*state).mutate([&] {
      dropTail(layer->strokes, added);
      dropTail(layer->machineStrokes, needles);
    });
    DesignScreenSpecchiaLivello(*state)._ridisegnaIlLivello(layerId);
  };
  DesignScreenTypedHistory history(s_);
  history._commitTyped(
      CanvasCommands::strokeAdd(history._historySheetIndex(), layerId, false, std::nullopt, strokes, machine),
      std::move(redo), std::move(undo), layerId);
}

void DesignScreenSpecchiaLivello::_ridisegnaIlLivello(const QString& layerId) {
  s_._layerRasterDirtyIds.insert(layerId);
  DesignScreenRaster(s_)._invalidateLayerCache(layerId, true);
  DesignScreenMetalDocSync(s_)._metalDocScheduleSync();
  s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

}  // namespace orv::ui

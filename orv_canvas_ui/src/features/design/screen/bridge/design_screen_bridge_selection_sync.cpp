#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_clipboard.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_jobs.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_publication.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_text.h"
#include "orv_canvas_ui/src/features/design/screen/dopo_il_prossimo_fotogramma.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_thumb.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_brush_puck.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_color_puck.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selection_hud.h"
#include "orv_canvas_ui/src/features/design/tool/editor_session.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"

namespace orv::ui {

void DesignScreenBridgeSelectionSync::_syncUnifiedSelectionBridge() {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return;
  DesignScreenBridge& bridge = *container->read(designScreenBridgeProvider);

  DesignScreenBridgeObjectSelect(s_)._publishObjectSelect(bridge);
  DesignScreenBridgeClipboard(s_)._publishClipboard(bridge);
  bridge.selectUniformEnabled = s_._selectUniform;
  bridge.deformationGridActive = s_._imageWarpGrigliaNotifier.value() != nullptr;
  bridge.modellaSize = s_._modellingSize;
  bridge.modellaStrength = s_._modellingStrength;

  DesignScreenBridgeText(s_)._publishTextState(bridge);

  bridge.measuresRulerActive = s_._rulerMode;
  bridge.measureShapeMode = s_._measureShapeMode;

  const ToolState& tool = s_._toolSession().value();
  bridge.symmetryVertical = tool.symmetryVertical;
  bridge.symmetryHorizontal = tool.symmetryHorizontal;
  bridge.symmetryRadial = tool.symmetryAxes > 1;
  bridge.perspectiveActive = s_._guideProspettiva.value().has_value();
  bridge.symmetryAxes = static_cast<int>(tool.symmetryAxes);
  bridge.symmetryEditMode = tool.symmetryEditMode;

  DesignScreenBridgePublication publication(s_);
  publication._publishLayerRows(bridge);
  publication._publishPaperTiers(bridge);
  DesignScreenBridgeJobs jobs(s_);
  jobs._publishJobLists(bridge);
  jobs._bindJobCommands(bridge);
  publication._bindLayerCommands(bridge);
  publication._publishRail(bridge);
  bridge.zoneCanvasSize = s_._sheetPaintSize;
  DesignScreenColorPuck(s_)._syncColorPuckBridgeFields(bridge);
  DesignScreenBrushPuck(s_)._syncBrushPuckBridgeFields(bridge);

  const auto epoch = container->notifier(unifiedSelectionEpochProvider);
  epoch->setState(epoch->state() + 1);
  DesignScreenSelectionHud(s_)._syncSelectionBackOverlay();

  // A finished bake publishes through the container, so none is started once it is gone.
  DesignScreenState* state = &s_;
  dopoIlProssimoFotogramma(s_._frames(), [state, container, alive = s_._aliveToken()] {
    if (alive.isAlive() && !container->isDisposed())
      DesignScreenLayerThumb(*state)._scheduleAllLayerThumbnails();
  });
}

}  // namespace orv::ui

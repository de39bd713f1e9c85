#include "orv_canvas_ui/src/features/design/screen/design_screen_bridge_jobs.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/screen/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"

namespace orv::ui {

void DesignScreenBridgeJobs::_publishJobLists(DesignScreenBridge& bridge) {
  bridge.stencilReadyItems.clear();
  bridge.stencilReadyItems.reserve(s_._stencilReadyItems.size());
  for (const StencilReadyItemRecord& item : s_._stencilReadyItems)
    bridge.stencilReadyItems.push_back({.id = item.id, .label = item.label, .imageUrl = item.imageUrl});
}

void DesignScreenBridgeJobs::_bindJobCommands(DesignScreenBridge& bridge) {
  DesignScreenState* s = &s_;
  const AliveToken alive = s_._aliveToken();
  if (!bridge.dismissStencilReadyItem) {
    // The first stencil with that id goes; an id no longer there changes nothing.
    bridge.dismissStencilReadyItem = [s, alive](const QString& id) {
      if (!alive.isAlive()) return;
      auto& items = s->_stencilReadyItems;
      const auto it = std::find_if(items.begin(), items.end(),
                                   [&](const StencilReadyItemRecord& r) { return r.id == id; });
      if (it == items.end()) return;
      items.erase(it);
      s->_canvasRepaintTick->setValue(s->_canvasRepaintTick->value() + 1);
      DesignScreenBridgeSelectionSync(*s)._syncUnifiedSelectionBridge();
    };
  }
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_clipboard.h"

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_delete_ops.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/appunti_dell_editor.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selection_hud.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_al_tocco.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"

namespace orv::ui {

void DesignScreenBridgeClipboard::_duplicateSelection() {
  if (CanvasStateAccessors(s_)._selectedImageId()) {
    DesignScreenImageDeleteOps(s_)._duplicateSelectedImage();
  } else if (s_._selezioneRett) {
    DesignScreenSelezioneAlTocco(s_)._duplicaSelezioneRett();
  }
}

void DesignScreenBridgeClipboard::_publishClipboard(DesignScreenBridge& bridge) {
  bridge.clipboardHasContent = editorSideRecord<AppuntiDellEditor>(s_)->pieni();
  DesignScreenState* s = &s_;
  const AliveToken alive = s_._aliveToken();
  // Each command finds the editor again when it runs; once it has gone, nothing happens.
  const auto bind = [s, alive](void (*run)(DesignScreenState&)) {
    return [s, alive, run] {
      if (alive.isAlive()) run(*s);
    };
  };
  bridge.cutSelectedToClipboard =
      bind([](DesignScreenState& st) { DesignScreenSelectionHud(st)._cutSelectedToClipboard(); });
  bridge.copySelectedToClipboard =
      bind([](DesignScreenState& st) { DesignScreenSelectionHud(st)._copySelectedToClipboard(); });
  bridge.duplicateSelection =
      bind([](DesignScreenState& st) { DesignScreenBridgeClipboard(st)._duplicateSelection(); });
  bridge.deleteCurrentSelection =
      bind([](DesignScreenState& st) { DesignScreenImageDeleteOps(st)._deleteCurrentSelection(); });
  bridge.flipSelectedX = bind([](DesignScreenState& st) { DesignScreenImageDeleteOps(st)._flipSelectedX(); });
  bridge.flipSelectedY = bind([](DesignScreenState& st) { DesignScreenImageDeleteOps(st)._flipSelectedY(); });
}

}  // namespace orv::ui

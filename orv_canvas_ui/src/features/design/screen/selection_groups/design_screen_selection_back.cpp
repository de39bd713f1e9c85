// Back and Escape drop what is selected on the sheet before they close anything of the
// workspace or leave the editor.

#include <functional>
#include <optional>
#include <utility>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/screen_repaint_ticks.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selection_hud.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_rettangolo.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"

namespace orv::ui {
namespace {

// Takes back the step that lets Back and Escape drop the selection first; none while
// nothing is selected.
struct PassoIndietroDellaSelezione {
  std::optional<std::function<void()>> takeBack;
};

bool holdsASelection(DesignScreenState& s) {
  const CanvasStateAccessors a(s);
  return s._selezioneRett || !s._contourPoints.empty() || a._selectedImageId() || a._selectedLayerBounds() ||
         s._quickShapeTrial;
}

}  // namespace

void DesignScreenSelectionHud::_syncSelectionBackOverlay() {
  std::optional<std::function<void()>>& registered =
      editorSideRecord<PassoIndietroDellaSelezione>(s_)->takeBack;
  const bool holds = holdsASelection(s_) && !s_._disposing;
  if (holds == registered.has_value()) return;
  if (!holds) {
    const std::function<void()> takeBack = *std::exchange(registered, std::nullopt);
    if (takeBack) takeBack();
    return;
  }
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  registered = CanvasStateAccessors(s_)._registraOverlayBack({}, [state, alive] {
    if (!alive.isAlive()) return;
    // The back order has taken the entry out already.
    editorSideRecord<PassoIndietroDellaSelezione>(*state)->takeBack.reset();
    DesignScreenSelectionHud(*state)._dropSelectionOnBack();
  });
}

void DesignScreenSelectionHud::_dropSelectionOnBack() {
  CanvasStateAccessors a(s_);
  if (s_._quickShapeTrial) DesignScreenStrokeGesture(s_)._annullaFormaInProva();
  DesignScreenImageHelpers images(s_);
  DesignScreenCommandHost(s_).mutate([&] {
    DesignScreenSelezioneRettangolo(s_)._lasciaSelezioneRettangolo();
    images._clearContour();
    images._selectImageState(std::nullopt);
    a._selectedLayerBounds(std::nullopt);
    s_._selectedLayerIds.clear();
  });
  bumpOverlay(s_);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

}  // namespace orv::ui

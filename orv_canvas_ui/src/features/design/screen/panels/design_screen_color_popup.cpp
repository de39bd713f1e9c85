#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_color_popup.h"

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/widgets/design_color_disc_panel.h"
#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"
#include "orv_canvas_ui/src/widgets/popup_segnaposto.h"

namespace orv::ui {

void DesignScreenColorPopup::_openColorDisc() {
  ProviderContainer* container = s_._container();
  const std::shared_ptr<DesignScreenBridge> bridge =
      container && !container->isDisposed() ? container->read(designScreenBridgeProvider) : nullptr;
  const WidgetKey* anchor = bridge ? bridge->colorButtonKey.get() : nullptr;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const quint32 start = CanvasStateAccessors(s_)._toolState().penColor;
  apriChiudiPopupConCorpo(
      QStringLiteral("colore"), QStringLiteral("workspace.side_color"), anchor,
      s_._screenWidget ? s_._screenWidget->window() : nullptr, [state, alive, start] {
        return new DesignColorDiscPanel({.color = start,
                                         .onChanged =
                                             [state, alive](std::uint32_t argb) {
                                               if (alive.isAlive())
                                                 DesignScreenColorPopup(*state)._applyPopupColor(argb);
                                             },
                                         .compact = true});
      });
}

void DesignScreenColorPopup::_openColorDiscForPuck(const QString&) {
  _openColorDisc();
}

void DesignScreenColorPopup::_applyPopupColor(quint32 argb) {
  CanvasStateAccessors a(s_);
  a._penColor(argb);
  if (a._useMachineInk() && s_._machineSettings) s_._machineSettings->color = argb;
  s_._overlayRepaintTick.setValue(s_._overlayRepaintTick.value() + 1);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"

#include "orv_canvas_ui/src/host/canvas_host_config.h"

namespace orv::ui {

bool DesignScreenBridge::prendiPossesso(const std::shared_ptr<const void>& owner) {
  // An owner that has gone still held the bridge: its callbacks must go too.
  const bool heldByAnother = haPossessore() && !possedutoDa(owner);
  if (heldByAnother) dimenticaSessione();
  bridgeOwner = owner;
  return heldByAnother;
}

void DesignScreenBridge::dimenticaSessione() {
  bridgeOwner.reset();
  highlightedResultId.setValue(std::nullopt);
  generaRisultati.setValue({});
  forEachSessionCallback([](auto& callback) { callback = nullptr; });
}

ToolState DesignScreenBridge::_tool() const {
  if (readTool) return readTool();
  static const ToolState fallback = ToolState::initial();
  return fallback;
}

std::optional<QString> DesignScreenBridge::currentBrushId() const {
  if (!readTool) return std::nullopt;
  return readTool().brushId;
}

std::optional<QString> DesignScreenBridge::currentBrushLabel() const {
  const std::optional<QString> id = currentBrushId();
  if (!id || !brushLabelForId) return std::nullopt;
  return brushLabelForId(*id);
}

void DesignScreenBridgeNotifier::republish(std::shared_ptr<DesignScreenBridge> bridge) {
  struct Lower {
    bool& flag;
    ~Lower() { flag = false; }
  };
  forza_ = true;
  const Lower lower{forza_};
  setState(std::move(bridge));
}

const NotifierProvider<DesignScreenBridgeNotifier> designScreenBridgeProvider([](ProviderRef& ref) {
  ref.watch(canvasHostConfigProvider);
  return std::make_shared<DesignScreenBridgeNotifier>();
});

const NotifierProvider<UnifiedSelectionEpochNotifier> unifiedSelectionEpochProvider([](ProviderRef& ref) {
  ref.watch(canvasHostConfigProvider);
  return std::make_shared<UnifiedSelectionEpochNotifier>();
});

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/workspace/selection_rail/selection_rail_providers.h"

#include "orv_canvas_ui/src/host/canvas_host_config.h"

namespace orv::ui {

const NotifierProvider<RailMisuraNotifier> railAltezzaNaturaleProvider([](ProviderRef& ref) {
  ref.watch(canvasHostConfigProvider);
  return std::make_shared<RailMisuraNotifier>(std::nullopt);
});

const NotifierProvider<RailMisuraNotifier> railLarghezzaPerAltezzaProvider([](ProviderRef& ref) {
  ref.watch(canvasHostConfigProvider);
  return std::make_shared<RailMisuraNotifier>(std::nullopt);
});

}  // namespace orv::ui

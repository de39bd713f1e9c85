#include "orv_canvas_ui/src/features/design/text/editor_testo_in_canvas.h"

#include "orv_canvas_ui/src/host/canvas_host_config.h"

namespace orv::ui {

const NotifierProvider<EditorTestoInCanvasNotifier> editorTestoInCanvasProvider([](ProviderRef& ref) {
  ref.watch(canvasHostConfigProvider);
  return std::make_shared<EditorTestoInCanvasNotifier>(std::nullopt);
});

const NotifierProvider<TestoDigitatoNotifier> testoDigitatoProvider([](ProviderRef& ref) {
  ref.watch(canvasHostConfigProvider);
  return std::make_shared<TestoDigitatoNotifier>();
});

}  // namespace orv::ui

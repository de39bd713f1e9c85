#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"

namespace orv::ui {

const NotifierProvider<EditorImageGenController> editorImageGenProvider([](ProviderRef&) {
  return std::make_shared<EditorImageGenController>();
});

}  // namespace orv::ui

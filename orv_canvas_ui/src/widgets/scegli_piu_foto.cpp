#include "orv_canvas_ui/src/widgets/scegli_piu_foto.h"

namespace orv::ui {

QCoro::Task<std::vector<PickedFile>> scegliPiuFoto(ProviderContainer& container) {
  FilePicker* picker = container.read(filePickerProvider);
  auto pick = picker->pickImages(FilePickRequest{.withData = true, .extension = {}});
  co_return co_await std::move(pick);
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/mannequin/manichino_scrittura_ora.h"

namespace orv::ui {

std::uint64_t ManichinoScritturaOra::installa(std::function<void()> scrivi) {
  scrivi_ = std::move(scrivi);
  numero_ = ++ultimo_;
  return numero_;
}

void ManichinoScritturaOra::togli(std::uint64_t numero) {
  if (numero != numero_) return;
  scrivi_ = {};
  numero_ = 0;
}

void ManichinoScritturaOra::scrivi() const {
  if (scrivi_) scrivi_();
}

const Provider<std::shared_ptr<ManichinoScritturaOra>> manichinoScritturaOraProvider([](ProviderRef&) {
  return std::make_shared<ManichinoScritturaOra>();
});

}  // namespace orv::ui

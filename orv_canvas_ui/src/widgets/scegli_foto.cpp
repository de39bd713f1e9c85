#include "orv_canvas_ui/src/widgets/scegli_foto.h"

#include <QFile>

namespace orv::ui {
namespace {

bool& sceltaAperta() {
  static bool aperta = false;
  return aperta;
}

// Holds the one open pick for as long as it lives, also when the picker fails.
struct SceltaInCorso {
  SceltaInCorso() { sceltaAperta() = true; }
  ~SceltaInCorso() { sceltaAperta() = false; }
  SceltaInCorso(const SceltaInCorso&) = delete;
  SceltaInCorso& operator=(const SceltaInCorso&) = delete;
};

}  // namespace

QCoro::Task<std::optional<PickedFile>> scegliFoto(ProviderContainer& container) {
  std::vector<PickedFile> picked = co_await scegliPiuFoto(container);
  if (picked.empty()) co_return std::nullopt;
  co_return std::move(picked.front());
}

QCoro::Task<std::vector<PickedFile>> scegliPiuFoto(ProviderContainer& container) {
  if (sceltaAperta()) co_return std::vector<PickedFile>{};
  const SceltaInCorso open;
  FilePicker* picker = container.read(filePickerProvider);
  co_return co_await picker->pickImages(FilePickRequest{.withData = true, .extension = {}});
}

QByteArray byteDellaFoto(const PickedFile& foto) {
  if (foto.bytes && !foto.bytes->isEmpty()) return *foto.bytes;
  if (!foto.path) return {};
  QFile file(QString::fromStdString(foto.path->string()));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace orv::ui

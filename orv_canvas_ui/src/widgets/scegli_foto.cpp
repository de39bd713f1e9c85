#include "orv_canvas_ui/src/widgets/scegli_foto.h"

#include <QFile>

namespace orv::ui {
namespace {

bool& sceltaAperta() {
  static bool aperta = false;
  return aperta;
}

}  // namespace

QCoro::Task<std::optional<PickedFile>> scegliFoto(ProviderContainer& container) {
  if (sceltaAperta()) co_return std::nullopt;
  sceltaAperta() = true;
  FilePicker* picker = container.read(filePickerProvider);
  std::vector<PickedFile> picked;
  try {
    picked = co_await picker->pickImages(FilePickRequest{.withData = true, .extension = {}});
  } catch (...) {
    sceltaAperta() = false;
    throw;
  }
  sceltaAperta() = false;
  if (picked.empty()) co_return std::nullopt;
  co_return picked.front();
}

QByteArray byteDellaFoto(const PickedFile& foto) {
  if (foto.bytes && !foto.bytes->isEmpty()) return *foto.bytes;
  if (!foto.path) return {};
  QFile file(QString::fromStdString(foto.path->string()));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/widgets/scegli_foto.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <algorithm>

#include "platform/src/async.h"
#include "platform/src/files/path_text.h"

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

// Whether any pixel lets what lies under it show through.
bool haPixelTrasparenti(const QImage& image) {
  if (!image.hasAlphaChannel()) return false;
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(row[x]) != 255) return true;
  }
  return false;
}

// Makes the photo as the options ask: shrunk to the width, as a JPEG of the quality; in its
// own format when only shrunk; untouched when it needs neither or is no picture. A picture
// with clear parts never becomes a JPEG, which has no alpha and would turn them black: it
// stays a PNG.
void comeChiesto(PickedFile& foto, const OpzioniFoto& opzioni) {
  const QByteArray original = byteDellaFoto(foto);
  QBuffer in;
  in.setData(original);
  QImageReader reader(&in);
  const QByteArray format = reader.format();
  QImage image = reader.read();
  if (image.isNull()) return;
  const bool shrink = opzioni.maxWidth && *opzioni.maxWidth > 0 && image.width() > *opzioni.maxWidth;
  if (!shrink && !opzioni.imageQuality) return;
  if (shrink) image = image.scaledToWidth(*opzioni.maxWidth, Qt::SmoothTransformation);
  QByteArray bytes;
  QBuffer out(&bytes);
  out.open(QIODevice::WriteOnly);
  const bool trasparente = haPixelTrasparenti(image);
  // The original keeps its clear parts as they are.
  if (trasparente && !shrink) return;
  const bool jpeg = opzioni.imageQuality.has_value() && !trasparente;
  const char* formato = trasparente ? "PNG" : jpeg ? "JPEG" : format.constData();
  if (!image.save(&out, formato, jpeg ? std::clamp(*opzioni.imageQuality, 0, 100) : -1)) return;
  foto.bytes = std::move(bytes);
  foto.path.reset();
}

// One photo when `una`, else all those picked.
QCoro::Task<std::vector<PickedFile>> scegli(ProviderContainer& container, OpzioniFoto opzioni, bool una) {
  if (sceltaAperta()) co_return std::vector<PickedFile>{};
  std::vector<PickedFile> picked;
  {
    const SceltaInCorso open;
    FilePicker* picker = container.read(filePickerProvider);
    auto pick = picker->pickImages(FilePickRequest{.withData = true, .extension = {}});
    picked = co_await std::move(pick);
  }
  if (una && picked.size() > 1) picked.resize(1);
  if (picked.empty() || (!opzioni.imageQuality && !opzioni.maxWidth)) co_return picked;
  // Named first: a closure made inside the co_await expression is destroyed twice by g++ 12.
  auto make = [picked = std::move(picked), opzioni]() mutable {
    for (PickedFile& foto : picked) comeChiesto(foto, opzioni);
    return std::move(picked);
  };
  co_return co_await runOnWorker(std::move(make));
}

}  // namespace

QCoro::Task<std::optional<PickedFile>> scegliFoto(ProviderContainer& container, SorgenteFoto sorgente,
                                                  OpzioniFoto opzioni) {
  // Both sources answer through the one picker here.
  static_cast<void>(sorgente);
  std::vector<PickedFile> picked = co_await scegli(container, opzioni, true);
  if (picked.empty()) co_return std::nullopt;
  co_return std::move(picked.front());
}

QCoro::Task<std::vector<PickedFile>> scegliPiuFoto(ProviderContainer& container, OpzioniFoto opzioni) {
  co_return co_await scegli(container, opzioni, false);
}

QByteArray byteDellaFoto(const PickedFile& foto) {
  if (foto.bytes && !foto.bytes->isEmpty()) return *foto.bytes;
  if (!foto.path) return {};
  QFile file(qPath(*foto.path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

bool eUnaFoto(const QByteArray& bytes) {
  QBuffer in;
  in.setData(bytes);
  QImageReader reader(&in);
  return reader.canRead() && reader.size().isValid() && !reader.size().isEmpty();
}

}  // namespace orv::ui

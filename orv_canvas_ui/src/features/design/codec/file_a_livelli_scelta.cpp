#include "orv_canvas_ui/src/features/design/codec/file_a_livelli_scelta.h"

#include <QFile>
#include <QImage>

#include "orv_design_core/src/painter_rules/design_raster_tools.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"

namespace orv::ui {

namespace {

QByteArray rgbaToPng(const QByteArray& rgba, int w, int h) {
  const QImage image(reinterpret_cast<const uchar*>(rgba.constData()), w, h, qsizetype(w) * 4,
                     QImage::Format_RGBA8888);
  return uiImageToPngBytes(image).value_or(QByteArray());
}

struct PickedRead {
  std::optional<QByteArray> bytes;
  QString error;
};

PickedRead readPickedFile(const std::filesystem::path& path) {
  QFile file(QString::fromStdU16String(path.u16string()));
  if (!file.open(QIODevice::ReadOnly)) return {std::nullopt, file.errorString()};
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return {std::nullopt, file.errorString()};
  return {std::move(bytes), {}};
}

}  // namespace

QCoro::Task<std::optional<QByteArray>> scegliFileALivelli(FilePicker& picker) {
  const std::optional<PickedFile> picked = co_await picker.pickFile({.withData = true, .extension = {}});
  if (!picked) co_return std::nullopt;
  if (picked->bytes) co_return picked->bytes;
  if (!picked->path) co_return std::nullopt;
  // A named worker function: g++ 12 mishandles a lambda temporary inside co_await.
  const std::filesystem::path path = *picked->path;
  const auto read = [path] { return readPickedFile(path); };
  PickedRead result = co_await runOnWorker(read);
  if (!result.bytes) {
    logLine(u"[ZRDesign] ", QStringLiteral("file a livelli non letto: ") + result.error);
    co_return std::nullopt;
  }
  co_return std::move(result.bytes);
}

std::optional<QByteArray> scriviFileALivelliDa(const ScritturaFileALivelli& record) {
  return scriviFileALivelli(record.w, record.h, record.livelli, record.pixelsPerInch);
}

std::optional<std::vector<LivelloPng>> livelliDaFile(const QByteArray& bytes, std::int64_t budgetBytes) {
  std::vector<LivelloPng> out;
  // Each layer becomes its PNG as soon as it is handed on, so one canvas buffer is alive.
  const bool read = leggiFileALivelliUnoAllaVolta(
      bytes,
      [&](int w, int h, LivelloFile&& layer) {
        out.push_back(
            {layer.fusione, layer.nome, layer.opacita, rgbaToPng(layer.rgba, w, h), layer.visibile});
      },
      budgetBytes);
  if (!read) return std::nullopt;
  return out;
}

}  // namespace orv::ui

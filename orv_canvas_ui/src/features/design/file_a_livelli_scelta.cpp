#include "orv_canvas_ui/src/features/design/file_a_livelli_scelta.h"

#include <QBuffer>
#include <QImage>

namespace orv::ui {

namespace {

QByteArray rgbaToPng(const QByteArray& rgba, int w, int h) {
  const QImage image(reinterpret_cast<const uchar*>(rgba.constData()), w, h, qsizetype(w) * 4,
                     QImage::Format_RGBA8888);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

}  // namespace

std::optional<QByteArray> scriviFileALivelliDa(const ScritturaFileALivelli& record) {
  return scriviFileALivelli(record.w, record.h, record.livelli);
}

std::optional<std::vector<LivelloPng>> livelliDaFile(const QByteArray& bytes) {
  std::optional<FileALivelli> file = leggiFileALivelli(bytes);
  if (!file) return std::nullopt;
  std::vector<LivelloPng> out;
  out.reserve(file->livelli.size());
  for (const LivelloFile& layer : file->livelli) {
    out.push_back(
        {layer.fusione, layer.nome, layer.opacita, rgbaToPng(layer.rgba, file->w, file->h), layer.visibile});
  }
  return out;
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/state/lavori_png.h"

#include <QBuffer>
#include <QImage>
#include <algorithm>

#include "orv_design_core/src/colore/sfumature.h"
#include "orv_design_core/src/filtri/filtri_livello.h"

namespace orv::ui {

std::vector<std::uint8_t> rgbaDrittiDi(const QImage& image) {
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(rgba.width()) * rgba.height() * 4);
  for (int y = 0; y < rgba.height(); ++y)
    std::copy_n(rgba.constScanLine(y), rgba.width() * 4,
                bytes.begin() + std::ptrdiff_t(y) * rgba.width() * 4);
  return bytes;
}

std::optional<QByteArray> pngDaRgbaDritti(const std::vector<std::uint8_t>& rgba, int w, int h) {
  if (w <= 0 || h <= 0 || rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
    return std::nullopt;
  }
  const QImage image(rgba.data(), w, h, w * 4, QImage::Format_RGBA8888);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return std::nullopt;
  return bytes;
}

std::optional<QByteArray> grigiInPng(const LavoroGrigi& lavoro) {
  return pngDaRgbaDritti(coloriAlPostoDeiGrigi(lavoro.rgba, lavoro.colori), lavoro.w, lavoro.h);
}

std::optional<QByteArray> filtraInPng(const LavoroFiltro& lavoro) {
  return pngDaRgbaDritti(applicaFiltro(lavoro.rgba, lavoro.w, lavoro.h, lavoro.scelta), lavoro.w, lavoro.h);
}

}  // namespace orv::ui

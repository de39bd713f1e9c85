#include "orv_canvas_ui/src/features/design/state/stato_riferimento.h"

#include <algorithm>
#include <cmath>

#include "orv_design_core/src/painter_rules/design_raster_tools.h"

namespace orv::ui {

namespace {

int cellIndex(double fraction, int size) {
  if (!std::isfinite(fraction)) return 0;
  return static_cast<int>(std::clamp(std::floor(fraction * size), 0.0, double(size - 1)));
}

}  // namespace

std::optional<quint32> coloreDaRgba(const std::vector<std::uint8_t>& rgba, int width, int height,
                                    QPointF frazione, bool premoltiplicati) {
  if (width <= 0 || height <= 0) return std::nullopt;
  if (rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    return std::nullopt;
  const int column = cellIndex(frazione.x(), width);
  const int row = cellIndex(frazione.y(), height);
  const std::size_t at = (static_cast<std::size_t>(row) * width + column) * 4;
  const int a = rgba[at + 3];
  if (a == 0) return std::nullopt;
  auto channel = [&](int i) -> quint32 {
    const int c = rgba[at + i];
    if (!premoltiplicati) return static_cast<quint32>(c);
    return static_cast<quint32>(std::min(255, static_cast<int>(std::lround(c * 255.0 / a))));
  };
  return 0xFF000000u | (channel(0) << 16) | (channel(1) << 8) | channel(2);
}

std::optional<QPointF> frazioneNellImmagine(QPointF punto, QSizeF box, int larghezzaImmagine,
                                            int altezzaImmagine) {
  if (larghezzaImmagine <= 0 || altezzaImmagine <= 0 || box.width() <= 0 || box.height() <= 0)
    return std::nullopt;
  const double s = std::min(box.width() / larghezzaImmagine, box.height() / altezzaImmagine);
  const double shownW = larghezzaImmagine * s;
  const double shownH = altezzaImmagine * s;
  const double u = (punto.x() - (box.width() - shownW) / 2) / shownW;
  const double v = (punto.y() - (box.height() - shownH) / 2) / shownH;
  if (u < 0 || u > 1 || v < 0 || v > 1) return std::nullopt;
  return QPointF(u, v);
}

bool riferimentiSonoContenuto(const std::vector<QString>& chiavi, const std::set<QString>& automatiche) {
  return std::any_of(chiavi.begin(), chiavi.end(),
                     [&](const QString& k) { return !automatiche.contains(k); });
}

std::optional<quint32> StatoRiferimento::coloreIn(const QImage& immagine, QPointF frazione) {
  if (!immagineInCache_ || *immagineInCache_ != immagine.cacheKey() || !pixelInCache_) {
    immagineInCache_ = immagine.cacheKey();
    pixelInCache_ = uiImageToRgbaBytes(immagine);
    larghezzaCache_ = immagine.width();
    altezzaCache_ = immagine.height();
    ++letture_;
  }
  if (!pixelInCache_) return std::nullopt;
  // The raw pixels are premultiplied: picking must un-premultiply them.
  return coloreDaRgba(*pixelInCache_, larghezzaCache_, altezzaCache_, frazione, true);
}

}  // namespace orv::ui

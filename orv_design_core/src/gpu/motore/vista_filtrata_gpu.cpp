#include "orv_design_core/src/gpu/motore/vista_filtrata_gpu.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <utility>
#include <vector>

namespace orv {

namespace {

std::shared_ptr<const ProgrammaVistaFiltrata>& slot() {
  static std::shared_ptr<const ProgrammaVistaFiltrata> programma;
  return programma;
}

// Entries kept by the bitmap cache: enough for the layers of one sheet on screen.
constexpr std::size_t kMaxMedie = 32;

// How much of each source index [0, n) falls into output cell j of width lato, as
// (first index, weights) per cell; the weights of a cell sum to its covered length.
struct Celle {
  std::vector<int> primo;
  std::vector<std::vector<double>> pesi;
};

Celle celle(int n, double lato, int uscite) {
  Celle c;
  c.primo.resize(uscite);
  c.pesi.resize(uscite);
  for (int j = 0; j < uscite; ++j) {
    const double a = j * lato, b = std::min(n * 1.0, (j + 1) * lato);
    const int i0 = static_cast<int>(std::floor(a)), i1 = std::min(n, static_cast<int>(std::ceil(b)));
    c.primo[j] = i0;
    for (int i = i0; i < i1; ++i) c.pesi[j].push_back(std::min<double>(i + 1, b) - std::max<double>(i, a));
  }
  return c;
}

// The horizontal averages of one source row, four channels per output column.
void mediaDellaRiga(const QImage& src, int y, const Celle& cx, std::vector<double>& out) {
  const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
  for (std::size_t j = 0; j < cx.primo.size(); ++j) {
    double acc[4] = {0, 0, 0, 0}, total = 0;
    for (std::size_t k = 0; k < cx.pesi[j].size(); ++k) {
      const QRgb p = line[cx.primo[j] + static_cast<int>(k)];
      const double wk = cx.pesi[j][k];
      acc[0] += wk * qAlpha(p), acc[1] += wk * qRed(p), acc[2] += wk * qGreen(p), acc[3] += wk * qBlue(p);
      total += wk;
    }
    for (int ch = 0; ch < 4; ++ch) out[j * 4 + ch] = total > 0 ? acc[ch] / total : 0;
  }
}

// Box average of premultiplied pixels, one output row at a time so that only two rows of
// averages are held whatever the image size.
QImage mediaDi(const QImage& source, double lato) {
  const QImage src = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int w = src.width(), h = src.height();
  const int ow = std::max(1, static_cast<int>(std::ceil(w / lato)));
  const int oh = std::max(1, static_cast<int>(std::ceil(h / lato)));
  const Celle cx = celle(w, lato, ow), cy = celle(h, lato, oh);
  std::vector<double> riga(static_cast<std::size_t>(ow) * 4), acc(riga.size());
  QImage media(ow, oh, QImage::Format_ARGB32_Premultiplied);
  for (int i = 0; i < oh; ++i) {
    std::fill(acc.begin(), acc.end(), 0.0);
    double total = 0;
    for (std::size_t k = 0; k < cy.pesi[i].size(); ++k) {
      mediaDellaRiga(src, cy.primo[i] + static_cast<int>(k), cx, riga);
      const double wk = cy.pesi[i][k];
      for (std::size_t c = 0; c < acc.size(); ++c) acc[c] += wk * riga[c];
      total += wk;
    }
    QRgb* line = reinterpret_cast<QRgb*>(media.scanLine(i));
    for (int j = 0; j < ow; ++j) {
      auto byte = [&](int ch) {
        return total > 0 ? std::clamp(static_cast<int>(std::lround(acc[j * 4 + ch] / total)), 0, 255) : 0;
      };
      const int a = byte(0);
      line[j] = qRgba(std::min(byte(1), a), std::min(byte(2), a), std::min(byte(3), a), a);
    }
  }
  return media;
}

}  // namespace

std::shared_ptr<const ProgrammaVistaFiltrata> vistaFiltrata() {
  return slot();
}

void impostaVistaFiltrata(std::shared_ptr<const ProgrammaVistaFiltrata> programma) {
  slot() = std::move(programma);
}

std::optional<double> latoDellaMedia(double scala) {
  if (!vistaFiltrata()) return std::nullopt;
  if (!(scala > 0) || !(scala < 0.7)) return std::nullopt;
  return std::min(1.0 / scala, 64.0);
}

MediaDellImmagine::MediaDellImmagine(const QImage& image, QPointF offset, double lato)
    : sorgente_(image.size()), offset_(offset), lato_(lato) {
  if (!image.isNull() && lato > 0 && std::isfinite(lato)) media_ = mediaDi(image, lato);
}

void MediaDellImmagine::disegna(Canvas& canvas, const QRectF& rettangolo,
                                std::optional<CanvasColorFilter> colore, CanvasBlendMode modo,
                                double opacita) const {
  if (media_.isNull() || rettangolo.isEmpty()) return;
  CanvasPaint paint;
  paint.color = argbWithAlpha(0xFF000000, opacita);
  paint.blendMode = modo;
  paint.colorFilter = colore;
  paint.antiAlias = false;
  paint.filterQuality = CanvasFilterQuality::medium;
  // Only the part of the rectangle over the image has pixels to show.
  const QRectF sopra = rettangolo.intersected(QRectF(offset_, QSizeF(sorgente_)));
  if (sopra.isEmpty()) return;
  const QRectF sorgente((sopra.left() - offset_.x()) / lato_, (sopra.top() - offset_.y()) / lato_,
                        sopra.width() / lato_, sopra.height() / lato_);
  canvas.drawImageRect(media_, sorgente, sopra, paint);
}

std::shared_ptr<const MediaDellImmagine> mediaDellaBitmap(const QImage& image, double lato) {
  // Keyed by the pixels' identity; the views hold averaged copies only, so the cache
  // never keeps an image alive.
  static std::list<std::pair<qint64, std::shared_ptr<const MediaDellImmagine>>> cache;
  const qint64 key = image.cacheKey();
  const auto it = std::find_if(cache.begin(), cache.end(), [&](const auto& e) { return e.first == key; });
  if (it != cache.end()) {
    if (it->second->lato() == lato) {
      cache.splice(cache.begin(), cache, it);
      return cache.front().second;
    }
    cache.erase(it);
  }
  cache.emplace_front(key, std::make_shared<const MediaDellImmagine>(image, QPointF(0, 0), lato));
  if (cache.size() > kMaxMedie) cache.pop_back();
  return cache.front().second;
}

}  // namespace orv

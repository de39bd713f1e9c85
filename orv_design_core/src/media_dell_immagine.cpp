#include "orv_design_core/src/media_dell_immagine.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <utility>
#include <vector>

namespace orv {

namespace {

std::shared_ptr<const ProgrammaVistaFiltrata>& slotVistaFiltrata() {
  static std::shared_ptr<const ProgrammaVistaFiltrata> programma;
  return programma;
}

// Entries kept by the bitmap cache: enough for the layers of one sheet on screen.
constexpr std::size_t kMaxMedie = 32;

// Where source index i of [0, n) falls among output cells of width lato (at least 1): a
// share w0 of it in cell j and the rest, w1, in cell j + 1.
struct Parte {
  int j;
  float w0;
  float w1;
};

std::vector<Parte> parti(int n, double lato, int uscite, std::vector<float>& totali) {
  std::vector<Parte> out(n);
  totali.assign(uscite + 1, 0.0f);
  for (int i = 0; i < n; ++i) {
    const int j = std::min(uscite - 1, static_cast<int>(std::floor(i / lato)));
    const double bordo = (j + 1) * lato;
    const float w0 = static_cast<float>(std::clamp(bordo - i, 0.0, 1.0));
    out[i] = {j, w0, 1.0f - w0};
    totali[j] += w0;
    totali[j + 1] += 1.0f - w0;
  }
  return out;
}

// Box average of premultiplied pixels in one pass over the image, holding two rows of
// sums whatever the image size.
QImage mediaDi(const QImage& source, double lato) {
  const QImage src = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int w = src.width(), h = src.height();
  const int ow = std::max(1, static_cast<int>(std::ceil(w / lato)));
  const int oh = std::max(1, static_cast<int>(std::ceil(h / lato)));
  std::vector<float> colonne, righe;
  const std::vector<Parte> px = parti(w, lato, ow, colonne), py = parti(h, lato, oh, righe);
  const std::size_t stride = static_cast<std::size_t>(ow + 1) * 4;
  std::vector<float> riga(stride), somme[2] = {std::vector<float>(stride), std::vector<float>(stride)};
  QImage media(ow, oh, QImage::Format_ARGB32_Premultiplied);
  auto scrivi = [&](int i, std::vector<float>& acc) {
    QRgb* line = reinterpret_cast<QRgb*>(media.scanLine(i));
    for (int j = 0; j < ow; ++j) {
      const float total = colonne[j] * righe[i];
      auto byte = [&](int ch) {
        return total > 0 ? std::clamp(static_cast<int>(std::lround(acc[j * 4 + ch] / total)), 0, 255) : 0;
      };
      const int a = byte(0);
      line[j] = qRgba(std::min(byte(1), a), std::min(byte(2), a), std::min(byte(3), a), a);
    }
    std::fill(acc.begin(), acc.end(), 0.0f);
  };
  int corrente = 0;
  for (int y = 0; y < h; ++y) {
    const Parte r = py[y];
    for (; corrente < r.j; ++corrente) scrivi(corrente, somme[corrente % 2]);
    std::fill(riga.begin(), riga.end(), 0.0f);
    const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const QRgb p = line[x];
      const float ch[4] = {float(qAlpha(p)), float(qRed(p)), float(qGreen(p)), float(qBlue(p))};
      float* a = &riga[static_cast<std::size_t>(px[x].j) * 4];
      for (int c = 0; c < 4; ++c) {
        a[c] += px[x].w0 * ch[c];
        a[4 + c] += px[x].w1 * ch[c];
      }
    }
    std::vector<float>& qui = somme[r.j % 2];
    std::vector<float>& dopo = somme[(r.j + 1) % 2];
    for (std::size_t k = 0; k < stride; ++k) {
      qui[k] += r.w0 * riga[k];
      dopo[k] += r.w1 * riga[k];
    }
  }
  for (; corrente < oh; ++corrente) scrivi(corrente, somme[corrente % 2]);
  return media;
}

}  // namespace

std::shared_ptr<const ProgrammaVistaFiltrata> vistaFiltrata() {
  return slotVistaFiltrata();
}

void impostaVistaFiltrata(std::shared_ptr<const ProgrammaVistaFiltrata> programma) {
  slotVistaFiltrata() = std::move(programma);
}

std::optional<double> latoDellaMedia(double scala) {
  if (!vistaFiltrata()) return std::nullopt;
  if (!(scala > 0) || !(scala < 0.7)) return std::nullopt;
  return std::min(1.0 / scala, 64.0);
}

MediaDellImmagine::MediaDellImmagine(const QImage& image, QPointF offset, double lato)
    : sorgente_(image.size()), offset_(offset), lato_(lato) {
  // A side below one pixel averages nothing: the view is the image itself.
  if (!image.isNull() && lato > 0 && std::isfinite(lato)) media_ = mediaDi(image, passo());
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
  const double passo = this->passo();
  const QRectF sorgente((sopra.left() - offset_.x()) / passo, (sopra.top() - offset_.y()) / passo,
                        sopra.width() / passo, sopra.height() / passo);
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

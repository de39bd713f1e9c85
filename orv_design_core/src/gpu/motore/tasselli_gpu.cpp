#include "orv_design_core/src/gpu/motore/tasselli_gpu.h"

#include <cstring>

#include <algorithm>
#include <cmath>

#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/vista_filtrata_gpu.h"

namespace orv {

namespace {

double latoPotenza(double lato, int canvas) {
  double t = 64;
  while (t < lato) t *= 2;
  return std::min(t, double(canvas));
}

}  // namespace

std::optional<QRectF> TasselliGpu::aPixelInteri(const QRectF& r, int w, int h) {
  const double l = std::clamp(std::floor(r.left()), 0.0, double(w));
  const double t = std::clamp(std::floor(r.top()), 0.0, double(h));
  const double rt = std::clamp(std::ceil(r.right()), 0.0, double(w));
  const double b = std::clamp(std::ceil(r.bottom()), 0.0, double(h));
  if (!(l < rt && t < b)) return std::nullopt;
  return QRectF(l, t, rt - l, b - t);
}

std::optional<QRectF> TasselliGpu::tasselloPer(const QRectF& q, int w, int h) {
  if (!aPixelInteri(q, w, h)) return std::nullopt;
  const auto g = aPixelInteri(q.adjusted(-4, -4, 4, 4), w, h);
  const double tw = latoPotenza(g->width(), w);
  const double th = latoPotenza(g->height(), h);
  const double l = std::min(g->left(), w - tw);
  const double t = std::min(g->top(), h - th);
  return QRectF(l, t, tw, th);
}

QRectF TasselliGpu::_copre(const QRectF& r, int w, int h) {
  return QRectF(
      QPointF(r.left() > 0 ? r.left() + 1 : r.left(), r.top() > 0 ? r.top() + 1 : r.top()),
      QPointF(r.right() < w ? r.right() - 1 : r.right(), r.bottom() < h ? r.bottom() - 1 : r.bottom()));
}

std::vector<GpuImage> TasselliGpu::pixelTenuti() const {
  std::vector<GpuImage> out;
  for (const TasselloGpu& t : tasselli_) out.push_back(t.immagine);
  return out;
}

void TasselliGpu::_disegnaSotto(TelaGpu& tela, const GpuImage& base, const QRectF& area) const {
  if (fondo_) tela.fillRect(area, *fondo_);
  // Every caller draws on a clear canvas: without a colour under it, the base is copied.
  if (base)
    tela.drawImage(base, QPointF(0, 0),
                   PaintGpu{1, fondo_ ? OpGpu::srcOver : OpGpu::source, std::nullopt, true});
  for (const TasselloGpu& t : tasselli_) {
    const QRectF& r = t.rettangolo;
    if (!(r.right() > area.left() && r.left() < area.right() && r.bottom() > area.top() &&
          r.top() < area.bottom()))
      continue;
    const QRectF src = t.coperto.translated(-r.topLeft());
    tela.drawImage(t.immagine, src, t.coperto, PaintGpu{1, OpGpu::source, std::nullopt, true});
  }
}

void TasselliGpu::aggiungi(const QRectF& r, const GpuImage& base, int w, int h, const DisegnoGpu& disegno) {
  larghezza_ = w;
  altezza_ = h;
  GpuImage img = immagineDa(int(r.width()), int(r.height()), [&](TelaGpu& tela) {
    tela.translate(-r.left(), -r.top());
    _disegnaSotto(tela, base, r);
    disegno(tela);
  });
  tasselli_.push_back(TasselloGpu{r, _copre(r, w, h), std::move(img)});
}

void TasselliGpu::aggiungiDallaCpu(const QRectF& r, const GpuImage& base, int w, int h,
                                   const std::function<void(QImage&)>& cambia, const GpuLayerPixels* ora) {
  larghezza_ = w;
  altezza_ = h;
  const QRect parte = r.toAlignedRect();
  if (ora && ora->width == w && ora->height == h && !fondo_ &&
      QSysInfo::ByteOrder == QSysInfo::LittleEndian && QRect(0, 0, w, h).contains(parte) &&
      ora->bgra.size() >= std::size_t(w) * std::size_t(h) * 4) {
    // Premultiplied BGRA bytes are the memory of premultiplied ARGB words. The tile is made in
    // the engine's kept CPU memory: it is handed over before anything else asks for it.
    ContestoGpu* c = ContestoGpu::instance();
    const std::size_t riga = std::size_t(parte.width()) * 4;
    QImage pixel = c ? QImage(c->memoriaCpu(riga * std::size_t(parte.height())), parte.width(),
                              parte.height(), qsizetype(riga), QImage::Format_ARGB32_Premultiplied)
                     : QImage(parte.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < parte.height(); ++y)
      std::memcpy(
          pixel.scanLine(y),
          ora->bgra.data() + (std::size_t(parte.top() + y) * std::size_t(w) + std::size_t(parte.left())) * 4,
          std::size_t(parte.width()) * 4);
    cambia(pixel);
    tasselli_.push_back(TasselloGpu{r, _copre(r, w, h), immagineDaQImage(pixel)});
    return;
  }
  // Under no earlier tile and with nothing painted under the base, the rectangle is the
  // base's own: read straight from it, or start clear without a base.
  const bool soloLaBase =
      !fondo_ && std::none_of(tasselli_.begin(), tasselli_.end(),
                              [&](const TasselloGpu& t) { return t.rettangolo.intersects(r); });
  QImage pixel;
  if (soloLaBase && !base) {
    pixel = QImage(parte.size(), QImage::Format_RGBA8888_Premultiplied);
    pixel.fill(Qt::transparent);
  } else if (soloLaBase && QRect(0, 0, base->width(), base->height()).contains(parte)) {
    pixel = comeQImageRgba(base, parte);
  } else {
    pixel = comeQImageRgba(immagineDa(parte.width(), parte.height(), [&](TelaGpu& tela) {
      tela.translate(-r.left(), -r.top());
      _disegnaSotto(tela, base, r);
    }));
  }
  if (pixel.isNull()) return;
  cambia(pixel);
  tasselli_.push_back(TasselloGpu{r, _copre(r, w, h), immagineDaQImage(pixel)});
}

GpuImage TasselliGpu::posaSu(const GpuImage& base) {
  GpuImage out = immagineDa(larghezza_, altezza_, [&](TelaGpu& tela) {
    _disegnaSotto(tela, base, QRectF(0, 0, larghezza_, altezza_));
  });
  const std::uint64_t prima = base ? base->serial() : 0;
  std::optional<QRectF> estensione = estensioneDi(prima);
  const FotoTasselli posati = foto(base);
  for (const FotoTasselli::Visto& v : posati.tasselli)
    if (estensione) estensione = estensione->united(v.coperto);
  // A colour under the base (the coverage's black) fills the pile, but shows as nothing:
  // the extent is where tiles were laid.
  posa_ = Posa{prima, out ? out->serial() : 0, posati.tasselli, estensione};
  butta();
  return out;
}

FotoTasselli TasselliGpu::foto(const GpuImage& base) const {
  FotoTasselli f;
  f.base = base ? base->serial() : 0;
  f.tasselli.reserve(tasselli_.size());
  for (const TasselloGpu& t : tasselli_)
    f.tasselli.push_back({t.immagine ? t.immagine->serial() : 0, t.coperto});
  return f;
}

std::optional<QRectF> TasselliGpu::estensioneDi(std::uint64_t base) const {
  if (base == 0) return QRectF();
  if (posa_ && posa_->dopo == base) return posa_->estensione;
  return std::nullopt;
}

std::optional<QRectF> TasselliGpu::cambiatoDa(const FotoTasselli& prima, const GpuImage& base) const {
  const FotoTasselli ora = foto(base);
  std::vector<FotoTasselli::Visto> dopo = ora.tasselli;
  QRectF cambiato;
  if (prima.base != ora.base) {
    if (posa_ && posa_->prima == prima.base && posa_->dopo == ora.base) {
      // Laid down since: the new base is the old one under the tiles it took.
      dopo.insert(dopo.begin(), posa_->tasselli.begin(), posa_->tasselli.end());
    } else {
      const std::optional<QRectF> vecchia = estensioneDi(prima.base);
      const std::optional<QRectF> nuova = estensioneDi(ora.base);
      if (!vecchia || !nuova) return std::nullopt;
      cambiato = vecchia->united(*nuova);
      for (const FotoTasselli::Visto& v : prima.tasselli) cambiato = cambiato.united(v.coperto);
      for (const FotoTasselli::Visto& v : ora.tasselli) cambiato = cambiato.united(v.coperto);
      return cambiato;
    }
  }
  // Each tile replaces what it covers: past the tiles both pictures share, the pixels can
  // differ only under the tiles either of them has.
  std::size_t comuni = 0;
  while (comuni < prima.tasselli.size() && comuni < dopo.size() && prima.tasselli[comuni] == dopo[comuni])
    ++comuni;
  for (std::size_t i = comuni; i < prima.tasselli.size(); ++i)
    cambiato = cambiato.united(prima.tasselli[i].coperto);
  for (std::size_t i = comuni; i < dopo.size(); ++i) cambiato = cambiato.united(dopo[i].coperto);
  return cambiato;
}

void TasselliGpu::disegna(TelaGpu& tela, const GpuImage& base, const std::optional<MatriceColore>& filtro,
                          double scala) const {
  if (!tasselli_.empty()) {
    const QRectF area(0, 0, larghezza_, altezza_);
    tela.saveLayer(area, PaintGpu{1, OpGpu::srcOver, filtro, false});
    _disegnaSotto(tela, base, area);
    tela.restore();
  } else if (base) {
    // Zoomed out, laid ink shows averaged; coverage tinted through a filter shows as sampled.
    const std::optional<double> lato = filtro ? std::nullopt : latoDellaMedia(scala);
    if (!lato || !disegnaMediaGpu(tela, base, QPointF(0, 0), *lato))
      tela.drawImage(base, QPointF(0, 0), PaintGpu{1, OpGpu::srcOver, filtro, true});
  }
}

}  // namespace orv

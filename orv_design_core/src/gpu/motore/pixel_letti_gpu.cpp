#include "orv_design_core/src/gpu/motore/pixel_letti_gpu.h"

#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/livello_gpu.h"

namespace orv {

std::optional<PixelLettiGpu::Fatto> PixelLettiGpu::fattoDi(const LivelloGpu& l, int w, int h) {
  // Placed images and a stroke in progress are drawn into what is read, from more than the
  // ink's textures.
  if (!l.immagini.empty() || l.haTrattoInCorso()) return std::nullopt;
  Fatto f{w, h, {}, {}};
  const GpuImage& base = l.inchiostroGrezzo();
  f.seriali.push_back(base ? base->serial() : 0);
  for (const TasselloGpu& t : l.tasselli().tasselli()) {
    f.seriali.push_back(t.immagine ? t.immagine->serial() : 0);
    f.rettangoli.push_back(t.rettangolo);
    f.rettangoli.push_back(t.coperto);
  }
  return f;
}

std::shared_ptr<const GpuLayerPixels> PixelLettiGpu::tenuti(const LivelloGpu& l, int w, int h) const {
  if (!pixel_ || !fatto_) return nullptr;
  const std::optional<Fatto> f = fattoDi(l, w, h);
  return f && *f == *fatto_ ? pixel_ : nullptr;
}

std::shared_ptr<const GpuLayerPixels> PixelLettiGpu::leggi(const LivelloGpu& l, int w, int h) {
  if (std::shared_ptr<const GpuLayerPixels> kept = tenuti(l, w, h)) return kept;
  std::optional<Fatto> f = fattoDi(l, w, h);
  // A read that will be kept in place of one no one else holds any more is written into its
  // bytes.
  std::vector<std::uint8_t> riuso;
  if (f && pixel_ && pixel_.use_count() == 1) {
    riuso = std::move(pixel_->bgra);
    libera();
  }
  std::optional<GpuLayerPixels> letti = leggiPixelLivello(l, w, h, std::move(riuso));
  if (!letti) return nullptr;
  auto out = std::make_shared<GpuLayerPixels>(std::move(*letti));
  if (f) {
    fatto_ = std::move(f);
    pixel_ = out;
  }
  return out;
}

void PixelLettiGpu::libera() {
  fatto_.reset();
  pixel_.reset();
}

}  // namespace orv

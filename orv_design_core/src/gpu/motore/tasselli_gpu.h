#pragma once

// A base image plus a pile of tiles: each tile holds a rectangle of the finished result
// (what lay under it plus the new drawing), so strokes add small tiles instead of
// redrawing a layer image; the pile is flattened into a new base at 256 tiles.

#include <QImage>
#include <QRectF>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "orv_design_core/src/gpu/motore/gpu_image.h"
#include "orv_design_core/src/gpu/motore/gpu_layer_pixels.h"
#include "orv_design_core/src/gpu/motore/tela_gpu.h"

namespace orv {

struct TasselloGpu {
  QRectF rettangolo;
  QRectF coperto;
  GpuImage immagine;
};

class TasselliGpu {
 public:
  static constexpr int primaDiPosare = 256;

  // fondo: premultiplied colour painted under the base, or none.
  explicit TasselliGpu(std::optional<std::array<float, 4>> fondo = std::nullopt) : fondo_(fondo) {}

  bool troppi() const { return int(tasselli_.size()) >= primaDiPosare; }
  bool vuota() const { return tasselli_.empty(); }
  int conteggio() const { return int(tasselli_.size()); }
  GpuImage ultimo() const { return tasselli_.empty() ? nullptr : tasselli_.back().immagine; }
  std::vector<GpuImage> pixelTenuti() const;
  const std::vector<TasselloGpu>& tasselli() const { return tasselli_; }

  void aggiungi(const QRectF& r, const GpuImage& base, int w, int h, const DisegnoGpu& disegno);
  // A tile the CPU makes: what lies under the rectangle (whole pixels) read back, changed in
  // place by cambia (premultiplied, the rectangle's top-left at its origin; it may leave the
  // image in another premultiplied format) and handed back as it is. For drawings the
  // engine's canvas cannot make, where drawing them on the engine would also mean blending
  // every pixel of the rectangle once more.
  // With `ora`, the whole layer as it stands (the base and every tile) already on the CPU, what
  // lies under the rectangle is copied from it instead.
  void aggiungiDallaCpu(const QRectF& r, const GpuImage& base, int w, int h,
                        const std::function<void(QImage&)>& cambia, const GpuLayerPixels* ora = nullptr);
  // The pile laid onto the base as a new image; the tiles are gone afterwards.
  GpuImage posaSu(const GpuImage& base);
  void butta() { tasselli_.clear(); }
  void disegna(TelaGpu& tela, const GpuImage& base, const std::optional<MatriceColore>& filtro = std::nullopt,
               double scala = 1) const;

  static std::optional<QRectF> aPixelInteri(const QRectF& r, int w, int h);
  static std::optional<QRectF> tasselloPer(const QRectF& r, int w, int h);
  static QRectF _copre(const QRectF& r, int w, int h);

 private:
  void _disegnaSotto(TelaGpu& tela, const GpuImage& base, const QRectF& area) const;

  std::optional<std::array<float, 4>> fondo_;
  std::vector<TasselloGpu> tasselli_;
  int larghezza_ = 0;
  int altezza_ = 0;
};

}  // namespace orv

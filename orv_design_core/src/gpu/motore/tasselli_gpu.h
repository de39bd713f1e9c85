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
#include "orv_design_core/src/gpu/motore/records/gpu_layer_pixels.h"
#include "orv_design_core/src/gpu/motore/tela_gpu.h"

namespace orv {

struct TasselloGpu {
  QRectF rettangolo;
  QRectF coperto;
  GpuImage immagine;
};

// What a drawing of a pile saw of it: its base and its tiles, by identity, with the part of
// the pile each tile replaces.
struct FotoTasselli {
  struct Visto {
    std::uint64_t serial = 0;
    QRectF coperto;
    bool operator==(const Visto&) const = default;
  };
  std::uint64_t base = 0;
  std::vector<Visto> tasselli;
  bool operator==(const FotoTasselli&) const = default;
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

  FotoTasselli foto(const GpuImage& base) const;
  // Where the pile over `base` may now show other pixels than when `prima` was taken: an
  // empty rectangle when nowhere, none when it cannot tell (the base came from elsewhere).
  std::optional<QRectF> cambiatoDa(const FotoTasselli& prima, const GpuImage& base) const;
  void disegna(TelaGpu& tela, const GpuImage& base, const std::optional<MatriceColore>& filtro = std::nullopt,
               double scala = 1) const;

  static std::optional<QRectF> aPixelInteri(const QRectF& r, int w, int h);
  static std::optional<QRectF> tasselloPer(const QRectF& r, int w, int h);
  static QRectF _copre(const QRectF& r, int w, int h);

 private:
  void _disegnaSotto(TelaGpu& tela, const GpuImage& base, const QRectF& area) const;

  // The last lay-down: a base made of an earlier one and tiles, so a change across it is
  // known tile by tile; `estensione` is where that base holds pixels, when known.
  struct Posa {
    std::uint64_t prima = 0;
    std::uint64_t dopo = 0;
    std::vector<FotoTasselli::Visto> tasselli;
    std::optional<QRectF> estensione;
  };
  std::optional<QRectF> estensioneDi(std::uint64_t base) const;

  std::optional<std::array<float, 4>> fondo_;
  std::vector<TasselloGpu> tasselli_;
  std::optional<Posa> posa_;
  int larghezza_ = 0;
  int altezza_ = 0;
};

}  // namespace orv

#pragma once

// The last layer read back, kept with the textures it was read from. Textures never change
// once made, so while a layer holds the same ink image and the same tiles, reading it again
// gives the kept pixels without reading the engine back: taps of the bucket on a layer that
// did not change, or changed back (an undo), pay for one read-back only.

#include <QRectF>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "orv_design_core/src/gpu/motore/records/gpu_layer_pixels.h"

namespace orv {

class LivelloGpu;

class PixelLettiGpu {
 public:
  // The layer's ink as leggiPixelLivello reads it, the kept copy when it is the same; none
  // where that read gives none. A layer holding placed images or a stroke in progress is
  // read afresh every time and not kept.
  std::shared_ptr<const GpuLayerPixels> leggi(const LivelloGpu& livello, int w, int h);
  // The kept copy when the layer still holds what it was read from, else none; reads nothing.
  std::shared_ptr<const GpuLayerPixels> tenuti(const LivelloGpu& livello, int w, int h) const;
  void libera();

 private:
  // What a layer's ink is made of: its size, the ink image's serial (0 for none) and each
  // pending tile's serial and rectangles.
  struct Fatto {
    int w = 0;
    int h = 0;
    std::vector<std::uint64_t> seriali;
    std::vector<QRectF> rettangoli;
    friend bool operator==(const Fatto&, const Fatto&) = default;
  };
  static std::optional<Fatto> fattoDi(const LivelloGpu& livello, int w, int h);

  std::optional<Fatto> fatto_;
  // Held writable so that, once no one else holds it, its bytes take the next read.
  std::shared_ptr<GpuLayerPixels> pixel_;
};

}  // namespace orv

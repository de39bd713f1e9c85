#pragma once

// The mask of a layer's live-stamp clip path: the path filled (aliased) over its bounds in
// layer pixels, made once for as long as the path stays the clip rather than once for every
// batch of stamps, which filled the whole path into a fresh image of each tile.

#include <QPainterPath>
#include <QRect>
#include <optional>

#include "orv_design_core/src/gpu/motore/gpu_image.h"

namespace orv {

class MascheraDelRitaglio {
 public:
  struct Maschera {
    // Layer pixels; the image is this big and opaque where the path covers a pixel's centre.
    QRect dove;
    GpuImage immagine;
  };

  // The mask of the path on a layer of that size; none when the path covers no pixel of it.
  const std::optional<Maschera>& per(const QPainterPath& ritaglio, QSize livello);
  // How many masks were made (tests and benchmarks read it).
  int fatte() const { return fatte_; }

 private:
  std::optional<QPainterPath> ritaglio_;
  QSize livello_;
  std::optional<Maschera> maschera_;
  int fatte_ = 0;
};

}  // namespace orv

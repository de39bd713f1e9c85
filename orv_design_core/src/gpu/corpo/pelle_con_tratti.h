#pragma once

// PelleConTratti: the skin image a body view textures the body with, the skin texture with
// the strokes painted on the body (an engine whose canvas is the skin) laid over it. The
// composite is made again only when the skin, the engine or the engine's frame changes; a
// replaced one is released at the next call, since the frame on screen may still use it.
// One per body view element.

#include <QImage>
#include <cstdint>
#include <memory>
#include <vector>

namespace orv {

class MotoreGpu;

class PelleConTratti {
 public:
  using Immagine = std::shared_ptr<const QImage>;

  // The skin itself (possibly null) without an engine of a size, or with no visible layer
  // holding paint, a stroke or an image; otherwise the composite of the engine's size.
  Immagine immagine(const Immagine& pelle, const std::shared_ptr<MotoreGpu>& motore);
  static bool haTratti(const MotoreGpu& motore);
  void dispose();

 private:
  Immagine composito_;
  Immagine pelle_;
  std::weak_ptr<MotoreGpu> motore_;
  std::int64_t fotogramma_ = -1;
  std::vector<Immagine> daRilasciare_;
};

}  // namespace orv

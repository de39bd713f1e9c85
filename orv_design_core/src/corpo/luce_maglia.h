#pragma once

// The body views' light: an ambient term and a key and fill light (or one default light
// fixed to the viewer), evaluated per vertex on normals rebuilt from the projected view,
// and the lit, textured vertex batch the body painter draws, cached per view.

#include <QSize>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "orv_design_core/src/corpo/camera_maglia.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv {

struct LuceMaglia {
  double azimut = 0;
  double elevazione = 0;

  // Direction towards the light in view space (x right, y up, z to the viewer) and weight.
  using Termine = std::array<double, 4>;
  // The key and fill terms of this light for a camera.
  std::array<Termine, 2> _inVista(const CameraMaglia& camera) const;
  friend bool operator==(const LuceMaglia&, const LuceMaglia&) = default;
};

// Opaque grey of a light value (clamped to 0..1, halves away from zero).
std::uint32_t grigioDellaLuce(double valore);

// One value per vertex of the projection, within 0.42..1.0; `gemelli` of another length
// than the vertex count is ignored.
std::vector<float> luceDeiVertici(const ProiezioneMaglia& proiezione,
                                  const std::vector<std::int32_t>& gemelli,
                                  const std::optional<LuceMaglia>& luce = std::nullopt);

using VerticiCorpo = std::shared_ptr<const CanvasVertices>;

// One corner per visible triangle corner, back to front: view positions, UVs in skin
// pixels and the light as grey. Nothing without a visible triangle or usable UVs. The lists of
// `riuso`, a batch no one else holds, lend their storage to the new batch.
VerticiCorpo verticiDelCorpo(const std::optional<LuceMaglia>& luce, const MagliaGlb& maglia, QSize pelle,
                             const ProiezioneMaglia& proiezione,
                             std::shared_ptr<CanvasVertices> riuso = nullptr);

class VerticiInCache {
 public:
  // The batch of last time for the same mesh and projection objects, skin size and light; a
  // new one takes over the old one's storage when no one else holds it.
  VerticiCorpo per(const MagliaGlbPtr& maglia, const ProiezioneMagliaPtr& proiezione, QSize pelle,
                   const std::optional<LuceMaglia>& luce);
  void dispose();
  // How many batches were built (the view's tests read it).
  int costruiti() const { return costruiti_; }

 private:
  std::weak_ptr<const MagliaGlb> maglia_;
  std::weak_ptr<const ProiezioneMaglia> proiezione_;
  QSize pelle_;
  std::optional<LuceMaglia> luce_;
  VerticiCorpo batch_;
  bool pieno_ = false;
  int costruiti_ = 0;
};

}  // namespace orv

#pragma once

// The engine's copy of the document: layers bottom first (a new document holds the single
// layer "__base"), the active layer id and the placed images on the layers.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orv_design_core/src/gpu/motore/livello_gpu.h"
#include "orv_design_core/src/gpu/motore/records/gpu_layer_entry.h"

namespace orv {

using LivelloGpuPtr = std::shared_ptr<LivelloGpu>;

class DocumentoGpu {
 public:
  DocumentoGpu();

  std::vector<LivelloGpuPtr> livelli;
  std::string attivo = "__base";

  LivelloGpuPtr livello(const std::string& id) const;
  LivelloGpuPtr risolvi(const std::optional<std::string>& id) const;
  void sync(const std::vector<GpuLayerEntry>& voci, const std::string& attivo);
  bool haFusioni() const;
  // The layer holding an image with the id, and the image's index there.
  std::optional<std::pair<LivelloGpu*, std::size_t>> immagine(const std::string& id) const;
  // Straight RGBA bytes or none; false for a size below 1 or too few bytes.
  bool carica(const std::string& layerId, const std::string& imageId, long long index,
              const std::vector<std::uint8_t>* rgba, long long w, long long h, const GpuAffine& affine,
              double opacita, const std::string& blend);
  bool upsert(const std::string& layerId, const std::string& imageId, long long index, GpuImage pixel,
              const GpuAffine& affine, double opacita, OpGpu fusione);
  bool rimuovi(const std::string& imageId);
  bool trasforma(const std::string& imageId, const GpuAffine& affine, const std::string& blend,
                 double opacita);
};

// "normal" and unknown names are source-over; names match exactly.
OpGpu fusioneDaNome(const std::string& nome);
// A w × h image of straight RGBA bytes; none for a size outside 1..the largest texture or
// too few bytes.
GpuImage caricaRgba(const std::vector<std::uint8_t>& rgba, long long w, long long h);

}  // namespace orv

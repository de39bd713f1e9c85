#pragma once

// Layer snapshots by id: clones of a layer's ink (no pixels copied), put back on demand.
// And the engine's memory report, counting pixels shared by clones once.

#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "orv_design_core/src/gpu/motore/gpu_image.h"
#include "orv_design_core/src/gpu/motore/records/gpu_layer_pixels.h"

namespace orv {

class LivelloGpu;

class IstantaneeGpu {
 public:
  GpuSnapshotResult fotografa(LivelloGpu& livello, const std::string& id);
  bool ripristina(LivelloGpu& livello, const std::string& id, int w, int h);
  void libera(const std::string& id) { perId_.erase(id); }
  void liberaTutte() { perId_.clear(); }
  std::vector<GpuImage> tenute() const;
  bool vuota() const { return perId_.empty(); }

 private:
  // Insertion order is not needed by any reader; none records a layer without ink.
  std::map<std::string, GpuImage> perId_;
};

struct MemoriaDelMotore {
  long long inchiostro = 0;
  long long immagini = 0;
  long long istantanee = 0;
  long long altro = 0;
  long long uniti = 0;
  long long totale() const { return inchiostro + immagini + istantanee + altro + uniti; }
};

std::string toString(const MemoriaDelMotore& memoria);

// One report's counter: an image, or a clone of one already counted, counts once.
class ContoDelleImmagini {
 public:
  long long conta(const std::vector<GpuImage>& immagini);

 private:
  std::unordered_set<const GpuTexture*> contate_;
};

}  // namespace orv

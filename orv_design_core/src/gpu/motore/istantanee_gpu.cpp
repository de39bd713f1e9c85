#include "orv_design_core/src/gpu/motore/istantanee_gpu.h"

#include <cmath>

#include "orv_design_core/src/gpu/motore/livello_gpu.h"

namespace orv {

GpuSnapshotResult IstantaneeGpu::fotografa(LivelloGpu& l, const std::string& id) {
  libera(id);
  const GpuImage ink = l.inchiostro();
  perId_[id] = ink;
  return GpuSnapshotResult{true, ink ? static_cast<long long>(ink->width()) * ink->height() * 4 : 0};
}

bool IstantaneeGpu::ripristina(LivelloGpu& l, const std::string& id, int w, int h) {
  const auto it = perId_.find(id);
  if (it == perId_.end()) return false;
  if (!it->second) {
    l.sostituisciInchiostro(nullptr);
    return true;
  }
  if (it->second->width() != w || it->second->height() != h) return false;
  l.sostituisciInchiostro(it->second);
  return true;
}

std::vector<GpuImage> IstantaneeGpu::tenute() const {
  std::vector<GpuImage> out;
  for (const auto& [id, img] : perId_) out.push_back(img);
  return out;
}

long long ContoDelleImmagini::conta(const std::vector<GpuImage>& immagini) {
  long long bytes = 0;
  for (const GpuImage& i : immagini) {
    if (!i || !contate_.insert(i.get()).second) continue;
    bytes += static_cast<long long>(i->width()) * i->height() * 4;
  }
  return bytes;
}

std::string toString(const MemoriaDelMotore& m) {
  const auto mb = [](long long b) {
    return std::to_string(static_cast<long long>(std::round(double(b) / 1048576)));
  };
  return "inchiostro " + mb(m.inchiostro) + "MB, immagini " + mb(m.immagini) + "MB, istantanee " +
         mb(m.istantanee) + "MB, altro " + mb(m.altro) + "MB, uniti " + mb(m.uniti) + "MB";
}

}  // namespace orv

#include "orv_design_core/src/corpo/posa_maglia.h"

#include <algorithm>

namespace orv {

MagliaGlbPtr posaMaglia(const MagliaGlbPtr& maglia, const PosaCorpo& posa) {
  if (!maglia || posa.identita() || !maglia->haOssa()) return maglia;
  std::vector<const PosaCorpo::Matrice*> matrici;
  matrici.reserve(maglia->ossa->size());
  for (const OssoMaglia& o : *maglia->ossa) matrici.push_back(posa[o.nome]);
  if (std::all_of(matrici.begin(), matrici.end(), [](const auto* m) { return m == nullptr; })) return maglia;
  const std::vector<float>& p = *maglia->positions;
  const std::vector<std::int32_t>& ossi = *maglia->ossaIndici;
  const std::vector<float>& pesi = *maglia->ossaPesi;
  std::vector<float> nuove(p);
  const std::size_t n = maglia->vertexCount();
  for (std::size_t v = 0; v < n; ++v) {
    const double x = p[3 * v], y = p[3 * v + 1], z = p[3 * v + 2];
    double sx = 0, sy = 0, sz = 0, totale = 0;
    for (std::size_t s = 4 * v; s < 4 * v + 4; ++s) {
      const double w = pesi[s];
      if (!(w > 0)) continue;
      const std::int32_t b = ossi[s];
      const PosaCorpo::Matrice* m =
          b >= 0 && static_cast<std::size_t>(b) < matrici.size() ? matrici[std::size_t(b)] : nullptr;
      if (m) {
        const auto& k = *m;
        sx += w * (k[0] * x + k[4] * y + k[8] * z + k[12]);
        sy += w * (k[1] * x + k[5] * y + k[9] * z + k[13]);
        sz += w * (k[2] * x + k[6] * y + k[10] * z + k[14]);
      } else {
        sx += w * x;
        sy += w * y;
        sz += w * z;
      }
      totale += w;
    }
    if (totale > 0) {
      nuove[3 * v] = static_cast<float>(sx / totale);
      nuove[3 * v + 1] = static_cast<float>(sy / totale);
      nuove[3 * v + 2] = static_cast<float>(sz / totale);
    }
  }
  return maglia->conPosizioni(listaMaglia(std::move(nuove)));
}

}  // namespace orv

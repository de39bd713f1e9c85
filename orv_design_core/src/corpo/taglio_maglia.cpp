#include "orv_design_core/src/corpo/taglio_maglia.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv {

MagliaGlbPtr tagliaMagliaAllaParte(const MagliaGlb& maglia, const AsseArto& asse, double h1, double h2) {
  const double lo = std::min(h1, h2) - 1e-9;
  const double hi = std::max(h1, h2) + 1e-9;
  const std::vector<float>& pos = *maglia.positions;
  const std::vector<float>& nor = *maglia.normals;
  const std::vector<float>& uv = *maglia.uvs;
  const std::vector<std::int32_t>& idx = *maglia.indices;
  const std::size_t n = maglia.vertexCount();
  std::vector<char> resta(n);
  for (std::size_t v = 0; v < n; ++v) {
    const double h = asse.altezzaDi(pos[v * 3], pos[v * 3 + 1], pos[v * 3 + 2]);
    resta[v] = lo <= h && h <= hi;
  }
  const bool conUv = uv.size() >= n * 2;
  std::vector<std::int32_t> nuovo(n, -1);
  std::vector<float> p, q, t;
  std::vector<std::int32_t> tri;
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    bool tiene = true;
    for (int k = 0; k < 3 && tiene; ++k) {
      const std::int32_t c = idx[i + k];
      tiene = c >= 0 && std::size_t(c) < n && resta[std::size_t(c)];
    }
    if (!tiene) continue;
    for (int k = 0; k < 3; ++k) {
      const auto c = std::size_t(idx[i + k]);
      if (nuovo[c] < 0) {
        nuovo[c] = std::int32_t(p.size() / 3);
        for (int a = 0; a < 3; ++a) {
          p.push_back(pos[c * 3 + a]);
          q.push_back(c * 3 + a < nor.size() ? nor[c * 3 + a] : 0.0f);
        }
        t.push_back(conUv ? uv[c * 2] : 0.0f);
        t.push_back(conUv ? uv[c * 2 + 1] : 0.0f);
      }
      tri.push_back(nuovo[c]);
    }
  }
  return MagliaGlb::crea(std::move(p), std::move(q), std::move(t), std::move(tri), maglia.textureBytes,
                         maglia.mimeType, maglia.hasUv);
}

std::pair<double, double> estremiDellaMaglia(const MagliaGlb& maglia, const GeometriaMetro& metro) {
  const std::vector<float>& pos = *maglia.positions;
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  for (std::size_t v = 0; v + 2 < pos.size(); v += 3) {
    const double h = metro.asse.altezzaDi(pos[v], pos[v + 1], pos[v + 2]);
    lo = std::min(lo, h);
    hi = std::max(hi, h);
  }
  if (lo > hi) lo = hi = 0;
  const double pad = std::abs(hi - lo) * 1e-4 + 1e-9;
  return {lo - pad, hi + pad};
}

MagliaGlbPtr tagliaAllaZona(const MagliaGlbPtr& maglia, const GeometriaMetro& metro, std::int64_t anelloA,
                            std::int64_t anelloB) {
  const auto r = std::int64_t(metro.sezioni.size());
  if (!maglia || r < 2) return nullptr;
  const std::int64_t a = std::clamp<std::int64_t>(anelloA, 0, r - 1);
  const std::int64_t b = std::clamp<std::int64_t>(anelloB, 0, r - 1);
  if (a == b) return nullptr;
  const std::int64_t lo = std::min(a, b);
  const std::int64_t hi = std::max(a, b);
  if (lo == 0 && hi == r - 1) return maglia;
  const auto [basso, alto] = estremiDellaMaglia(*maglia, metro);
  const double h1 = lo == 0 ? basso : metro.sezioni[std::size_t(lo)].altezza;
  const double h2 = hi == r - 1 ? alto : metro.sezioni[std::size_t(hi)].altezza;
  MagliaGlbPtr taglio = tagliaMagliaAllaParte(*maglia, metro.asse, h1, h2);
  if (taglio->vuota()) return nullptr;
  return taglio;
}

}  // namespace orv

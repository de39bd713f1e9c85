#include "orv_design_core/src/corpo/stencil_mesh_data.h"

namespace orv {

namespace {

template <typename T>
ListaMaglia<T> oListaVuota(ListaMaglia<T> lista) {
  return lista ? std::move(lista) : std::make_shared<const std::vector<T>>();
}

}  // namespace

StencilMeshData magliaComeStencil(const MagliaGlb& maglia, std::int64_t texWidth, std::int64_t texHeight) {
  return {maglia.positions,
          maglia.normals,
          maglia.haTessitura() ? maglia.uvs : std::make_shared<const std::vector<float>>(),
          maglia.indices,
          texWidth,
          texHeight};
}

StencilMeshData magliaCoerente(ListaMaglia<std::int32_t> indices, ListaMaglia<float> normals,
                               ListaMaglia<float> positions, std::int64_t texHeight, std::int64_t texWidth,
                               ListaMaglia<float> uvs) {
  indices = oListaVuota(std::move(indices));
  normals = oListaVuota(std::move(normals));
  positions = oListaVuota(std::move(positions));
  uvs = oListaVuota(std::move(uvs));
  const std::size_t n = positions->size() / 3;
  if (!normals->empty() && normals->size() / 3 != n) normals = std::make_shared<const std::vector<float>>();
  if (!uvs->empty() && uvs->size() / 2 != n) uvs = std::make_shared<const std::vector<float>>();
  const std::vector<std::int32_t>& idx = *indices;
  const std::size_t triangoli = idx.size() / 3;
  const auto buono = [&](std::size_t t) {
    for (std::size_t k = 3 * t; k < 3 * t + 3; ++k) {
      if (idx[k] < 0 || static_cast<std::size_t>(idx[k]) >= n) return false;
    }
    return true;
  };
  std::size_t cattivi = 0;
  for (std::size_t t = 0; t < triangoli; ++t) cattivi += buono(t) ? 0 : 1;
  if (cattivi > 0 && triangoli < 10 * cattivi) {
    indices = std::make_shared<const std::vector<std::int32_t>>();
  } else if (cattivi > 0 || idx.size() % 3 != 0) {
    std::vector<std::int32_t> tenuti;
    tenuti.reserve(3 * (triangoli - cattivi));
    for (std::size_t t = 0; t < triangoli; ++t) {
      if (buono(t))
        tenuti.insert(tenuti.end(), idx.begin() + std::ptrdiff_t(3 * t),
                      idx.begin() + std::ptrdiff_t(3 * t + 3));
    }
    indices = listaMaglia(std::move(tenuti));
  }
  return {std::move(positions), std::move(normals), std::move(uvs), std::move(indices), texWidth, texHeight};
}

}  // namespace orv

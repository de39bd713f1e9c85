#include "orv_design_core/src/corpo/maglia_glb.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>

namespace orv {

namespace {

template <typename T>
ListaMaglia<T> oVuota(ListaMaglia<T> lista) {
  return lista ? std::move(lista) : std::make_shared<const std::vector<T>>();
}

bool vertice3Dentro(std::int32_t k, std::size_t lunghezza) {
  return k >= 0 && 3 * static_cast<std::size_t>(k) + 2 < lunghezza;
}

}  // namespace

ScatolaMaglia ScatolaMaglia::dai(const std::vector<float>& p) {
  if (p.size() < 3) return {};
  double lo[3], hi[3];
  for (int a = 0; a < 3; ++a) {
    lo[a] = std::numeric_limits<double>::infinity();
    hi[a] = -std::numeric_limits<double>::infinity();
  }
  bool nan[3] = {false, false, false};
  for (std::size_t i = 0; i + 2 < p.size(); i += 3) {
    for (int a = 0; a < 3; ++a) {
      const double v = p[i + a];
      if (std::isnan(v)) nan[a] = true;
      lo[a] = std::min(lo[a], v);
      hi[a] = std::max(hi[a], v);
    }
  }
  for (int a = 0; a < 3; ++a) {
    if (nan[a]) lo[a] = hi[a] = std::numeric_limits<double>::quiet_NaN();
  }
  ScatolaMaglia s;
  s.centroX = (lo[0] + hi[0]) / 2;
  s.centroY = (lo[1] + hi[1]) / 2;
  s.centroZ = (lo[2] + hi[2]) / 2;
  s.lato = std::max(hi[0] - lo[0], std::max(hi[1] - lo[1], hi[2] - lo[2]));
  return s;
}

MagliaGlb::MagliaGlb(ListaMaglia<float> positions_, ListaMaglia<float> normals_, ListaMaglia<float> uvs_,
                     ListaMaglia<std::int32_t> indices_, std::optional<QByteArray> textureBytes_,
                     std::optional<QString> mimeType_, bool hasUv_, Extra extra)
    : positions(oVuota(std::move(positions_))),
      normals(oVuota(std::move(normals_))),
      uvs(oVuota(std::move(uvs_))),
      indices(oVuota(std::move(indices_))),
      textureBytes(std::move(textureBytes_)),
      mimeType(std::move(mimeType_)),
      hasUv(hasUv_),
      ossa(oVuota(std::move(extra.ossa.ossa))),
      ossaIndici(oVuota(std::move(extra.ossa.indici))),
      ossaPesi(oVuota(std::move(extra.ossa.pesi))),
      scatola_(extra.scatola),
      gemelli_(std::move(extra.gemelli)) {}

MagliaGlbPtr MagliaGlb::crea(std::vector<float> positions, std::vector<float> normals, std::vector<float> uvs,
                             std::vector<std::int32_t> indices, std::optional<QByteArray> textureBytes,
                             std::optional<QString> mimeType, bool hasUv, Extra extra) {
  return std::make_shared<const MagliaGlb>(
      listaMaglia(std::move(positions)), listaMaglia(std::move(normals)), listaMaglia(std::move(uvs)),
      listaMaglia(std::move(indices)), std::move(textureBytes), std::move(mimeType), hasUv, std::move(extra));
}

bool MagliaGlb::haOssa() const {
  const std::size_t n = vertexCount();
  return !ossa->empty() && ossaIndici->size() == 4 * n && ossaPesi->size() == 4 * n;
}

const ScatolaMaglia& MagliaGlb::scatola() const {
  std::call_once(scatolaFatta_, [this] {
    if (!scatola_) scatola_ = ScatolaMaglia::dai(*positions);
  });
  return *scatola_;
}

const ListaMaglia<std::int32_t>& MagliaGlb::gemelli() const {
  std::call_once(gemelliFatti_, [this] {
    if (!gemelli_) gemelli_ = listaMaglia(gemelliDi(*positions));
  });
  return gemelli_;
}

MagliaGlbPtr MagliaGlb::conPosizioni(ListaMaglia<float> nuove) const {
  nuove = oVuota(std::move(nuove));
  std::vector<float> normali(nuove->size(), 0.0f);
  completaLeNormali(*nuove, normali, *indices);
  Extra extra{{ossa, ossaIndici, ossaPesi}, scatola(), gemelli()};
  return std::make_shared<const MagliaGlb>(std::move(nuove), listaMaglia(std::move(normali)), uvs, indices,
                                           textureBytes, mimeType, hasUv, std::move(extra));
}

std::vector<std::int32_t> gemelliDi(const std::vector<float>& p) {
  const std::size_t n = p.size() / 3;
  std::vector<std::int32_t> ordine(n);
  std::iota(ordine.begin(), ordine.end(), 0);
  const auto bits = [&p](std::int32_t v, int a) {
    return std::bit_cast<std::uint32_t>(p[3 * std::size_t(v) + a]);
  };
  std::sort(ordine.begin(), ordine.end(), [&](std::int32_t x, std::int32_t y) {
    for (int a = 0; a < 3; ++a) {
      const std::uint32_t bx = bits(x, a), by = bits(y, a);
      if (bx != by) return bx < by;
    }
    return x < y;
  });
  std::vector<std::int32_t> gemelli(n);
  std::size_t i = 0;
  while (i < n) {
    const std::int32_t rappresentante = ordine[i];
    std::size_t j = i;
    while (j < n && bits(ordine[j], 0) == bits(rappresentante, 0) &&
           bits(ordine[j], 1) == bits(rappresentante, 1) && bits(ordine[j], 2) == bits(rappresentante, 2)) {
      gemelli[ordine[j]] = rappresentante;
      ++j;
    }
    i = j;
  }
  return gemelli;
}

void completaLeNormali(const std::vector<float>& p, std::vector<float>& normali,
                       const std::vector<std::int32_t>& indici) {
  bool manca = false;
  for (std::size_t i = 0; i + 2 < normali.size() && !manca; i += 3) {
    manca = normali[i] == 0 && normali[i + 1] == 0 && normali[i + 2] == 0;
  }
  if (!manca) return;
  const auto somma = [&](std::int32_t k, double x, double y, double z) {
    const std::size_t o = 3 * static_cast<std::size_t>(k);
    if (o + 2 >= normali.size()) return;
    normali[o] = static_cast<float>(double(normali[o]) + x);
    normali[o + 1] = static_cast<float>(double(normali[o + 1]) + y);
    normali[o + 2] = static_cast<float>(double(normali[o + 2]) + z);
  };
  for (std::size_t t = 0; t + 2 < indici.size(); t += 3) {
    const std::int32_t a = indici[t], b = indici[t + 1], c = indici[t + 2];
    if (!vertice3Dentro(a, p.size()) || !vertice3Dentro(b, p.size()) || !vertice3Dentro(c, p.size()))
      continue;
    const std::size_t ia = 3 * std::size_t(a), ib = 3 * std::size_t(b), ic = 3 * std::size_t(c);
    const double ux = double(p[ib]) - p[ia], uy = double(p[ib + 1]) - p[ia + 1],
                 uz = double(p[ib + 2]) - p[ia + 2];
    const double vx = double(p[ic]) - p[ia], vy = double(p[ic + 1]) - p[ia + 1],
                 vz = double(p[ic + 2]) - p[ia + 2];
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    somma(a, nx, ny, nz);
    somma(b, nx, ny, nz);
    somma(c, nx, ny, nz);
  }
  for (std::size_t i = 0; i + 2 < normali.size(); i += 3) {
    const double x = normali[i], y = normali[i + 1], z = normali[i + 2];
    const double l = std::sqrt(x * x + y * y + z * z);
    if (!(l >= 1e-12)) continue;
    normali[i] = static_cast<float>(x / l);
    normali[i + 1] = static_cast<float>(y / l);
    normali[i + 2] = static_cast<float>(z / l);
  }
}

std::vector<float> diFronteDeiVertici(const MagliaGlb& maglia, const std::vector<float>& vista,
                                      const std::vector<float>& profondita) {
  const std::size_t n = vista.size() / 2;
  std::vector<float> ax(n, 0.0f), ay(n, 0.0f), az(n, 0.0f);
  const std::vector<std::int32_t>& gemelli = *maglia.gemelli();
  const bool conGemelli = gemelli.size() == n;
  const auto rap = [&](std::int32_t i) { return conGemelli ? gemelli[std::size_t(i)] : i; };
  const auto dentro = [n](std::int32_t i) { return i >= 0 && static_cast<std::size_t>(i) < n; };
  const auto z = [&](std::int32_t i) {
    return static_cast<std::size_t>(i) < profondita.size() ? double(profondita[std::size_t(i)]) : 0.0;
  };
  const std::vector<std::int32_t>& idx = *maglia.indices;
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    const std::int32_t a = idx[t], b = idx[t + 1], c = idx[t + 2];
    if (!dentro(a) || !dentro(b) || !dentro(c)) continue;
    const double xa = vista[2 * a], ya = vista[2 * a + 1], za = z(a);
    const double xb = vista[2 * b], yb = vista[2 * b + 1], zb = z(b);
    const double xc = vista[2 * c], yc = vista[2 * c + 1], zc = z(c);
    const double nx = (ya - yb) * (zc - za) - (zb - za) * (ya - yc);
    const double ny = (zb - za) * (xc - xa) - (zc - za) * (xb - xa);
    const double nz = (xb - xa) * (ya - yc) - (ya - yb) * (xc - xa);
    for (const std::int32_t k : {a, b, c}) {
      const std::size_t r = static_cast<std::size_t>(rap(k));
      ax[r] = static_cast<float>(ax[r] + nx);
      ay[r] = static_cast<float>(ay[r] + ny);
      az[r] = static_cast<float>(az[r] + nz);
    }
  }
  std::vector<float> fronte(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t r = static_cast<std::size_t>(rap(static_cast<std::int32_t>(i)));
    const double x = ax[r], y = ay[r], w = az[r];
    const double l = std::sqrt(x * x + y * y + w * w);
    fronte[i] = l >= 1e-12 ? static_cast<float>(w / l) : 1.0f;
  }
  return fronte;
}

}  // namespace orv

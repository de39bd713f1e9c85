#include "orv_design_core/src/corpo/luce_maglia.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "orv_design_core/src/surface/lavoro_a_pezzi.h"

namespace orv {

namespace {

constexpr double kAmbiente = 0.42;
constexpr double kChiave = 1 - kAmbiente;
// Triangles, vertices or corners per piece when a pass is shared among workers.
constexpr std::size_t kPezzo = 16384;
// Ranges of twins whose normals are summed apart.
constexpr std::size_t kParti = 8;

// A triangle's normal added to one of its corners' twin.
struct Apporto {
  std::int32_t vertice;
  std::uint32_t faccia;
};

LuceMaglia::Termine inVista(double x, double y, double z, const CameraMaglia& c, double peso) {
  const double cy = std::cos(c.yaw), sy = std::sin(c.yaw), cp = std::cos(c.pitch), sp = std::sin(c.pitch);
  const double xr = x * cy + z * sy;
  const double zr = -x * sy + z * cy;
  return {xr, y * cp - zr * sp, y * sp + zr * cp, peso};
}

}  // namespace

std::array<LuceMaglia::Termine, 2> LuceMaglia::_inVista(const CameraMaglia& camera) const {
  const double ce = std::cos(elevazione);
  return {inVista(std::sin(azimut) * ce, std::sin(elevazione), std::cos(azimut) * ce, camera, kChiave),
          inVista(-0.783, 0.213, 0.584, camera, kChiave * 0.3)};
}

std::uint32_t grigioDellaLuce(double valore) {
  const double v = std::isfinite(valore) ? std::clamp(valore, 0.0, 1.0) : 0.0;
  const auto g = std::uint32_t(std::round(v * 255));
  return 0xFF000000u + g * 0x10000u + g * 0x100u + g;
}

std::vector<float> luceDeiVertici(const ProiezioneMaglia& proiezione,
                                  const std::vector<std::int32_t>& gemelli,
                                  const std::optional<LuceMaglia>& luce) {
  const std::size_t n = proiezione.punti.size() / 2;
  const bool conGemelli = gemelli.size() == n;
  const auto gemello = [&](std::int32_t v) { return conGemelli ? gemelli[std::size_t(v)] : v; };
  const std::vector<float>& pt = proiezione.punti;
  const std::vector<float>& dp = proiezione.profondita;
  const std::vector<std::int32_t>& tri = proiezione.triangoli;
  const std::size_t facce = tri.size() / 3;
  // Each triangle's normal (unnormalised, turned to the viewer), and by range of twins the
  // corners of each piece of triangles that add to a twin of that range, in drawing order.
  std::vector<std::array<double, 3>> normale(facce);
  const std::size_t perParte = std::max<std::size_t>(4096, pezziDi(n, kParti));
  const std::size_t parti = pezziDi(n, perParte);
  std::vector<std::vector<std::vector<Apporto>>> apporti(pezziDi(facce, kPezzo));
  aPezzi(facce, kPezzo, [&](std::size_t k, std::size_t inizio, std::size_t fine) {
    std::vector<std::vector<Apporto>>& perParti = apporti[k];
    perParti.resize(parti);
    for (std::size_t f = inizio; f < fine; ++f) {
      const std::size_t t = f * 3;
      const std::int32_t a = gemello(tri[t]), b = gemello(tri[t + 1]), c = gemello(tri[t + 2]);
      const double ax = pt[a * 2], ay = -pt[a * 2 + 1], az = dp[a];
      const double ux = pt[b * 2] - ax, uy = -pt[b * 2 + 1] - ay, uz = dp[b] - az;
      const double vx = pt[c * 2] - ax, vy = -pt[c * 2 + 1] - ay, vz = dp[c] - az;
      double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
      if (cz < 0) {
        cx = -cx;
        cy = -cy;
        cz = -cz;
      }
      normale[f] = {cx, cy, cz};
      for (const std::int32_t v : {a, b, c})
        perParti[std::size_t(v) / perParte].push_back({v, std::uint32_t(f)});
    }
  });
  // Each range of twins sums its own normals, the pieces in order: every sum takes the steps
  // of one walk over the triangles in drawing order.
  std::vector<double> nx(n, 0), ny(n, 0), nz(n, 0);
  aPezzi(n, perParte, [&](std::size_t parte, std::size_t, std::size_t) {
    for (const auto& perParti : apporti)
      for (const Apporto& ap : perParti[parte]) {
        const std::array<double, 3>& d = normale[ap.faccia];
        nx[std::size_t(ap.vertice)] += d[0];
        ny[std::size_t(ap.vertice)] += d[1];
        nz[std::size_t(ap.vertice)] += d[2];
      }
  });
  std::vector<LuceMaglia::Termine> termini;
  if (luce) {
    const auto due = luce->_inVista(proiezione.camera);
    termini.assign(due.begin(), due.end());
  } else {
    termini.push_back({-0.26, 0.35, 0.9, kChiave});
  }
  std::vector<float> valori(n, 1.0f);
  aPezzi(n, kPezzo, [&](std::size_t, std::size_t inizio, std::size_t fine) {
    for (std::size_t i = inizio; i < fine; ++i) {
      const std::size_t g = std::size_t(gemello(std::int32_t(i)));
      const double l = std::sqrt(nx[g] * nx[g] + ny[g] * ny[g] + nz[g] * nz[g]);
      if (!(l >= 1e-12)) continue;
      double v = kAmbiente;
      for (const auto& d : termini)
        v += d[3] * std::max(0.0, (nx[g] * d[0] + ny[g] * d[1] + nz[g] * d[2]) / l);
      valori[i] = float(std::min(1.0, v));
    }
  });
  return valori;
}

VerticiCorpo verticiDelCorpo(const std::optional<LuceMaglia>& luce, const MagliaGlb& maglia, QSize pelle,
                             const ProiezioneMaglia& proiezione, std::shared_ptr<CanvasVertices> riuso) {
  if (proiezione.triangoli.size() < 3 || !maglia.haTessitura()) return nullptr;
  if (proiezione.punti.size() / 2 != maglia.vertexCount()) return nullptr;
  const std::vector<float> valori = luceDeiVertici(proiezione, *maglia.gemelli(), luce);
  const std::vector<float>& uv = *maglia.uvs;
  std::vector<std::uint32_t> grigi(valori.size());
  aPezzi(valori.size(), kPezzo, [&](std::size_t, std::size_t inizio, std::size_t fine) {
    for (std::size_t i = inizio; i < fine; ++i) grigi[i] = grigioDellaLuce(valori[i]);
  });
  auto batch = std::make_shared<CanvasVertices>();
  // Storage already in use: resizing to the same length touches no memory.
  if (riuso) {
    batch->positions = std::move(riuso->positions);
    batch->texCoords = std::move(riuso->texCoords);
    batch->colors = std::move(riuso->colors);
  }
  const std::size_t m = proiezione.triangoli.size() / 3 * 3;
  batch->positions.resize(m);
  batch->texCoords.resize(m);
  batch->colors.resize(m);
  const double w = pelle.width(), h = pelle.height();
  aPezzi(m, kPezzo, [&](std::size_t, std::size_t inizio, std::size_t fine) {
    for (std::size_t i = inizio; i < fine; ++i) {
      const std::size_t k = std::size_t(proiezione.triangoli[i]);
      batch->positions[i] = QPointF(proiezione.punti[k * 2], proiezione.punti[k * 2 + 1]);
      batch->texCoords[i] = QPointF(double(uv[k * 2]) * w, double(uv[k * 2 + 1]) * h);
      batch->colors[i] = grigi[k];
    }
  });
  return batch;
}

VerticiCorpo VerticiInCache::per(const MagliaGlbPtr& maglia, const ProiezioneMagliaPtr& proiezione,
                                 QSize pelle, const std::optional<LuceMaglia>& luce) {
  if (pieno_ && maglia && proiezione && maglia_.lock() == maglia && proiezione_.lock() == proiezione &&
      pelle_ == pelle && luce_ == luce)
    return batch_;
  // An old batch only this cache holds (made changeable, handed out as const) lends its lists.
  std::shared_ptr<CanvasVertices> riuso;
  if (batch_.use_count() == 1) riuso = std::const_pointer_cast<CanvasVertices>(std::move(batch_));
  batch_.reset();
  maglia_ = maglia;
  proiezione_ = proiezione;
  pelle_ = pelle;
  luce_ = luce;
  pieno_ = true;
  if (maglia && proiezione) {
    batch_ = verticiDelCorpo(luce, *maglia, pelle, *proiezione, std::move(riuso));
    ++costruiti_;
  }
  return batch_;
}

void VerticiInCache::dispose() {
  batch_.reset();
  maglia_.reset();
  proiezione_.reset();
  pieno_ = false;
}

}  // namespace orv

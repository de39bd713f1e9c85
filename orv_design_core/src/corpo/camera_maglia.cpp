#include "orv_design_core/src/corpo/camera_maglia.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "orv_design_core/src/corpo/registro_profondita.h"
#include "orv_design_core/src/model/corpo3d.h"
#include "orv_design_core/src/surface/lavoro_a_pezzi.h"

namespace orv {

CameraMaglia CameraMaglia::conZoom(double nuovo) const {
  CameraMaglia c = *this;
  if (std::isfinite(nuovo)) c.zoom = std::clamp(nuovo, 0.4, 4.0);
  return c;
}

CameraMaglia CameraMaglia::gira(double dYaw, double dPitch) const {
  CameraMaglia c = *this;
  if (std::isfinite(dYaw)) c.yaw = yaw + dYaw;
  if (std::isfinite(dPitch)) c.pitch = std::clamp(pitch + dPitch, -1.4, 1.4);
  return c;
}

CameraMaglia cameraDi(const Corpo3d& corpo) {
  return {corpo.imbardata, corpo.inclinazione, corpo.zoom};
}

Corpo3d conCamera(const Corpo3d& corpo, const CameraMaglia& camera) {
  Corpo3d copia = corpo;
  copia.imbardata = camera.yaw;
  copia.inclinazione = camera.pitch;
  copia.zoom = camera.zoom;
  return copia;
}

namespace {

struct Inquadratura {
  double cx, cy, cz, lato, scala, cosYaw, sinYaw, cosPitch, sinPitch, ox, oy;

  // View x, y and depth of a mesh point.
  void proietta(double x, double y, double z, double& vx, double& vy, double& d) const {
    const double dx = (x - cx) * scala;
    const double dy = (y - cy) * scala;
    const double dz = (z - cz) * scala;
    const double xr = dx * cosYaw + dz * sinYaw;
    const double zr = -dx * sinYaw + dz * cosYaw;
    const double yr = dy * cosPitch - zr * sinPitch;
    d = dy * sinPitch + zr * cosPitch;
    vx = ox + xr;
    vy = oy - yr;
  }
};

std::optional<Inquadratura> inquadra(const MagliaGlb& maglia, QSizeF vista, const CameraMaglia& camera) {
  const double corto = std::min(vista.width(), vista.height());
  if (!(corto > 0)) return std::nullopt;
  const ScatolaMaglia& box = maglia.scatola();
  if (!std::isfinite(box.lato) || box.lato < 1e-9) return std::nullopt;
  return Inquadratura{box.centroX,
                      box.centroY,
                      box.centroZ,
                      box.lato,
                      corto * 0.9 * camera.zoom / box.lato,
                      std::cos(camera.yaw),
                      std::sin(camera.yaw),
                      std::cos(camera.pitch),
                      std::sin(camera.pitch),
                      vista.width() / 2,
                      vista.height() / 2};
}

// Vertices and triangles per piece when a projection is shared among workers.
constexpr std::size_t kPezzoVertici = 16384;
constexpr std::size_t kPezzoTriangoli = 16384;

// A front-facing triangle: its mean depth and its corners.
struct Tenuto {
  double media;
  std::int32_t v[3];
};

// A float's bits as an unsigned number in the float's own order (not a number excluded).
std::uint32_t chiaveDi(float f) {
  // +0 for −0, which `<` holds equal to it.
  f += 0.0f;
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return (b & 0x80000000u) ? ~b : (b | 0x80000000u);
}

// Positions into tenuti ordered by mean depth, equal depths in list order: what a stable sort
// by `<` gives. Rounding to float never reverses two depths, so the float keys are sorted by
// a stable radix sort and only the runs of equal keys are then ordered by the depths themselves.
std::vector<std::uint32_t> ordineDaLontano(const std::vector<Tenuto>& tenuti) {
  const std::size_t n = tenuti.size();
  std::vector<std::uint32_t> ordine(n);
  std::iota(ordine.begin(), ordine.end(), 0u);
  const auto piuLontano = [&](std::uint32_t a, std::uint32_t b) { return tenuti[a].media < tenuti[b].media; };
  // Not a number is ordered by no key: such a list keeps the plain stable sort.
  if (std::any_of(tenuti.begin(), tenuti.end(), [](const Tenuto& t) { return std::isnan(t.media); })) {
    std::stable_sort(ordine.begin(), ordine.end(), piuLontano);
    return ordine;
  }
  std::vector<std::uint32_t> chiavi(n), altre(n), altroOrdine(n);
  for (std::size_t i = 0; i < n; ++i) chiavi[i] = chiaveDi(float(tenuti[i].media));
  constexpr int kBit = 11;
  constexpr std::uint32_t kSecchi = 1u << kBit;
  for (int shift = 0; shift < 32; shift += kBit) {
    std::vector<std::uint32_t> conta(kSecchi + 1, 0);
    for (const std::uint32_t k : chiavi) ++conta[((k >> shift) & (kSecchi - 1)) + 1];
    // A pass whose digit is the same for every key moves nothing.
    if (std::any_of(conta.begin(), conta.end(), [n](std::uint32_t c) { return c == n; })) continue;
    std::partial_sum(conta.begin(), conta.end(), conta.begin());
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t dove = conta[(chiavi[i] >> shift) & (kSecchi - 1)]++;
      altre[dove] = chiavi[i];
      altroOrdine[dove] = ordine[i];
    }
    chiavi.swap(altre);
    ordine.swap(altroOrdine);
  }
  for (std::size_t inizio = 0; inizio < n;) {
    std::size_t fine = inizio + 1;
    while (fine < n && chiavi[fine] == chiavi[inizio]) ++fine;
    if (fine - inizio > 1) std::stable_sort(ordine.begin() + inizio, ordine.begin() + fine, piuLontano);
    inizio = fine;
  }
  return ordine;
}

}  // namespace

ProiezioneMaglia proiettaMaglia(const CameraMaglia& camera, QSizeF vista, const MagliaGlb& maglia) {
  const std::vector<float>& pos = *maglia.positions;
  const std::size_t n = pos.size() / 3;
  if (n < 3) return {};
  const auto inq = inquadra(maglia, vista, camera);
  if (!inq) return {};
  ProiezioneMaglia p;
  p.punti.resize(n * 2);
  p.profondita.resize(n);
  aPezzi(n, kPezzoVertici, [&](std::size_t, std::size_t inizio, std::size_t fine) {
    for (std::size_t i = inizio; i < fine; ++i) {
      double x, y, d;
      inq->proietta(pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2], x, y, d);
      p.punti[i * 2] = float(x);
      p.punti[i * 2 + 1] = float(y);
      p.profondita[i] = float(d);
    }
  });
  const std::vector<std::int32_t>& idx = *maglia.indices;
  const auto dentro = [n](std::int32_t v) { return v >= 0 && std::size_t(v) < n; };
  // Each piece keeps its front-facing triangles in list order; the pieces join in order.
  std::vector<std::vector<Tenuto>> pezzi(pezziDi(idx.size() / 3, kPezzoTriangoli));
  aPezzi(idx.size() / 3, kPezzoTriangoli, [&](std::size_t k, std::size_t inizio, std::size_t fine) {
    std::vector<Tenuto>& tenuti = pezzi[k];
    for (std::size_t t = inizio * 3; t < fine * 3; t += 3) {
      const std::int32_t a = idx[t], b = idx[t + 1], c = idx[t + 2];
      if (!dentro(a) || !dentro(b) || !dentro(c)) continue;
      const double x0 = p.punti[a * 2], y0 = p.punti[a * 2 + 1];
      const double x1 = p.punti[b * 2], y1 = p.punti[b * 2 + 1];
      const double x2 = p.punti[c * 2], y2 = p.punti[c * 2 + 1];
      const double area = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
      if (!(area < 0)) continue;
      const double media = (double(p.profondita[a]) + double(p.profondita[b]) + double(p.profondita[c])) / 3;
      tenuti.push_back({media, {a, b, c}});
    }
  });
  std::vector<Tenuto> tenuti;
  for (auto& pezzo : pezzi) tenuti.insert(tenuti.end(), pezzo.begin(), pezzo.end());
  const std::vector<std::uint32_t> ordine = ordineDaLontano(tenuti);
  p.triangoli.resize(ordine.size() * 3);
  aPezzi(ordine.size(), kPezzoTriangoli, [&](std::size_t, std::size_t inizio, std::size_t fine) {
    for (std::size_t i = inizio; i < fine; ++i)
      for (std::size_t k = 0; k < 3; ++k) p.triangoli[i * 3 + k] = tenuti[ordine[i]].v[k];
  });
  p.scala = inq->scala;
  p.lato = inq->lato;
  p.camera = camera;
  return p;
}

std::optional<QPointF> proiettaPunto(const CameraMaglia& camera, QSizeF vista, const MagliaGlb& maglia,
                                     double x, double y, double z) {
  const auto inq = inquadra(maglia, vista, camera);
  if (!inq) return std::nullopt;
  double vx, vy, d;
  inq->proietta(x, y, z, vx, vy, d);
  return QPointF(vx, vy);
}

PianoAvvolgimento::PianoAvvolgimento(MagliaGlbPtr maglia, QSizeF riquadro, CameraMaglia camera)
    : maglia_(std::move(maglia)), riquadro_(riquadro), camera_(camera) {}

PianoAvvolgimento::~PianoAvvolgimento() = default;

const ProiezioneMagliaPtr& PianoAvvolgimento::proiezione() const {
  std::call_once(proiezioneFatta_, [this] {
    proiezione_ = std::make_shared<const ProiezioneMaglia>(proiettaMaglia(camera_, riquadro_, *maglia_));
  });
  return proiezione_;
}

const RegistroProfondita& PianoAvvolgimento::registro() const {
  std::call_once(registroFatto_, [this] {
    registro_ = std::make_unique<RegistroProfondita>(RegistroProfondita::da(*proiezione(), riquadro_));
  });
  return *registro_;
}

const std::vector<float>& PianoAvvolgimento::diFronte() const {
  std::call_once(diFronteFatto_, [this] {
    const ProiezioneMaglia& p = *proiezione();
    diFronte_ = diFronteDeiVertici(*maglia_, p.punti, p.profondita);
  });
  return diFronte_;
}

bool PianoAvvolgimento::vale(QSizeF riquadro, const CameraMaglia& camera) const {
  return riquadro.width() == riquadro_.width() && riquadro.height() == riquadro_.height() &&
         camera.yaw == camera_.yaw && camera.pitch == camera_.pitch && camera.zoom == camera_.zoom;
}

namespace {

// The cells of the grid of cell side `lato` a triangle's window spans; none past the grid.
struct FinestraDelTriangolo {
  int c0, c1, r0, r1;
  std::int64_t celle() const { return std::int64_t(c1 - c0 + 1) * std::int64_t(r1 - r0 + 1); }
};

std::optional<FinestraDelTriangolo> finestraDi(const double x[3], const double y[3], int colonne, int righe) {
  for (int k = 0; k < 3; ++k) {
    if (!std::isfinite(x[k]) || !std::isfinite(y[k])) return std::nullopt;
  }
  const auto entro = [](double v, int hi) { return int(std::clamp(v, -1.0, double(hi) + 1)); };
  const FinestraDelTriangolo f{std::max(0, entro(std::floor(std::min({x[0], x[1], x[2]})), colonne)),
                               std::min(colonne - 1, entro(std::ceil(std::max({x[0], x[1], x[2]})), colonne)),
                               std::max(0, entro(std::floor(std::min({y[0], y[1], y[2]})), righe)),
                               std::min(righe - 1, entro(std::ceil(std::max({y[0], y[1], y[2]})), righe))};
  if (f.c0 > f.c1 || f.r0 > f.r1) return std::nullopt;
  return f;
}

void angoliDi(const ProiezioneMaglia& proiezione, std::size_t t, double lato, double x[3], double y[3]) {
  for (int k = 0; k < 3; ++k) {
    const std::size_t v = std::size_t(proiezione.triangoli[t + std::size_t(k)]);
    x[k] = proiezione.punti[v * 2] / lato;
    y[k] = proiezione.punti[v * 2 + 1] / lato;
  }
}

}  // namespace

RegistroProfondita RegistroProfondita::da(const ProiezioneMaglia& proiezione, QSizeF vista) {
  RegistroProfondita r;
  const double grande = std::max(vista.width(), vista.height());
  const std::vector<float>& dp = proiezione.profondita;
  const std::vector<std::int32_t>& tri = proiezione.triangoli;
  const std::int64_t triangoli = std::int64_t(tri.size() / 3);
  const auto griglia = [&](double lato) {
    r.lato = lato;
    r.colonne = std::max(1, int(std::ceil(std::max(0.0, vista.width()) / r.lato)));
    r.righe = std::max(1, int(std::ceil(std::max(0.0, vista.height()) / r.lato)));
  };
  // Stacked triangles that each fill the view would visit every cell once each: past the
  // budget the cells grow until the whole mesh fits it, so the depth is coarser, never late.
  const auto lavoroDi = [&] {
    std::int64_t somma = 0;
    double x[3], y[3];
    for (std::size_t t = 0; t + 2 < tri.size(); t += 3) {
      angoliDi(proiezione, t, r.lato, x, y);
      if (const auto f = finestraDi(x, y, r.colonne, r.righe)) somma += f->celle();
    }
    return somma;
  };
  griglia(grande > 0 ? std::max(1.0, grande / 320) : 1.0);
  while (lavoroDi() > kLavoroPerCella * std::int64_t(r.colonne) * r.righe + kLavoroPerTriangolo * triangoli &&
         (r.colonne > 1 || r.righe > 1)) {
    griglia(r.lato * 2);
  }
  r.celle.assign(std::size_t(r.colonne) * std::size_t(r.righe), -std::numeric_limits<float>::infinity());
  for (std::size_t t = 0; t + 2 < tri.size(); t += 3) {
    const std::int32_t v[3] = {tri[t], tri[t + 1], tri[t + 2]};
    double x[3], y[3];
    angoliDi(proiezione, t, r.lato, x, y);
    const std::optional<FinestraDelTriangolo> f = finestraDi(x, y, r.colonne, r.righe);
    if (!f) continue;
    const double area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    if (std::abs(area) < 1e-12) continue;
    r.lavoro += f->celle();
    for (int row = f->r0; row <= f->r1; ++row) {
      for (int col = f->c0; col <= f->c1; ++col) {
        const double px = col + 0.5, py = row + 0.5;
        const double b1 = ((y[2] - y[0]) * (px - x[0]) - (x[2] - x[0]) * (py - y[0])) / area;
        const double b2 = ((x[1] - x[0]) * (py - y[0]) - (y[1] - y[0]) * (px - x[0])) / area;
        const double b0 = 1 - b1 - b2;
        if (b0 < -0.001 || b1 < -0.001 || b2 < -0.001) continue;
        const float d = float(b0 * dp[v[0]] + b1 * dp[v[1]] + b2 * dp[v[2]]);
        float& cella = r.celle[std::size_t(row) * std::size_t(r.colonne) + std::size_t(col)];
        cella = std::max(cella, d);
      }
    }
  }
  return r;
}

std::optional<double> RegistroProfondita::profonditaIn(QPointF punto) const {
  const double fx = std::floor(punto.x() / lato), fy = std::floor(punto.y() / lato);
  if (!(fx >= 0 && fy >= 0 && fx < colonne && fy < righe)) return std::nullopt;
  const float v = celle[std::size_t(fy) * std::size_t(colonne) + std::size_t(fx)];
  if (!std::isfinite(v)) return std::nullopt;
  return double(v);
}

}  // namespace orv

#include "orv_design_core/src/corpo/analisi_arto.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "orv_design_core/src/surface/calcola_fuori_dal_filo.h"

namespace orv {

using namespace arto;

namespace {

constexpr int kAnelli = 24;
constexpr int kPassiPotenza = 128;

// The six upper entries (xx, xy, xz, yy, yz, zz) of a symmetric 3 x 3 matrix.
using Simmetrica = std::array<double, 6>;

std::int64_t contaVertici(const std::vector<float>& positions) {
  return static_cast<std::int64_t>(positions.size() / 3);
}

bool dentro(std::int32_t i, std::int64_t n) {
  return i >= 0 && i < n;
}

std::optional<Vettore3> potenzaIterata(const Simmetrica& m) {
  Vettore3 v{0.577, 0.575, 0.58};
  for (int k = 0; k < kPassiPotenza; ++k) {
    const Vettore3 w{m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[1] * v[0] + m[3] * v[1] + m[4] * v[2],
                     m[2] * v[0] + m[4] * v[1] + m[5] * v[2]};
    const double l = std::sqrt(scalare(w, w));
    if (!(l > 1e-12)) return std::nullopt;
    v = {w[0] / l, w[1] / l, w[2] / l};
  }
  return v;
}

Vettore3 orienta(const Vettore3& v) {
  int k = 0;
  for (int i = 1; i < 3; ++i)
    if (std::abs(v[i]) > std::abs(v[k])) k = i;
  return v[k] < 0 ? Vettore3{-v[0], -v[1], -v[2]} : v;
}

std::optional<Simmetrica> dispersioneDelleNormali(const std::vector<float>& positions,
                                                  const std::vector<std::int32_t>& indices) {
  const std::int64_t n = contaVertici(positions);
  Simmetrica s{};
  int contati = 0;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const std::int32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (!dentro(a, n) || !dentro(b, n) || !dentro(c, n)) continue;
    const Vettore3 p0 = vertice(positions, a);
    const Vettore3 x = vettoriale(meno(vertice(positions, b), p0), meno(vertice(positions, c), p0));
    const double h = std::sqrt(scalare(x, x));
    if (!(h > 1e-12)) continue;
    const Vettore3 u{x[0] / h, x[1] / h, x[2] / h};
    const double w = h / 2;
    s[0] += w * u[0] * u[0];
    s[1] += w * u[0] * u[1];
    s[2] += w * u[0] * u[2];
    s[3] += w * u[1] * u[1];
    s[4] += w * u[1] * u[2];
    s[5] += w * u[2] * u[2];
    ++contati;
  }
  if (contati < 3) return std::nullopt;
  return s;
}

Simmetrica covarianza(const std::vector<float>& positions, const Vettore3& centro) {
  Simmetrica s{};
  for (std::int64_t i = 0; i < contaVertici(positions); ++i) {
    const Vettore3 d = meno(vertice(positions, i), centro);
    s[0] += d[0] * d[0];
    s[1] += d[0] * d[1];
    s[2] += d[0] * d[2];
    s[3] += d[1] * d[1];
    s[4] += d[1] * d[2];
    s[5] += d[2] * d[2];
  }
  return s;
}

}  // namespace

namespace arto {

Vettore3 vettoriale(const Vettore3& a, const Vettore3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vettore3 normalizzato(const Vettore3& v) {
  const double l = std::sqrt(scalare(v, v));
  if (!(l > 1e-12)) return {1, 0, 0};
  return {v[0] / l, v[1] / l, v[2] / l};
}

std::pair<Vettore3, Vettore3> cornice(const Vettore3& d) {
  const Vettore3 g = std::abs(d[0]) >= 0.9 ? Vettore3{0, 1, 0} : Vettore3{1, 0, 0};
  const Vettore3 e1 = normalizzato(vettoriale(d, g));
  return {e1, normalizzato(vettoriale(d, e1))};
}

std::vector<double> altezzeConMargine(double lo, double hi, int n) {
  const double m = (hi - lo) * 0.02;
  const double da = lo + m;
  const double a = hi - m;
  std::vector<double> out;
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back(da + i * (a - da) / (n - 1));
  return out;
}

TagliDellArto::TagliDellArto(const std::vector<float>& positions, const std::vector<std::int32_t>& indices,
                             const AsseArto& asse)
    : positions_(positions), indices_(indices) {
  const std::int64_t n = contaVertici(positions);
  altezze_.resize(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i)
    altezze_[static_cast<std::size_t>(i)] =
        asse.altezzaDi(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]);
}

int TagliDellArto::incroci(std::size_t i, double h, std::array<Vettore3, 3>& punti) const {
  const auto n = static_cast<std::int64_t>(altezze_.size());
  const std::array<std::int32_t, 3> v{indices_[i], indices_[i + 1], indices_[i + 2]};
  if (!dentro(v[0], n) || !dentro(v[1], n) || !dentro(v[2], n)) return 0;
  const std::array<double, 3> s{altezze_[static_cast<std::size_t>(v[0])] - h,
                                altezze_[static_cast<std::size_t>(v[1])] - h,
                                altezze_[static_cast<std::size_t>(v[2])] - h};
  // Wholly on one side: no edge crosses.
  if ((s[0] < 0 && s[1] < 0 && s[2] < 0) || (s[0] > 0 && s[1] > 0 && s[2] > 0)) return 0;
  int trovati = 0;
  for (int e = 0; e < 3; ++e) {
    const int a = e;
    const int b = (e + 1) % 3;
    const double sa = s[a];
    const double sb = s[b];
    if ((sa < 0 && sb < 0) || (sa > 0 && sb > 0) || sa == sb) continue;
    const double t = sa / (sa - sb);
    const Vettore3 pa = vertice(positions_, v[a]);
    const Vettore3 pb = vertice(positions_, v[b]);
    punti[trovati++] = {pa[0] + (pb[0] - pa[0]) * t, pa[1] + (pb[1] - pa[1]) * t,
                        pa[2] + (pb[2] - pa[2]) * t};
  }
  return trovati;
}

}  // namespace arto

double AsseArto::altezzaDi(double x, double y, double z) const {
  return (x - origine[0]) * direzione[0] + (y - origine[1]) * direzione[1] + (z - origine[2]) * direzione[2];
}

double AnelloArto::raggio() const {
  return giro / (2 * std::numbers::pi);
}

AsseArto stimaAsseArto(const std::vector<float>& positions, const std::vector<std::int32_t>& indices) {
  const std::int64_t n = contaVertici(positions);
  if (n < 3) return AsseArto{};
  Vettore3 centro{0, 0, 0};
  for (std::int64_t i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) centro[k] += positions[3 * i + k];
  for (double& c : centro) c /= static_cast<double>(n);
  if (indices.size() >= 3) {
    if (const auto s = dispersioneDelleNormali(positions, indices)) {
      const double t = (*s)[0] + (*s)[3] + (*s)[5];
      const Simmetrica m{t - (*s)[0], -(*s)[1], -(*s)[2], t - (*s)[3], -(*s)[4], t - (*s)[5]};
      if (const auto v = potenzaIterata(m)) return AsseArto{centro, orienta(*v)};
    }
  }
  const auto v = potenzaIterata(covarianza(positions, centro));
  return AsseArto{centro, orienta(v.value_or(Vettore3{0, 1, 0}))};
}

std::pair<double, double> estremiLungoAsse(const std::vector<float>& positions, const AsseArto& asse) {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  for (std::int64_t i = 0; i < contaVertici(positions); ++i) {
    const double h = asse.altezzaDi(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]);
    lo = std::min(lo, h);
    hi = std::max(hi, h);
  }
  if (!std::isfinite(lo) || !std::isfinite(hi)) return {0, 0};
  return {lo, hi};
}

namespace {

double lunghezzaDelTaglio(const TagliDellArto& tagli, double altezza) {
  double totale = 0;
  std::array<Vettore3, 3> punti{};
  for (std::size_t i = 0; i + 2 < tagli.voci(); i += 3) {
    if (tagli.incroci(i, altezza, punti) < 2) continue;
    const Vettore3 d = meno(punti[1], punti[0]);
    totale += std::sqrt(scalare(d, d));
  }
  return totale;
}

}  // namespace

double perimetroAllAltezza(const std::vector<float>& positions, const std::vector<std::int32_t>& indices,
                           const AsseArto& asse, double altezza) {
  return lunghezzaDelTaglio(TagliDellArto(positions, indices, asse), altezza);
}

std::vector<AnelloArto> anelliDellArto(const std::vector<float>& positions,
                                       const std::vector<std::int32_t>& indices, const AsseArto& asse) {
  const auto [lo, hi] = estremiLungoAsse(positions, asse);
  if (!(lo < hi)) return {};
  const TagliDellArto tagli(positions, indices, asse);
  std::vector<AnelloArto> anelli;
  for (const double h : altezzeConMargine(lo, hi, kAnelli)) {
    const double g = lunghezzaDelTaglio(tagli, h);
    if (g > 0) anelli.push_back(AnelloArto{h, g});
  }
  return anelli;
}

ProfiloArto profiloArto(const std::vector<AnelloArto>& anelli) {
  if (anelli.size() < 2) return {};
  double r = 0;
  for (const AnelloArto& a : anelli) r = std::max(r, a.raggio());
  if (!(r > 0)) return {};
  std::vector<AnelloArto> ordinati = anelli;
  std::stable_sort(ordinati.begin(), ordinati.end(),
                   [](const AnelloArto& a, const AnelloArto& b) { return a.altezza > b.altezza; });
  ProfiloArto out;
  const double ultimo = static_cast<double>(ordinati.size() - 1);
  for (std::size_t i = 0; i < ordinati.size(); ++i)
    out.punti.emplace_back(0.5 - ordinati[i].raggio() / (2 * r), static_cast<double>(i) / ultimo);
  return out;
}

AnalisiArto analizzaArto(const StencilMeshData& maglia) {
  static const std::vector<float> kNessunVertice;
  static const std::vector<std::int32_t> kNessunIndice;
  const std::vector<float>& positions = maglia.positions ? *maglia.positions : kNessunVertice;
  const std::vector<std::int32_t>& indices = maglia.indices ? *maglia.indices : kNessunIndice;
  AnalisiArto out;
  out.asse = stimaAsseArto(positions, indices);
  out.anelli = anelliDellArto(positions, indices, out.asse);
  out.profilo = profiloArto(out.anelli);
  return out;
}

QCoro::Task<AnalisiArto> analizzaArtoFuoriDalFilo(StencilMeshData maglia) {
  co_return co_await calcolaFuoriDalFilo(std::move(maglia),
                                         [](StencilMeshData m) { return analizzaArto(m); });
}

}  // namespace orv

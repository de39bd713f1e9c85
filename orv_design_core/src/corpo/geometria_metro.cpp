#include "orv_design_core/src/corpo/geometria_metro.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "orv_design_core/src/surface/calcola_fuori_dal_filo.h"

namespace orv {

using namespace arto;

namespace {

constexpr int kSezioni = 48;
constexpr int kCassetti = 64;
constexpr int kDirezioni = 36;
constexpr int kCassettiMinimi = 52;

std::optional<SezioneMetro> sezione(const TagliDellArto& tagli, const AsseArto& asse, double h,
                                    const Vettore3& e1, const Vettore3& e2) {
  const Vettore3& d = asse.direzione;
  const Vettore3 c{asse.origine[0] + d[0] * h, asse.origine[1] + d[1] * h, asse.origine[2] + d[2] * h};
  double giro = 0;
  std::vector<QPointF> punti;
  std::array<Vettore3, 3> incroci{};
  for (std::size_t i = 0; i + 2 < tagli.voci(); i += 3) {
    if (tagli.incroci(i, h, incroci) < 2) continue;
    const Vettore3 seg = meno(incroci[1], incroci[0]);
    giro += std::sqrt(scalare(seg, seg));
    for (int k = 0; k < 2; ++k) {
      const Vettore3 q = meno(incroci[k], c);
      punti.emplace_back(scalare(e1, q), scalare(e2, q));
    }
  }
  if (!(giro > 0) || punti.empty()) return std::nullopt;
  double larghezza = 0;
  for (int j = 0; j < kDirezioni; ++j) {
    const double t = j * std::numbers::pi / kDirezioni;
    const double cx = std::cos(t), sy = std::sin(t);
    double lo = 1e300, hi = -1e300;
    for (const QPointF& p : punti) {
      const double v = p.x() * cx + p.y() * sy;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    larghezza = std::max(larghezza, hi - lo);
  }
  std::array<double, kCassetti> cassetti;
  cassetti.fill(-1);
  for (const QPointF& p : punti) {
    double angolo = std::atan2(p.y(), p.x());
    if (angolo < 0) angolo += 2 * std::numbers::pi;
    const int k = static_cast<int>(std::floor(angolo / (2 * std::numbers::pi) * kCassetti)) % kCassetti;
    cassetti[k] = std::max(cassetti[k], std::hypot(p.x(), p.y()));
  }
  const auto colpiti = std::count_if(cassetti.begin(), cassetti.end(), [](double v) { return v >= 0; });
  if (colpiti < kCassettiMinimi || giro < 2 * larghezza) return std::nullopt;
  for (int k = 0; k < kCassetti; ++k) {
    if (cassetti[k] >= 0) continue;
    int a = 0, b = 0;
    for (int t = 1; t < kCassetti && a == 0; ++t)
      if (cassetti[(k - t + kCassetti) % kCassetti] >= 0) a = t;
    for (int t = 1; t < kCassetti && b == 0; ++t)
      if (cassetti[(k + t) % kCassetti] >= 0) b = t;
    if (a == 0 || b == 0) continue;
    const double q = cassetti[(k - a + kCassetti) % kCassetti];
    const double r = cassetti[(k + b) % kCassetti];
    cassetti[k] = q + (r - q) * a / (a + b);
  }
  SezioneMetro out{h, giro, larghezza, {}};
  out.anello.reserve(3 * kCassetti);
  for (int k = 0; k < kCassetti; ++k) {
    const double rho = std::max(cassetti[k], 0.0);
    const double phi = (k + 0.5) / kCassetti * 2 * std::numbers::pi;
    for (int q = 0; q < 3; ++q)
      out.anello.push_back(
          static_cast<float>(c[q] + e1[q] * rho * std::cos(phi) + e2[q] * rho * std::sin(phi)));
  }
  return out;
}

}  // namespace

double GeometriaMetro::lunghezzaFino(std::int64_t indice) const {
  if (vuota()) return 0;
  const auto i = std::clamp<std::int64_t>(indice, 0, static_cast<std::int64_t>(sezioni.size()) - 1);
  return std::abs(sezioni[static_cast<std::size_t>(i)].altezza -
                  sezioni[static_cast<std::size_t>(base)].altezza);
}

Vettore3 GeometriaMetro::puntoDellAsse(double altezza) const {
  return {asse.origine[0] + asse.direzione[0] * altezza, asse.origine[1] + asse.direzione[1] * altezza,
          asse.origine[2] + asse.direzione[2] * altezza};
}

GeometriaMetro geometriaMetro(const std::vector<float>& positions, const std::vector<std::int32_t>& indices) {
  GeometriaMetro out;
  out.asse = stimaAsseArto(positions, indices);
  const auto [lo, hi] = estremiLungoAsse(positions, out.asse);
  if (!(lo < hi)) return out;
  const auto [e1, e2] = cornice(out.asse.direzione);
  const TagliDellArto tagli(positions, indices, out.asse);
  for (const double h : altezzeConMargine(lo, hi, kSezioni))
    if (auto s = sezione(tagli, out.asse, h, e1, e2)) out.sezioni.push_back(std::move(*s));
  if (out.sezioni.size() < 2) {
    out.sezioni.clear();
    return out;
  }
  for (std::size_t i = 1; i < out.sezioni.size(); ++i)
    if (out.sezioni[i].giro > out.sezioni[static_cast<std::size_t>(out.largo)].giro)
      out.largo = static_cast<std::int64_t>(i);
  const auto n = static_cast<std::int64_t>(out.sezioni.size());
  // Twice the index against the count, so an odd count splits at its true middle.
  out.base = 2 * out.largo >= n ? 0 : n - 1;
  return out;
}

QCoro::Task<GeometriaMetro> geometriaMetroFuoriDalFilo(std::vector<float> positions,
                                                       std::vector<std::int32_t> indices) {
  using Coppia = std::pair<std::vector<float>, std::vector<std::int32_t>>;
  co_return co_await calcolaFuoriDalFilo(Coppia{std::move(positions), std::move(indices)},
                                         [](const Coppia& c) { return geometriaMetro(c.first, c.second); });
}

ScalaMetro scalaDalleMisure(const GeometriaMetro& g, std::int64_t maniglia, const MisureMetro& letture) {
  if (g.vuota()) return {};
  const auto ultimo = static_cast<std::int64_t>(g.sezioni.size()) - 1;
  const auto h = static_cast<std::size_t>(std::clamp<std::int64_t>(maniglia, 0, ultimo));
  const std::array<std::pair<std::optional<double>, double>, 3> coppie{
      {{letture.giroBase, g.sezioni[static_cast<std::size_t>(g.base)].giro},
       {letture.giroManiglia, g.sezioni[h].giro},
       {letture.lunghezza, g.lunghezzaFino(static_cast<std::int64_t>(h))}}};
  std::vector<std::pair<double, double>> usabili;
  for (const auto& [lettura, maglia] : coppie)
    if (lettura && std::isfinite(*lettura) && *lettura > 0 && std::isfinite(maglia) && maglia > 0)
      usabili.emplace_back(*lettura, maglia);
  if (usabili.empty()) return {};
  ScalaMetro out;
  for (const auto& [lettura, maglia] : usabili) out.cmPerUnita += lettura / maglia;
  out.cmPerUnita /= static_cast<double>(usabili.size());
  out.misure = static_cast<std::int64_t>(usabili.size());
  if (usabili.size() >= 2)
    for (const auto& [lettura, maglia] : usabili)
      out.scarto = std::max(out.scarto, std::abs(maglia * out.cmPerUnita - lettura));
  return out;
}

}  // namespace orv

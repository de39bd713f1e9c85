#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_avvolto_3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::ui {

namespace {

constexpr double kPi = std::numbers::pi;

_Vettore vettore(const std::array<double, 3>& a) {
  return {a[0], a[1], a[2]};
}

// (along, across avanti, across fuori) of p in the forearm's frame.
_Vettore _rel(const ArtoDelCorpo& arto, _Vettore p) {
  const _Vettore d = p - vettore(arto.origine);
  return {vettore(arto.direzione).scalare(d), vettore(arto.avanti).scalare(d),
          vettore(arto.fuori).scalare(d)};
}

}  // namespace

int PelleDellArto::_spicchio(double theta) {
  return int(std::floor((theta + kPi) / (2 * kPi) * kSpicchi)) & (kSpicchi - 1);
}

std::optional<PelleDellArto> PelleDellArto::di(const MagliaGlb& maglia, const ArtoDelCorpo& arto,
                                               const PosaCorpo::Matrice* matrice) {
  if (arto.vertici.empty()) return std::nullopt;
  PelleDellArto pelle;
  pelle.arto_ = arto;
  if (matrice) pelle.matrice_ = *matrice;
  pelle.raggi_.assign(std::size_t(kFette * kSpicchi), 0.0);
  pelle.vertici_.assign(std::size_t(kFette * kSpicchi), -1);
  std::vector<double>& raggi = pelle.raggi_;
  std::vector<std::int32_t>& vertici = pelle.vertici_;
  for (const int i : arto.vertici) {
    if (i < 0 || std::size_t(i) >= maglia.vertexCount()) continue;
    const _Vettore rel = _rel(arto, _posizione(maglia, std::size_t(i)));
    const double t = arto.lunghezza > 0 ? rel.x / arto.lunghezza : -1;
    if (!(t >= 0 && t < 1)) continue;
    const int cella = int(std::floor(t * kFette)) * kSpicchi + _spicchio(std::atan2(rel.z, rel.y));
    const double r = std::hypot(rel.y, rel.z);
    if (r > raggi[std::size_t(cella)]) {
      raggi[std::size_t(cella)] = r;
      vertici[std::size_t(cella)] = i;
    }
  }
  for (int passata = 0; passata < 4; ++passata) {
    bool tutte = true;
    for (int r = 0; r < kFette; ++r) {
      for (int s = 0; s < kSpicchi; ++s) {
        const std::size_t cella = std::size_t(r * kSpicchi + s);
        if (raggi[cella] > 0) continue;
        double somma = 0;
        int quanti = 0;
        std::int32_t ultimo = -1;
        const std::array<std::array<int, 2>, 4> vicini{
            {{r, (s + kSpicchi - 1) % kSpicchi}, {r, (s + 1) % kSpicchi}, {r - 1, s}, {r + 1, s}}};
        for (const auto& [vr, vs] : vicini) {
          if (vr < 0 || vr >= kFette) continue;
          const std::size_t v = std::size_t(vr * kSpicchi + vs);
          if (raggi[v] <= 0) continue;
          somma += raggi[v];
          ++quanti;
          ultimo = vertici[v];
        }
        if (quanti == 0) {
          tutte = false;
          continue;
        }
        raggi[cella] = somma / quanti;
        vertici[cella] = ultimo;
      }
    }
    if (tutte) break;
  }
  return pelle;
}

_Vettore PelleDellArto::_inPosa(_Vettore v, double w) const {
  if (!matrice_) return v;
  const PosaCorpo::Matrice& m = *matrice_;
  const auto riga = [&](int i) { return m[i] * v.x + m[4 + i] * v.y + m[8 + i] * v.z + m[12 + i] * w; };
  return {riga(0), riga(1), riga(2)};
}

_Vettore PelleDellArto::sullOsso(double t) const {
  return _inPosa(vettore(arto_.origine) + vettore(arto_.direzione) * (t * arto_.lunghezza), 1);
}

_Vettore PelleDellArto::verso(double theta) const {
  return _inPosa(vettore(arto_.avanti) * std::cos(theta) + vettore(arto_.fuori) * std::sin(theta), 0);
}

double PelleDellArto::raggio(double t, double theta) const {
  const double y = std::clamp(t, 0.0, 0.9999) * kFette - 0.5;
  const double r0 = std::floor(y);
  const double fy = y - r0;
  const double x = (theta + kPi) / (2 * kPi) * kSpicchi - 0.5;
  const double s0 = std::floor(x);
  const double fx = x - s0;
  const auto riga = [](double r) { return std::clamp(int(r), 0, kFette - 1); };
  const auto spicchio = [](double s) { return ((int(s) % kSpicchi) + kSpicchi) % kSpicchi; };
  const auto R = [&](int r, int s) { return raggi_[std::size_t(r * kSpicchi + s)]; };
  const int ra = riga(r0), rb = riga(r0 + 1);
  const int sa = spicchio(s0), sb = spicchio(s0 + 1);
  return (1 - fy) * ((1 - fx) * R(ra, sa) + fx * R(ra, sb)) + fy * ((1 - fx) * R(rb, sa) + fx * R(rb, sb));
}

_Vettore PelleDellArto::sullaPelle(double t, double theta) const {
  return sullOsso(t) + verso(theta) * (raggio(t, theta) + kSopra);
}

std::int32_t PelleDellArto::vertice(double t, double theta) const {
  const int r = int(std::floor(std::clamp(t, 0.0, 0.9999) * kFette));
  const std::int32_t v = vertici_[std::size_t(r * kSpicchi + _spicchio(theta))];
  return v >= 0 ? v : arto_.vertici.front();
}

const std::vector<double>& PelleDellArto::_contorno(double t) const {
  const int chiave = int(std::lround(std::clamp(t, 0.0, 1.0) * 400));
  auto trovato = contorni_->find(chiave);
  if (trovato != contorni_->end()) return trovato->second;
  const double tt = chiave / 400.0;
  const auto q = [&](double theta) {
    const double r = raggio(tt, theta);
    return QPointF(r * std::cos(theta), r * std::sin(theta));
  };
  std::vector<double> tabella(std::size_t(kPassiDelGiro + 1), 0.0);
  QPointF prima = q(-kPi);
  for (int i = 0; i < kPassiDelGiro; ++i) {
    const QPointF dopo = q((i + 1) * 2 * kPi / kPassiDelGiro - kPi);
    const QPointF d = dopo - prima;
    tabella[std::size_t(i + 1)] = tabella[std::size_t(i)] + std::hypot(d.x(), d.y());
    prima = dopo;
  }
  return contorni_->emplace(chiave, std::move(tabella)).first->second;
}

double PelleDellArto::lunghezzaDelGiro() const {
  return _contorno(0.5).back();
}

double PelleDellArto::angoloDopo(double t, double d) const {
  const std::vector<double>& T = _contorno(t);
  constexpr int n = kPassiDelGiro;
  const double totale = T[n];
  if (!(totale > 0)) return 0;
  const auto lunghezzaA = [&](double phi) {
    double f = std::fmod((phi + kPi) / (2 * kPi), 1.0);
    if (f < 0) f += 1;
    const int k = std::clamp(int(std::floor(f * n)), 0, n - 1);
    return T[std::size_t(k)] + (T[std::size_t(k + 1)] - T[std::size_t(k)]) * (f * n - k);
  };
  double bersaglio = std::fmod(lunghezzaA(0) + d, totale);
  if (bersaglio < 0) bersaglio += totale;
  int lo = 0, hi = n;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (bersaglio < T[std::size_t(mid)])
      hi = mid;
    else
      lo = mid;
  }
  const double passo = T[std::size_t(lo + 1)] - T[std::size_t(lo)];
  const double frazione = passo > 0 ? (bersaglio - T[std::size_t(lo)]) / passo : 0;
  return (lo + frazione) * 2 * kPi / n - kPi;
}

std::vector<TrattoSulCorpo> braccialeSulBraccio(const PelleDellArto& pelle, double x) {
  const double k = std::clamp(x, 0.0, 1.0);
  const double L = pelle.arto().lunghezza;
  const double P = pelle.lunghezzaDelGiro();
  // A ring of no length (or a forearm of none) has no radius to bend the band by.
  if (!(P > 0) || !std::isfinite(P) || !(L > 0)) return {};
  const double R = P / (2 * kPi);
  const double meta = P / 2;
  const _Vettore e0 = pelle.verso(0);
  const _Vettore e1 = pelle.verso(kPi / 2);
  const double g = std::clamp((k - 0.8) / 0.2, 0.0, 1.0);
  const double w = g * g * (3 - 2 * g);
  const auto tratto = [&](const std::vector<std::array<double, 2>>& disegno, bool cucitura) {
    TrattoSulCorpo t;
    t.cucitura = cucitura;
    t.larghezza = cucitura ? 0.0036 : 0.0024;
    for (const auto& [a, b] : disegno) {
      const double tt = b / L + 0.5;
      const _Vettore O = pelle.sullOsso(tt);
      const double sx = k >= 0.0001 ? std::sin(a / R * k) / k : a / R;
      const double sy = k >= 0.0001 ? (1 - std::cos(a / R * k)) / k : 0;
      const _Vettore F = O + (e1 * sx + e0 * (1 - sy)) * (R + PelleDellArto::kSopra);
      const double theta = pelle.angoloDopo(tt, a);
      const _Vettore S = pelle.sullaPelle(tt, theta);
      const _Vettore p = F + (S - F) * w;
      t.punti.insert(t.punti.end(), {p.x, p.y, p.z});
      t.vertici.push_back(pelle.vertice(tt, theta));
    }
    return t;
  };
  const auto s = [&](int i) { return -meta + 2 * meta * i / 160.0; };
  std::vector<std::array<double, 2>> bordoSu, bordoGiu, zigzag, cucituraA, cucituraB;
  for (int i = 0; i <= 160; ++i) {
    bordoSu.push_back({s(i), 0.015});
    bordoGiu.push_back({s(i), -0.015});
    const double f = i / 160.0 * 12 - std::floor(i / 160.0 * 12);
    const double z = f < 0.5 ? 2 * f : 2 - 2 * f;
    zigzag.push_back({s(i), z * 0.03 - 0.015});
  }
  for (int j = 0; j <= 8; ++j) {
    cucituraA.push_back({-meta, j * 0.03 / 8 - 0.015});
    cucituraB.push_back({meta, j * 0.03 / 8 - 0.015});
  }
  return {tratto(bordoSu, false), tratto(bordoGiu, false), tratto(zigzag, false), tratto(cucituraA, true),
          tratto(cucituraB, true)};
}

}  // namespace orv::ui

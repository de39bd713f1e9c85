#include "orv_design_core/src/corpo/articola_interno.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace orv {

namespace {

using Matrice = ArticolaInterno::Matrice;

bool genitoreValido(std::int64_t genitore, std::size_t n) {
  return genitore >= 0 && std::uint64_t(genitore) < n;
}

}  // namespace

ArticolaInterno::Limiti ArticolaInterno::limitiDi(const QString& osso) {
  static const std::map<QString, Limiti> tabella = {
      {QStringLiteral("l_elbow"), {-0.15, 2.4, -0.1, 0.1}},
      {QStringLiteral("r_elbow"), {-0.15, 2.4, -0.1, 0.1}},
      {QStringLiteral("l_knee"), {-0.15, 2.35, -0.1, 0.1}},
      {QStringLiteral("r_knee"), {-0.15, 2.35, -0.1, 0.1}},
      {QStringLiteral("l_wrist"), {-0.9, 0.9, -0.6, 0.6}},
      {QStringLiteral("r_wrist"), {-0.9, 0.9, -0.6, 0.6}},
      {QStringLiteral("l_ankle"), {-0.7, 0.5, -0.4, 0.4}},
      {QStringLiteral("r_ankle"), {-0.7, 0.5, -0.4, 0.4}},
      {QStringLiteral("l_shoulder"), {-1.6, 1.6, -1.6, 1.6}},
      {QStringLiteral("r_shoulder"), {-1.6, 1.6, -1.6, 1.6}},
      {QStringLiteral("l_hip"), {-1.2, 1.6, -0.8, 0.8}},
      {QStringLiteral("r_hip"), {-1.2, 1.6, -0.8, 0.8}},
      {QStringLiteral("hips"), {-0.4, 0.4, -0.5, 0.5}},
      {QStringLiteral("spine"), {-0.35, 0.5, -0.4, 0.4}},
      {QStringLiteral("chest"), {-0.35, 0.5, -0.4, 0.4}},
      {QStringLiteral("neck"), {-0.5, 0.6, -0.7, 0.7}},
      {QStringLiteral("head"), {-0.6, 0.8, -0.9, 0.9}},
  };
  const auto voce = tabella.find(osso);
  return voce != tabella.end() ? voce->second : Limiti{-1.45, 1.45, -1.45, 1.45};
}

ArticolaInterno::ArticolaInterno(MagliaGlbPtr maglia) : maglia_(std::move(maglia)) {
  const std::vector<OssoMaglia>& ossa = *maglia_->ossa;
  const std::size_t n = ossa.size();
  bend_.assign(n, 0.0);
  twist_.assign(n, 0.0);
  riposoMondo_.reserve(n);
  for (const OssoMaglia& o : ossa) riposoMondo_.push_back(o.mondo);
  riposoLocale_.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::int64_t g = ossa[i].genitore;
    riposoLocale_.push_back(genitoreValido(g, n)
                                ? _per(_inversa(riposoMondo_[std::size_t(g)]), riposoMondo_[i])
                                : riposoMondo_[i]);
  }
}

Matrice ArticolaInterno::_per(const Matrice& a, const Matrice& b) {
  Matrice r{};
  for (int c = 0; c < 4; ++c)
    for (int riga = 0; riga < 4; ++riga) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + riga] * b[c * 4 + k];
      r[c * 4 + riga] = s;
    }
  return r;
}

const Matrice& ArticolaInterno::_identita() {
  static const Matrice identita = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  return identita;
}

Matrice ArticolaInterno::_giro(int asse, double angolo) {
  if (angolo == 0) return _identita();
  const double c = std::cos(angolo), s = std::sin(angolo);
  Matrice m = _identita();
  // Column-major: element (row, column) at column * 4 + row.
  if (asse == 0) {
    m[5] = c;
    m[9] = -s;
    m[6] = s;
    m[10] = c;
  } else {
    m[0] = c;
    m[8] = s;
    m[2] = -s;
    m[10] = c;
  }
  return m;
}

Matrice ArticolaInterno::_inversa(const Matrice& m) {
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      a[r][c] = m[c * 4 + r];
      a[r][c + 4] = r == c ? 1 : 0;
    }
  for (int i = 0; i < 4; ++i) {
    int perno = i;
    for (int r = i + 1; r < 4; ++r)
      if (std::abs(a[r][i]) > std::abs(a[perno][i])) perno = r;
    if (!(std::abs(a[perno][i]) >= 1e-12)) return _identita();
    if (perno != i) std::swap(a[perno], a[i]);
    const double p = a[i][i];
    for (double& v : a[i]) v /= p;
    for (int r = 0; r < 4; ++r) {
      if (r == i || a[r][i] == 0) continue;
      const double f = a[r][i];
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[i][c];
    }
  }
  Matrice inv{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) inv[c * 4 + r] = a[r][c + 4];
  return inv;
}

std::vector<Matrice> ArticolaInterno::mondi() const {
  const std::vector<OssoMaglia>& ossa = *maglia_->ossa;
  const std::size_t n = ossa.size();
  std::vector<Matrice> mondo(n);
  std::vector<bool> fatto(n, false);
  const auto proprio = [&](std::size_t i) {
    return _per(_per(riposoLocale_[i], _giro(0, bend_[i])), _giro(1, twist_[i]));
  };
  std::vector<std::size_t> catena;
  for (std::size_t i = 0; i < n; ++i) {
    if (fatto[i]) continue;
    // Up the parents from i, as deep as the bone count allows or until one is known.
    catena.assign(1, i);
    std::size_t profondita = 0;
    std::optional<std::size_t> noto;
    for (std::size_t b = i; genitoreValido(ossa[b].genitore, n) && profondita < n; ++profondita) {
      b = std::size_t(ossa[b].genitore);
      if (fatto[b]) {
        noto = b;
        break;
      }
      catena.push_back(b);
    }
    // Down again, the topmost with its parent left out unless it is known.
    for (std::size_t k = catena.size(); k-- > 0;) {
      const std::size_t b = catena[k];
      if (k + 1 < catena.size())
        mondo[b] = _per(mondo[catena[k + 1]], proprio(b));
      else
        mondo[b] = noto ? _per(mondo[*noto], proprio(b)) : proprio(b);
      fatto[b] = true;
    }
  }
  return mondo;
}

std::vector<ArticolaInterno::Giuntura> ArticolaInterno::giunture() const {
  const std::vector<OssoMaglia>& ossa = *maglia_->ossa;
  const std::vector<Matrice> mondo = mondi();
  std::vector<Giuntura> g;
  g.reserve(ossa.size());
  for (std::size_t i = 0; i < ossa.size(); ++i)
    g.push_back({ossa[i].nome, mondo[i][12], mondo[i][13], mondo[i][14]});
  return g;
}

void ArticolaInterno::ruota(const QString& osso, double dx, double dy) {
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  const std::vector<OssoMaglia>& ossa = *maglia_->ossa;
  const auto trovato =
      std::find_if(ossa.begin(), ossa.end(), [&](const OssoMaglia& o) { return o.nome == osso; });
  if (trovato == ossa.end()) return;
  const auto i = std::size_t(trovato - ossa.begin());
  const Limiti l = limitiDi(osso);
  twist_[i] = std::clamp(twist_[i] + dx * kTrascinamento, l.twistMin, l.twistMax);
  bend_[i] = std::clamp(bend_[i] - dy * kTrascinamento, l.bendMin, l.bendMax);
}

PosaCorpo ArticolaInterno::posa() const {
  const std::vector<OssoMaglia>& ossa = *maglia_->ossa;
  const std::vector<Matrice> mondo = mondi();
  std::vector<std::pair<QString, std::vector<double>>> voci;
  voci.reserve(ossa.size());
  for (std::size_t i = 0; i < ossa.size(); ++i) {
    const Matrice m = _per(mondo[i], _inversa(riposoMondo_[i]));
    voci.emplace_back(ossa[i].nome, std::vector<double>(m.begin(), m.end()));
  }
  return PosaCorpo(voci);
}

void ArticolaInterno::azzera() {
  std::fill(bend_.begin(), bend_.end(), 0.0);
  std::fill(twist_.begin(), twist_.end(), 0.0);
}

}  // namespace orv

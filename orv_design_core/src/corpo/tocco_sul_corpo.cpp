#include "orv_design_core/src/corpo/tocco_sul_corpo.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "orv_design_core/src/corpo/analisi_arto.h"
#include "orv_design_core/src/corpo/tocco_sulla_vista.h"

namespace orv {

std::array<double, 3> CameraProspettica::posizione() const {
  const auto b = bersaglio();
  return {b[0] + distanza * std::sin(azimuth) * std::cos(elevazione), b[1] + distanza * std::sin(elevazione),
          b[2] + distanza * std::cos(azimuth) * std::cos(elevazione)};
}

namespace {

using arto::meno;
using arto::scalare;
using arto::vertice;
using Vettore = Vettore3;

// Unit length when longer than the threshold, else unchanged.
Vettore unitario(Vettore v, double soglia) {
  const double l = std::sqrt(scalare(v, v));
  if (l > soglia) v = {v[0] / l, v[1] / l, v[2] / l};
  return v;
}

constexpr double kVicino = 1e-6;

}  // namespace

ToccoSulCorpo::ToccoSulCorpo(MagliaGlbPtr maglia, const CameraProspettica& camera, QSizeF vista)
    : maglia_(std::move(maglia)),
      colonne_(celleSulLato(vista.width(), kCella)),
      righe_(celleSulLato(vista.height(), kCella)) {
  const Vettore occhio = camera.posizione(), bersaglio = camera.bersaglio();
  const Vettore f = unitario(meno(bersaglio, occhio), 0);
  Vettore r = {-f[2], 0, f[0]};
  r = std::sqrt(scalare(r, r)) > 1e-9 ? unitario(r, 1e-9) : Vettore{1, 0, 0};
  const Vettore u = arto::vettoriale(r, f);
  const double focale = (vista.height() / 2) / std::tan(camera.campo * std::numbers::pi / 360);

  const std::vector<float>& pos = *maglia_->positions;
  const std::size_t n = pos.size() / 3;
  schermo_.assign(n * 2, 0.0);
  profondita_.assign(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    const Vettore d = meno(vertice(pos, std::int64_t(i)), occhio);
    const double z = scalare(d, f);
    profondita_[i] = z;
    if (!(z > kVicino)) continue;
    schermo_[i * 2] = scalare(d, r) / z * focale + vista.width() / 2;
    schermo_[i * 2 + 1] = vista.height() / 2 - scalare(d, u) / z * focale;
  }

  celle_.resize(std::size_t(colonne_) * std::size_t(righe_));
  const std::vector<std::int32_t>& idx = *maglia_->indices;
  const auto vertice = [&](std::int32_t v) { return QPointF(schermo_[v * 2], schermo_[v * 2 + 1]); };
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    bool buono = true;
    for (std::size_t k = 0; k < 3; ++k)
      buono = buono && idx[t + k] >= 0 && std::size_t(idx[t + k]) < n && profondita_[idx[t + k]] > kVicino;
    if (!buono) continue;
    const auto celle =
        celleDelRiquadro(vertice(idx[t]), vertice(idx[t + 1]), vertice(idx[t + 2]), kCella, colonne_, righe_);
    if (!celle) continue;
    for (int riga = (*celle)[2]; riga <= (*celle)[3]; ++riga)
      for (int c = (*celle)[0]; c <= (*celle)[1]; ++c)
        celle_[std::size_t(riga) * colonne_ + c].push_back(std::int32_t(t));
  }
}

std::optional<QPointF> ToccoSulCorpo::uvSotto(QPointF p) const {
  const double fc = std::floor(p.x() / kCella), fr = std::floor(p.y() / kCella);
  if (!(fc >= 0 && fc < colonne_ && fr >= 0 && fr < righe_)) return std::nullopt;
  const std::vector<std::int32_t>& idx = *maglia_->indices;
  const std::vector<float>& uv = *maglia_->uvs;
  const bool conUv = uv.size() == profondita_.size() * 2;
  const auto vertice = [&](std::int32_t v) { return QPointF(schermo_[v * 2], schermo_[v * 2 + 1]); };
  double migliore = std::numeric_limits<double>::infinity();
  std::optional<QPointF> trovato;
  for (const std::int32_t t : celle_[std::size_t(fr) * colonne_ + std::size_t(fc)]) {
    const std::int32_t i[3] = {idx[t], idx[t + 1], idx[t + 2]};
    const auto pesi = pesiNelTriangolo(p, vertice(i[0]), vertice(i[1]), vertice(i[2]));
    if (!pesi) continue;
    double w[3], s = 0;
    for (int k = 0; k < 3; ++k) s += w[k] = (*pesi)[k] / profondita_[i[k]];
    if (!(s > 0)) continue;
    const double profondita = 1 / s;
    if (!(profondita < migliore)) continue;
    migliore = profondita;
    if (!conUv) {
      trovato = QPointF(0, 0);
      continue;
    }
    double uu = 0, vv = 0;
    for (int k = 0; k < 3; ++k) {
      uu += w[k] * uv[i[k] * 2];
      vv += w[k] * uv[i[k] * 2 + 1];
    }
    trovato = QPointF(uu / s, vv / s);
  }
  return trovato;
}

std::vector<float> ToccoSulCorpo::mappa(const std::vector<float>& punti) const {
  return mappaPunti(*this, punti);
}

}  // namespace orv

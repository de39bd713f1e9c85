#include "orv_design_core/src/corpo/tocco_sulla_vista.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv {

std::optional<std::array<double, 3>> pesiNelTriangolo(QPointF p, QPointF a, QPointF b, QPointF c) {
  const double l = (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
  if (!(std::abs(l) >= 1e-12)) return std::nullopt;
  const double b1 = ((c.y() - a.y()) * (p.x() - a.x()) - (c.x() - a.x()) * (p.y() - a.y())) / l;
  const double b2 = ((b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x())) / l;
  const double b0 = 1 - b1 - b2;
  constexpr double kTolleranza = -1e-4;
  if (!(b0 >= kTolleranza && b1 >= kTolleranza && b2 >= kTolleranza)) return std::nullopt;
  return std::array<double, 3>{b0, b1, b2};
}

std::optional<std::array<int, 4>> celleDelRiquadro(QPointF a, QPointF b, QPointF c, double cella, int colonne,
                                                   int righe) {
  const double minX = std::min({a.x(), b.x(), c.x()}), maxX = std::max({a.x(), b.x(), c.x()});
  const double minY = std::min({a.y(), b.y(), c.y()}), maxY = std::max({a.y(), b.y(), c.y()});
  if (!std::isfinite(minX + maxX + minY + maxY)) return std::nullopt;
  // Clipped before the conversion, so a far-off corner cannot overflow it.
  const auto colonna = [&](double v, int n) {
    return int(std::clamp(std::floor(v / cella), -1.0, double(n)));
  };
  const int c0 = std::max(0, colonna(minX, colonne)), c1 = std::min(colonne - 1, colonna(maxX, colonne));
  const int r0 = std::max(0, colonna(minY, righe)), r1 = std::min(righe - 1, colonna(maxY, righe));
  if (c0 > c1 || r0 > r1) return std::nullopt;
  return std::array<int, 4>{c0, c1, r0, r1};
}

int celleSulLato(double lato, double cella) {
  if (!(lato > 0)) return 1;
  return int(std::clamp(std::ceil(lato / cella), 1.0, 1e6));
}

ToccoSullaVista::ToccoSullaVista(MagliaGlbPtr maglia, ProiezioneMagliaPtr proiezione, QSizeF vista)
    : maglia_(std::move(maglia)),
      proiezione_(std::move(proiezione)),
      colonne_(celleSulLato(vista.width(), kCella)),
      righe_(celleSulLato(vista.height(), kCella)) {
  celle_.resize(std::size_t(colonne_) * std::size_t(righe_));
  const ProiezioneMaglia& p = *proiezione_;
  const auto punto = [&](std::int32_t v) { return QPointF(p.punti[v * 2], p.punti[v * 2 + 1]); };
  for (std::size_t t = 0; t + 2 < p.triangoli.size(); t += 3) {
    const auto celle = celleDelRiquadro(punto(p.triangoli[t]), punto(p.triangoli[t + 1]),
                                        punto(p.triangoli[t + 2]), kCella, colonne_, righe_);
    if (!celle) continue;
    for (int r = (*celle)[2]; r <= (*celle)[3]; ++r)
      for (int c = (*celle)[0]; c <= (*celle)[1]; ++c)
        celle_[std::size_t(r) * colonne_ + c].push_back(std::int32_t(t));
  }
}

std::optional<QPointF> ToccoSullaVista::uvSotto(QPointF punto) const {
  const double fc = std::floor(punto.x() / kCella), fr = std::floor(punto.y() / kCella);
  if (!(fc >= 0 && fc < colonne_ && fr >= 0 && fr < righe_)) return std::nullopt;
  const auto& cella = celle_[std::size_t(fr) * colonne_ + std::size_t(fc)];
  const ProiezioneMaglia& p = *proiezione_;
  const std::vector<float>& uv = *maglia_->uvs;
  const auto vista = [&](std::int32_t v) { return QPointF(p.punti[v * 2], p.punti[v * 2 + 1]); };
  double migliore = -std::numeric_limits<double>::infinity();
  std::optional<QPointF> trovato;
  for (const std::int32_t t : cella) {
    const std::int32_t i0 = p.triangoli[t], i1 = p.triangoli[t + 1], i2 = p.triangoli[t + 2];
    const auto pesi = pesiNelTriangolo(punto, vista(i0), vista(i1), vista(i2));
    if (!pesi) continue;
    const auto [b0, b1, b2] = *pesi;
    const double profondita = b0 * p.profondita[i0] + b1 * p.profondita[i1] + b2 * p.profondita[i2];
    if (!(profondita > migliore)) continue;
    migliore = profondita;
    trovato = QPointF(b0 * uv[i0 * 2] + b1 * uv[i1 * 2] + b2 * uv[i2 * 2],
                      b0 * uv[i0 * 2 + 1] + b1 * uv[i1 * 2 + 1] + b2 * uv[i2 * 2 + 1]);
  }
  return trovato;
}

std::vector<float> ToccoSullaVista::mappa(const std::vector<float>& punti) const {
  return mappaPunti(*this, punti);
}

}  // namespace orv

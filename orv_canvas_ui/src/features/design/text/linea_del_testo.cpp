#include "orv_canvas_ui/src/features/design/text/linea_del_testo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::ui {
namespace {

constexpr double kPassoMinimo = 6;
constexpr std::size_t kMassimoPunti = 64;
constexpr int kMassimoPallini = 6;

int indiceSulTratto(std::size_t n, int i, int passi) {
  return static_cast<int>(std::round(static_cast<double>(n - 1) * i / passi));
}

}  // namespace

std::vector<QPointF> LineaDelTesto::semplifica(const std::vector<QPointF>& punti) {
  if (punti.size() < 2) return punti;
  std::vector<QPointF> tenuti{punti.front()};
  for (std::size_t i = 1; i < punti.size(); ++i) {
    if (std::hypot(punti[i].x() - tenuti.back().x(), punti[i].y() - tenuti.back().y()) >= kPassoMinimo)
      tenuti.push_back(punti[i]);
  }
  if (tenuti.back() != punti.back()) tenuti.push_back(punti.back());
  if (tenuti.size() <= kMassimoPunti) return tenuti;
  std::vector<QPointF> out;
  out.reserve(kMassimoPunti);
  for (int i = 0; i < static_cast<int>(kMassimoPunti); ++i)
    out.push_back(tenuti[static_cast<std::size_t>(indiceSulTratto(tenuti.size(), i, kMassimoPunti - 1))]);
  return out;
}

std::vector<QPointF> LineaDelTesto::tira(const std::vector<QPointF>& punti, int indice, QPointF spostamento,
                                         double raggio) {
  const double r = std::max(1.0, raggio);
  std::vector<QPointF> out = punti;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = std::abs(static_cast<double>(i) - indice) / r;
    const double peso = t < 1 ? (std::cos(std::numbers::pi * t) + 1) / 2 : 0;
    out[i] += spostamento * peso;
  }
  return out;
}

std::vector<int> LineaDelTesto::indiciPallini(int quanti) {
  if (quanti < 2) return {};
  const int m = std::min(quanti, kMassimoPallini);
  std::vector<int> out;
  for (int i = 0; i < m; ++i) out.push_back(indiceSulTratto(static_cast<std::size_t>(quanti), i, m - 1));
  return out;
}

}  // namespace orv::ui

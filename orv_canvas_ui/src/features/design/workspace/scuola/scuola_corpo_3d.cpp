#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_corpo_3d.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::ui {

_Filo _Filo::dallaPelle(const ProiezioneMaglia& proiezione, const LineaSulCorpo& linea, std::uint32_t colore,
                        double larghezza) {
  _Filo filo;
  filo.colore = colore;
  filo.larghezza = larghezza;
  filo.tratteggiato = linea.tratteggiata;
  filo.freccia = linea.freccia;
  for (const int v : linea.vertici) {
    const auto i = std::size_t(v);
    if (v < 0 || 2 * i + 1 >= proiezione.punti.size() || i >= proiezione.profondita.size()) continue;
    filo.punti.emplace_back(proiezione.punti[2 * i], proiezione.punti[2 * i + 1]);
    filo.profondita.push_back(proiezione.profondita[i]);
    filo.vertici.push_back(v);
  }
  return filo;
}

std::vector<_Striscia> _strisceDeiFili(const ProiezioneMaglia& proiezione, const std::vector<_Filo>& fili) {
  std::vector<_Striscia> strisce;
  if (fili.empty()) return strisce;
  const std::vector<std::int32_t>& triangoli = proiezione.triangoli;
  const std::vector<float>& profondita = proiezione.profondita;
  std::vector<bool> visibile(profondita.size(), false);
  std::vector<double> fondi;
  fondi.reserve(triangoli.size() / 3);
  for (std::size_t k = 0; k + 2 < triangoli.size(); k += 3) {
    double somma = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      const auto v = std::size_t(triangoli[k + c]);
      if (v < visibile.size()) {
        visibile[v] = true;
        somma += profondita[v];
      }
    }
    fondi.push_back(somma / 3);
  }
  const double tolleranza = proiezione.scala * proiezione.lato * 0.008;
  const auto vede = [&](int v) {
    return v >= 0 && std::size_t(v) < visibile.size() && visibile[std::size_t(v)];
  };
  for (const _Filo& filo : fili) {
    const double w = filo.larghezza;
    const double trattino = filo.tratteggiato ? 4 * w : std::numeric_limits<double>::infinity();
    bool disegna = true;
    double resta = trattino;
    const std::size_t n = std::min({filo.punti.size(), filo.profondita.size(), filo.vertici.size()});
    for (std::size_t j = 0; j + 1 < n; ++j) {
      if (!filo.daTratto && !(vede(filo.vertici[j]) && vede(filo.vertici[j + 1]))) continue;
      const QPointF a = filo.punti[j];
      const QPointF b = filo.punti[j + 1];
      const double lungo = std::hypot(b.x() - a.x(), b.y() - a.y());
      if (lungo < 1e-4) continue;
      const QPointF u = (b - a) / lungo;
      const QPointF h = QPointF(-u.y(), u.x()) * (w / 2);
      const double chiave = std::max(filo.profondita[j], filo.profondita[j + 1]) + tolleranza;
      const int dopo = int(std::lower_bound(fondi.begin(), fondi.end(), chiave) - fondi.begin()) - 1;
      const int vj = filo.vertici[j];
      const int vk = filo.vertici[j + 1];
      for (double d = 0; d < lungo;) {
        const double e = std::min(resta, lungo - d);
        const double g = d + e;
        if (disegna) {
          const QPointF p = a + u * d;
          const QPointF q = a + u * g;
          strisce.push_back({{p + h, p - h, q + h}, {vj, vj, vk}, dopo, filo.colore});
          strisce.push_back({{p - h, q - h, q + h}, {vj, vk, vk}, dopo, filo.colore});
        }
        resta -= e;
        if (resta <= 1e-6) {
          disegna = !disegna;
          resta = disegna ? 4 * w : 2.5 * w;
        }
        d = g;
      }
      if (j + 2 == n && filo.freccia) {
        const QPointF n2 = QPointF(-u.y(), u.x()) * (2.2 * w);
        strisce.push_back(
            {{b + u * (2.5 * w), b - u * w + n2, b - u * w - n2}, {vk, vk, vk}, dopo, filo.colore});
      }
    }
  }
  std::stable_sort(strisce.begin(), strisce.end(),
                   [](const _Striscia& x, const _Striscia& y) { return x.dopo < y.dopo; });
  return strisce;
}

}  // namespace orv::ui

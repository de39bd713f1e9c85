#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_lati.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace orv::ui {

namespace {

struct Sondato {
  std::size_t campione;
  QPointF normale;
};

struct Salto {
  std::size_t campione;
  int lato;
  double distanza;
  QPointF uv;
};

QPointF uvDi(const std::vector<float>& uv, std::size_t i) {
  return {uv[i * 3], uv[i * 3 + 1]};
}
bool colpito(const std::vector<float>& uv, std::size_t i) {
  return i * 3 + 2 < uv.size() && uv[i * 3 + 2] >= 0.5f;
}
double lunghezza(QPointF d) {
  return std::hypot(d.x(), d.y());
}

}  // namespace

std::vector<BordiDelCampione> LatiDelTratto::bordi(const std::vector<float>& punti,
                                                   const std::vector<float>& uv) {
  const std::size_t n = std::min(punti.size() / 2, uv.size() / 3);
  std::vector<BordiDelCampione> risposta(n);
  for (std::size_t i = 0; i < n; ++i) risposta[i].isola = colpito(uv, i) ? isolaSotto(uvDi(uv, i)) : 0;
  if (!(larghezzaVista_ > 0) || !(densitaAttesa_ > 0)) return risposta;

  const int m = std::clamp(int(std::ceil(larghezzaVista_ / 8)), 1, 4);
  const double f = larghezzaVista_ / m;
  std::vector<Sondato> sondati;
  std::vector<float> sonde;
  for (std::size_t i = 0; i < n; ++i) {
    const QPointF p(punti[i * 2], punti[i * 2 + 1]);
    if (ultimoPunto_ && QLineF(*ultimoPunto_, p).length() > 0.01) {
      const QPointF d = p - *ultimoPunto_;
      direzione_ = d / lunghezza(d);
    }
    ultimoPunto_ = p;
    if (!colpito(uv, i) || direzione_.isNull()) continue;
    const QPointF normale(-direzione_.y(), direzione_.x());
    sondati.push_back({i, normale});
    for (const int s : {1, -1})
      for (int k = 1; k <= m; ++k) {
        const QPointF q = p + normale * (s * f * k);
        sonde.push_back(float(q.x()));
        sonde.push_back(float(q.y()));
      }
  }
  if (sondati.empty()) return risposta;

  const std::vector<float> uvSonde = tocchi_.mappa(sonde);
  std::vector<Salto> salti;
  std::size_t indice = 0;
  for (const Sondato& s : sondati) {
    const QPointF o = uvDi(uv, s.campione);
    double somma = 0;
    int misure = 0;
    for (const int lato : {1, -1}) {
      QPointF precedente = o;
      const std::size_t primo = indice;
      indice += std::size_t(m);
      for (int k = 1; k <= m; ++k) {
        const std::size_t q = primo + std::size_t(k - 1);
        if (!colpito(uvSonde, q)) break;
        const QPointF u = uvDi(uvSonde, q);
        if (lunghezza(u - precedente) > salto(f)) {
          salti.push_back({s.campione, lato, k * f, u});
          break;
        }
        if (k == 1) {
          somma += lunghezza(u - o) / f;
          ++misure;
        }
        precedente = u;
      }
    }
    if (misure > 0) risposta[s.campione].densita = somma / misure;
  }
  if (salti.empty()) return risposta;

  // Each jump is measured again just past and just short of it, to read the far chart's slope.
  const double r = std::clamp(f / 2, 0.75, 4.0);
  std::vector<float> rifiniture;
  auto normaleDi = [&](std::size_t campione) {
    for (const Sondato& s : sondati)
      if (s.campione == campione) return s.normale;
    return QPointF();
  };
  for (const Salto& j : salti) {
    const QPointF p(punti[j.campione * 2], punti[j.campione * 2 + 1]);
    const QPointF nLato = normaleDi(j.campione) * j.lato;
    for (const double d : {j.distanza + r, j.distanza - r}) {
      const QPointF q = p + nLato * d;
      rifiniture.push_back(float(q.x()));
      rifiniture.push_back(float(q.y()));
    }
  }
  const std::vector<float> uvRif = tocchi_.mappa(rifiniture);
  for (std::size_t t = 0; t < salti.size(); ++t) {
    const Salto& j = salti[t];
    const std::size_t fuori = t * 2, dentro = t * 2 + 1;
    QPointF g, secondo;
    if (colpito(uvRif, fuori) && lunghezza(uvDi(uvRif, fuori) - j.uv) <= salto(r)) {
      g = (j.uv - uvDi(uvRif, fuori)) / r;
      secondo = uvDi(uvRif, fuori);
    } else if (colpito(uvRif, dentro) && lunghezza(uvDi(uvRif, dentro) - j.uv) <= salto(r)) {
      g = (uvDi(uvRif, dentro) - j.uv) / r;
      secondo = uvDi(uvRif, dentro);
    } else {
      continue;
    }
    // A far chart laid out at an implausible scale is not the skin beside the stroke.
    const double scala = lunghezza(g) / densitaAttesa_;
    if (scala < 0.4 || scala > 2.5) continue;
    const QPointF centro = j.uv + g * j.distanza;
    const QPointF proprio = uvDi(uv, j.campione);
    // Back on the sample's own chart: a fold, not a seam.
    if (lunghezza(centro - proprio) <= 0.06) continue;
    int isola = isolaSotto(j.uv);
    if (isola == 0 || isola == 255) isola = isolaSotto(secondo);
    const bool conta = ritaglio_
                           ? AtlanteIsole::vera(isola)
                           : (atlante_ && atlante_->soloSu(centro, isola, larghezzaVista_ * densitaAttesa_));
    if (!conta) continue;
    risposta[j.campione].oltre.push_back({lunghezza(g), isola, centro});
  }
  return risposta;
}

}  // namespace orv::ui

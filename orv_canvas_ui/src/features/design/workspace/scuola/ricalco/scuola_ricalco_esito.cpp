#include "orv_canvas_ui/src/features/design/workspace/scuola/ricalco/scuola_ricalco_esito.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace orv::ui {

namespace {

// Cells of the tolerance's side: a point's neighbours within it lie in its cell's 3 × 3.
struct Griglia {
  double lato;
  std::unordered_map<long long, std::vector<QPointF>> celle;

  static long long chiave(long long x, long long y) { return (x << 32) ^ (y & 0xFFFFFFFFLL); }
  long long cella(double v) const { return static_cast<long long>(std::floor(v / lato)); }

  Griglia(const std::vector<QPointF>& punti, double tolleranza) : lato(tolleranza) {
    for (const QPointF& p : punti) celle[chiave(cella(p.x()), cella(p.y()))].push_back(p);
  }

  bool vicino(QPointF p, double t2) const {
    const long long cx = cella(p.x());
    const long long cy = cella(p.y());
    for (long long dx = -1; dx <= 1; ++dx) {
      for (long long dy = -1; dy <= 1; ++dy) {
        const auto trovata = celle.find(chiave(cx + dx, cy + dy));
        if (trovata == celle.end()) continue;
        for (const QPointF& q : trovata->second) {
          const double ex = p.x() - q.x();
          const double ey = p.y() - q.y();
          if (ex * ex + ey * ey <= t2) return true;
        }
      }
    }
    return false;
  }
};

}  // namespace

int EsitoRicalco::voto() const {
  const double somma = copertura + precisione;
  if (!(somma > 0)) return 0;
  return static_cast<int>(std::floor(copertura * 200 * precisione / somma + 0.5));
}

GiudizioRicalco EsitoRicalco::giudizio() const {
  const int v = voto();
  if (v >= 85) return GiudizioRicalco::ottimo;
  if (v < 65) return GiudizioRicalco::daRifare;
  return GiudizioRicalco::buono;
}

QString chiaveGiudizio(const EsitoRicalco& esito) {
  const GiudizioRicalco giudizio = esito.giudizio();
  if (giudizio == GiudizioRicalco::ottimo) return QStringLiteral("scuola_libro.ricalco_ottimo");
  const bool rallenta = esito.copertura >= esito.precisione;
  if (giudizio == GiudizioRicalco::buono)
    return rallenta ? QStringLiteral("scuola_libro.ricalco_buono_rallenta")
                    : QStringLiteral("scuola_libro.ricalco_buono_finisci");
  return rallenta ? QStringLiteral("scuola_libro.ricalco_rifai_rallenta")
                  : QStringLiteral("scuola_libro.ricalco_rifai_finisci");
}

std::vector<TrattoPx> inPixel(const std::vector<std::vector<QPointF>>& guide, QSizeF taglia) {
  const double a = std::min(taglia.width(), taglia.height());
  const QPointF scarto((taglia.width() - a) / 2, (taglia.height() - a) / 2);
  std::vector<TrattoPx> fuori;
  fuori.reserve(guide.size());
  for (const std::vector<QPointF>& linea : guide) {
    TrattoPx punti;
    punti.reserve(linea.size());
    for (const QPointF& p : linea) punti.push_back(p * a + scarto);
    fuori.push_back(std::move(punti));
  }
  return fuori;
}

double _quotaVicini(const std::vector<QPointF>& a, const std::vector<QPointF>& b, double tolleranza) {
  if (a.empty() || b.empty()) return 0;
  if (!(tolleranza > 0)) tolleranza = 1e-9;
  const Griglia griglia(b, tolleranza);
  const double t2 = tolleranza * tolleranza;
  const auto vicini = std::count_if(a.begin(), a.end(), [&](QPointF p) { return griglia.vicino(p, t2); });
  return double(vicini) / double(a.size());
}

EsitoRicalco valutaRicalco(const std::vector<TrattoPx>& guide, const std::vector<TrattoPx>& tratti,
                           double lato) {
  const double tolleranza = std::max(4.0, 0.034 * lato);
  const std::vector<QPointF> suGuide = campiona(guide);
  const std::vector<QPointF> inchiostro = campiona(tratti);
  return {.copertura = _quotaVicini(suGuide, inchiostro, tolleranza),
          .precisione = _quotaVicini(inchiostro, suGuide, tolleranza)};
}

int _StatoRicalco::puntiTotali() const {
  int totale = 0;
  for (const TrattoPx& tratto : tratti_) totale += static_cast<int>(tratto.size());
  return totale;
}

void _StatoRicalco::inizia(QPointF punto) {
  tratti_.push_back({punto});
  notifyListeners();
}

void _StatoRicalco::aggiungi(QPointF punto) {
  if (tratti_.empty()) return;
  TrattoPx& ultimo = tratti_.back();
  const QPointF d = punto - ultimo.back();
  if (std::hypot(d.x(), d.y()) < 1.5) return;
  ultimo.push_back(punto);
  notifyListeners();
}

void _StatoRicalco::valuta(const std::vector<TrattoPx>& guide, double lato) {
  esito_ = valutaRicalco(guide, tratti_, lato);
  notifyListeners();
}

void _StatoRicalco::vai(int indice) {
  indice_ = indice;
  tratti_.clear();
  esito_.reset();
  notifyListeners();
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_cuciture.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

#include "orv_design_core/src/gpu/corpo/atlante_isole.h"

namespace orv::ui {

namespace {

double distanza(QPointF a, QPointF b) {
  return QLineF(a, b).length();
}

// 0 and the shared cell go with any island.
bool compatibili(int a, int b) {
  return a == 0 || a == 255 || b == 0 || b == 255 || a == b;
}

}  // namespace

double mediana(std::vector<double> valori) {
  if (valori.empty()) return 0;
  std::sort(valori.begin(), valori.end());
  return valori[valori.size() / 2];
}

double fattoreDiLarghezza(double densita, double densitaPrima) {
  if (!(densitaPrima > 0)) return 1;
  const double r = std::clamp(densita / densitaPrima, 0.5, 1.0);
  return std::abs(r - 1) <= 0.1 + 1e-12 ? 1 : r;
}

void CuciturePennello::Catena::segna(const PuntoSullaPelle& p) {
  ++segni;
  testa = p.uv;
  if (isola == 0 || isola == 255) isola = p.isola;
  recenti.push_back(p);
  if (recenti.size() > 4) recenti.erase(recenti.begin());
}

std::vector<PassoTela> CuciturePennello::campione(const std::optional<PuntoSullaPelle>& principale,
                                                  const std::vector<PuntoSullaPelle>& bordi) {
  std::vector<PassoTela> passi;
  // Edge points close to the main point or to an earlier edge point are the same skin.
  std::vector<PuntoSullaPelle> candidati;
  if (principale) candidati.push_back(*principale);
  for (const PuntoSullaPelle& b : bordi) {
    const bool lontano = std::all_of(candidati.begin(), candidati.end(), [&](const PuntoSullaPelle& c) {
      return distanza(b.uv, c.uv) > soglia_;
    });
    if (lontano) candidati.push_back(b);
  }
  const bool conPrincipale = principale.has_value();
  const CatenaPtr guidaPrima = guida_;
  const int isolaPrincipale = principale ? principale->isola : 0;
  std::vector<bool> preso(candidati.size(), false);
  CatenaPtr presaDelPrincipale;

  std::vector<CatenaPtr> ordine;
  if (corrente_) ordine.push_back(corrente_);
  for (const CatenaPtr& c : vive_)
    if (c != corrente_) ordine.push_back(c);
  for (const CatenaPtr& c : ordine) {
    int scelto = -1;
    double migliore = 0;
    for (std::size_t j = 0; j < candidati.size(); ++j) {
      if (preso[j] || !compatibili(c->isola, candidati[j].isola)) continue;
      const double d = distanza(c->testa, candidati[j].uv);
      // On equal distances the later candidate wins.
      if (d <= soglia_ && (scelto < 0 || d <= migliore)) {
        scelto = int(j);
        migliore = d;
      }
    }
    if (scelto >= 0) {
      const PuntoSullaPelle& p = candidati[std::size_t(scelto)];
      preso[std::size_t(scelto)] = true;
      c->segna(p);
      if (scelto == 0 && conPrincipale) {
        ++c->principali;
        presaDelPrincipale = c;
      }
      if (c == corrente_) {
        passi.push_back(TimbraPunto{p});
        c->ultimoDipinto = p;
      } else {
        c->inAttesa.push_back(p);
      }
      continue;
    }
    // Lost: a trail that ran into a seam is pulled on past it by the edge width.
    vive_.erase(std::find(vive_.begin(), vive_.end(), c));
    std::optional<PuntoSullaPelle> coda;
    if (larghezza > 0 && AtlanteIsole::vera(c->isola) && AtlanteIsole::vera(isolaPrincipale) &&
        c->isola != isolaPrincipale)
      coda = allungato(c->recenti.front(), c->recenti.back());
    if (c == corrente_) {
      if (coda) passi.push_back(TimbraPunto{*coda});
      passi.push_back(ChiudiTratto{});
      corrente_.reset();
    } else {
      if (coda) c->inAttesa.push_back(*coda);
      finite_.push_back(c);
    }
  }

  for (std::size_t j = 0; j < candidati.size(); ++j) {
    if (preso[j]) continue;
    const PuntoSullaPelle& p = candidati[j];
    auto c = std::make_shared<Catena>();
    c->testa = p.uv;
    c->isola = p.isola;
    c->recenti = {p};
    c->inAttesa = {p};
    const bool eIlPrincipale = j == 0 && conPrincipale;
    if (eIlPrincipale) {
      c->principali = 1;
      presaDelPrincipale = c;
    }
    const std::optional<int> riferimento =
        j == 0 ? (guidaPrima ? std::optional<int>(guidaPrima->isola) : std::nullopt)
               : std::optional<int>(isolaPrincipale);
    c->oltreCucitura = larghezza > 0 && riferimento && AtlanteIsole::vera(*riferimento) &&
                       AtlanteIsole::vera(c->isola) && c->isola != *riferimento;
    vive_.push_back(c);
  }

  guida_ = presaDelPrincipale;
  if (!prima_ && guida_) prima_ = guida_;
  if (principale && principale->densita && guida_ && guida_ == prima_)
    densitaPrima_.push_back(*principale->densita);

  // Who paints live: the trail under the pen, once it has led four samples in a row, or at
  // once when nothing paints; one begun across a seam first gathers three points.
  if (!guida_ || guida_ == corrente_) {
    cambi_ = 0;
    return passi;
  }
  if (corrente_) {
    if (++cambi_ < 4) return passi;
  } else if (guida_->oltreCucitura && guida_->inAttesa.size() < 3) {
    return passi;
  }
  cambi_ = 0;
  if (corrente_) {
    passi.push_back(ChiudiTratto{});
    corrente_->interrotta = true;
  }
  corrente_.reset();
  dipingiFinite(passi);
  passi.push_back(ApriTratto{fattoreDi(*guida_), guida_->isola});
  svuota(*guida_, passi);
  corrente_ = guida_;
  return passi;
}

std::vector<PassoTela> CuciturePennello::fine() {
  std::vector<PassoTela> passi;
  if (corrente_) passi.push_back(ChiudiTratto{});
  for (const CatenaPtr& c : vive_)
    if (c != corrente_) finite_.push_back(c);
  vive_.clear();
  corrente_.reset();
  guida_.reset();
  cambi_ = 0;
  dipingiFinite(passi);
  return passi;
}

void CuciturePennello::dipingiFinite(std::vector<PassoTela>& passi) {
  for (const CatenaPtr& c : finite_) {
    // A trail of one edge mark that never held the pen is noise.
    if (c->inAttesa.empty() || (c->principali == 0 && c->segni <= 1)) continue;
    passi.push_back(ApriTratto{fattoreDi(*c), c->isola});
    svuota(*c, passi);
    passi.push_back(ChiudiTratto{});
  }
  finite_.clear();
}

void CuciturePennello::svuota(Catena& c, std::vector<PassoTela>& passi) {
  // A resumed trail joins the part it painted before.
  if (c.interrotta && c.ultimoDipinto) passi.push_back(TimbraPunto{*c.ultimoDipinto});
  if (c.oltreCucitura && c.inAttesa.size() >= 2) {
    const std::size_t lontano = std::min<std::size_t>(c.inAttesa.size() - 1, 3);
    if (const auto inizio = allungato(c.inAttesa[lontano], c.inAttesa.front()))
      passi.push_back(TimbraPunto{*inizio});
  }
  c.oltreCucitura = false;
  for (const PuntoSullaPelle& p : c.inAttesa) passi.push_back(TimbraPunto{p});
  if (!c.inAttesa.empty()) c.ultimoDipinto = c.inAttesa.back();
  c.inAttesa.clear();
  c.interrotta = false;
}

std::optional<PuntoSullaPelle> CuciturePennello::allungato(const PuntoSullaPelle& a,
                                                           const PuntoSullaPelle& b) const {
  const QPointF d = b.uv - a.uv;
  const double l = std::hypot(d.x(), d.y());
  if (l < 1e-6) return std::nullopt;
  return PuntoSullaPelle{b.uv + d / l * larghezza, b.pressione, std::nullopt, b.isola};
}

double CuciturePennello::fattoreDi(Catena& c) {
  if (c.fattore) return *c.fattore;
  const int isola = c.inAttesa.empty() ? 0 : c.inAttesa.front().isola;
  if (const auto f = fattoriIsola_.find(isola); f != fattoriIsola_.end()) {
    c.fattore = f->second;
    return f->second;
  }
  std::vector<double> raccolte;
  for (const PuntoSullaPelle& p : c.inAttesa)
    if (p.densita) raccolte.push_back(*p.densita);
  const bool confronta = prima_.get() != &c && !densitaPrima_.empty() && !raccolte.empty();
  const double f = confronta ? fattoreDiLarghezza(mediana(raccolte), mediana(densitaPrima_)) : 1;
  if (AtlanteIsole::vera(isola)) fattoriIsola_[isola] = f;
  c.fattore = f;
  return f;
}

}  // namespace orv::ui

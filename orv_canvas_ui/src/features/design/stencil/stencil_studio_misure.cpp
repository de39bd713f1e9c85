#include "orv_canvas_ui/src/features/design/stencil/stencil_studio_misure.h"

#include <algorithm>
#include <cmath>

namespace orv::ui {
namespace {

struct Profilo {
  double alto;
  double meta;
  double basso;
};

Profilo profiloDi(ParteDelCorpo parte) {
  switch (parte) {
    case ParteDelCorpo::polpaccio:
      return {33, 36, 23};
    case ParteDelCorpo::coscia:
      return {55, 50, 42};
    case ParteDelCorpo::avambraccio:
      break;
  }
  return {26, 24, 18};
}

}  // namespace

double giroAllaPosizione(const std::vector<GiroSulCorpo>& giri, ParteDelCorpo parte, double t) {
  std::vector<GiroSulCorpo> misurati;
  for (const GiroSulCorpo& g : giri)
    if (g.giro && *g.giro > 0) misurati.push_back(g);
  std::stable_sort(misurati.begin(), misurati.end(),
                   [](const GiroSulCorpo& a, const GiroSulCorpo& b) { return a.posizione < b.posizione; });
  if (misurati.size() == 1) return *misurati.front().giro;
  if (!misurati.empty()) {
    if (t <= misurati.front().posizione) return *misurati.front().giro;
    if (t >= misurati.back().posizione) return *misurati.back().giro;
    for (std::size_t i = 0; i + 1 < misurati.size(); ++i) {
      const GiroSulCorpo& a = misurati[i];
      const GiroSulCorpo& b = misurati[i + 1];
      if (a.posizione <= t && t <= b.posizione) {
        if (b.posizione == a.posizione) return *a.giro;
        return *a.giro + (*b.giro - *a.giro) * (t - a.posizione) / (b.posizione - a.posizione);
      }
    }
    return *misurati.back().giro;
  }
  const Profilo p = profiloDi(parte);
  const double u = std::clamp(t, 0.0, 1.0);
  return u < 0.5 ? p.alto + (p.meta - p.alto) * 2 * u : p.meta + (p.basso - p.meta) * 2 * (u - 0.5);
}

QString etichettaGiro(std::optional<double> giro) {
  if (!giro) return QStringLiteral("\u2014 cm");
  return QString::number(*giro, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" cm");
}

QString mmLeggibili(double mm) {
  const double tenths = mm * 10;
  const int decimals = std::abs(tenths - std::round(tenths)) <= 1e-6 ? 1 : 2;
  return QString::number(mm, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

std::optional<double> leggiNumeroDigitato(const QString& text) {
  QString t = text;
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

QString cmUnaCifra(double cm) {
  return QString::number(cm, 'f', 1);
}

int latoControlloLinee(double lunghezzaCm, int latoPx) {
  if (!(lunghezzaCm > 0)) return latoPx;
  return static_cast<int>(std::min(std::round(lunghezzaCm * 10 * 12), 2400.0));
}

int raggioMascheraRossa(int larghezza, int altezza) {
  return std::max(1, std::max(larghezza, altezza) / 300);
}

double realismoDi(OmbreStencil ombre) {
  switch (ombre) {
    case OmbreStencil::lineArt:
      return 0.15;
    case OmbreStencil::hatched:
      return 0.5;
    case OmbreStencil::realism:
      break;
  }
  return 0.85;
}

OmbreStencil ombreStencilPiuVicine(double realismo) {
  OmbreStencil best = OmbreStencil::lineArt;
  for (const OmbreStencil o : {OmbreStencil::hatched, OmbreStencil::realism}) {
    if (std::abs(realismoDi(o) - realismo) < std::abs(realismoDi(best) - realismo)) best = o;
  }
  return best;
}

QString ombreStencilText(OmbreStencil ombre) {
  static constexpr const char* kNames[] = {"lineArt", "hatched", "realism"};
  return QStringLiteral("OmbreStencil.") + QLatin1String(kNames[static_cast<int>(ombre)]);
}

double pesoLineaPiuVicino(double peso) {
  double best = kPesiLineaStencil[0];
  for (const double p : kPesiLineaStencil)
    if (std::abs(p - peso) < std::abs(best - peso)) best = p;
  return best;
}

}  // namespace orv::ui

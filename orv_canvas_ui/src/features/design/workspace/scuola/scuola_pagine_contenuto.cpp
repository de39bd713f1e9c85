#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_pagine_contenuto.h"

#include <cmath>
#include <numbers>

namespace orv::ui {

Domanda Domanda::trova(MacchinaScuola macchina, int pezzo) {
  return {.testo = QStringLiteral("scuola_libro.trova_consegna"),
          .risposte = {},
          .giusta = pezzo,
          .perche = servePezzoKey(macchina, pezzo),
          .macchina = macchina,
          .nome = nomePezzoKey(macchina, pezzo)};
}

Domanda Domanda::trovaZona(ZonaCorpo zona) {
  return {.posa = lezione::PosaCorpo{.zone = {zona}, .verso = std::nullopt},
          .testo = QStringLiteral("scuola_libro.trova_zona_consegna"),
          .risposte = {},
          .giusta = 0,
          .perche = chiaveZona(zona) + QStringLiteral("_nota"),
          .macchina = std::nullopt,
          .nome = chiaveZona(zona)};
}

std::vector<ZonaCorpo> zoneChe(Invecchia invecchia) {
  std::vector<ZonaCorpo> zone;
  for (const ZonaCorpo zona : tutteLeZone()) {
    if (invecchiaDi(zona) == invecchia) zone.push_back(zona);
  }
  return zone;
}

LineaGuida retta(QPointF da, QPointF a) {
  return {da, a};
}

LineaGuida onda(double xDa, double xA, double yCentro, double giri) {
  LineaGuida punti;
  for (int i = 0; i <= 80; ++i)
    punti.emplace_back(xDa + (xA - xDa) * i / 80,
                       yCentro + 0.1 * std::sin(giri * 2 * std::numbers::pi * i / 80));
  return punti;
}

LineaGuida cerchio(QPointF centro, double raggio) {
  LineaGuida punti;
  for (int i = 0; i <= 72; ++i) {
    const double theta = 2 * std::numbers::pi * i / 72 - std::numbers::pi / 2;
    punti.emplace_back(centro.x() + raggio * std::cos(theta), centro.y() + raggio * std::sin(theta));
  }
  return punti;
}

LineaGuida ellisse(QPointF centro, double raggioX, double raggioY, double angolo, double da, double a) {
  LineaGuida punti;
  const double c = std::cos(angolo);
  const double s = std::sin(angolo);
  for (int i = 0; i <= 72; ++i) {
    const double t = da + (a - da) * i / 72;
    punti.emplace_back(centro.x() + raggioX * std::cos(t) * c - raggioY * std::sin(t) * s,
                       centro.y() + raggioX * std::cos(t) * s + raggioY * std::sin(t) * c);
  }
  return punti;
}

LineaGuida poligono(const std::vector<QPointF>& punti) {
  if (punti.empty()) return {};
  LineaGuida chiuso = punti;
  chiuso.push_back(punti.front());
  return chiuso;
}

LineaGuida spirale() {
  LineaGuida punti;
  for (int i = 0; i <= 120; ++i) {
    const double theta = 5 * std::numbers::pi * i / 120;
    const double r = 0.03 + 0.19 * i / 120;
    punti.emplace_back(0.5 + r * std::cos(theta), 0.36 + r * std::sin(theta));
  }
  return punti;
}

LineaGuida _lineaDiCentro() {
  LineaGuida punti;
  for (int i = 0; i <= 40; ++i)
    punti.emplace_back(0.42 + 0.13 * i / 40 + 0.06 * std::sin(std::numbers::pi * i / 40), 0.1 + 0.8 * i / 40);
  return punti;
}

std::vector<LineaGuida> _fascia(int n, double xDa, double xA) {
  std::vector<LineaGuida> linee;
  for (int j = 0; j < n; ++j) {
    const double x = xDa + (j + 0.5) * (xA - xDa) / n;
    linee.push_back({QPointF(x, 0.3), QPointF(x, 0.7)});
  }
  return linee;
}

const ContenutoPagina* contenutoPagina(const QString&) {
  // No page of the course has its content written yet: every page opens in preparation.
  return nullptr;
}

}  // namespace orv::ui

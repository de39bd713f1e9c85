#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_contenuto.h"

#include <cmath>
#include <map>
#include <numbers>

#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_corpo.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_flussi.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_macchine.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_mestiere.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_prospettiva.h"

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

namespace {

constexpr double kPiGuide = std::numbers::pi;

using Guide = std::vector<LineaGuida>;

void accoda(Guide& guide, const std::vector<Polilinea>& linee) {
  guide.insert(guide.end(), linee.begin(), linee.end());
}

// A page of the stage: its stem names the paragraphs, the caption and the three exercises.
ContenutoPagina pagina(const QString& numero, TavolaScuola tavola, bool libero, std::vector<Guide> esercizi) {
  const QString stem =
      QStringLiteral("scuola_libro.c1_") + QString(numero).replace(QLatin1Char('.'), QLatin1Char('_')).mid(2);
  ContenutoPagina contenuto;
  for (int i = 1; i <= 5; ++i)
    contenuto.paragrafi.push_back(stem + QStringLiteral("_par") + QString::number(i));
  contenuto.tavola = tavola;
  contenuto.didascalia = stem + QStringLiteral("_tavola");
  for (size_t i = 0; i < esercizi.size(); ++i)
    contenuto.ricalchi.push_back(
        {stem + QStringLiteral("_es") + QString::number(i + 1), std::move(esercizi[i])});
  if (libero) contenuto.libero = stem + QStringLiteral("_libero");
  return contenuto;
}

QRectF faccia(double sinistra, double alto, double destra, double basso) {
  return QRectF(QPointF(sinistra, alto), QPointF(destra, basso));
}

ContenutoPagina _lineaSicura() {
  return pagina(
      QStringLiteral("1.1"), TavolaScuola::lineaSicura, false,
      {{retta({0.12, 0.25}, {0.88, 0.25}), retta({0.12, 0.5}, {0.88, 0.5}),
        retta({0.12, 0.75}, {0.88, 0.75})},
       {retta({0.15, 0.85}, {0.85, 0.15}), retta({0.15, 0.15}, {0.85, 0.85}), retta({0.5, 0.1}, {0.5, 0.9})},
       {onda(0.1, 0.9, 0.3), onda(0.1, 0.9, 0.7, 1.5)}});
}

ContenutoPagina _formeBase() {
  return pagina(QStringLiteral("1.2"), TavolaScuola::formeBase, false,
                {{cerchio({0.5, 0.5}, 0.36)},
                 {poligono({{0.18, 0.18}, {0.82, 0.18}, {0.82, 0.82}, {0.18, 0.82}})},
                 {poligono({{0.5, 0.12}, {0.88, 0.84}, {0.12, 0.84}})}});
}

ContenutoPagina _oggettiInForme() {
  return pagina(
      QStringLiteral("1.3"), TavolaScuola::oggettiInForme, true,
      {{poligono({{0.5, 0.08}, {0.58, 0.55}, {0.42, 0.55}}),
        poligono({{0.3, 0.55}, {0.7, 0.55}, {0.7, 0.62}, {0.3, 0.62}}),
        poligono({{0.45, 0.62}, {0.55, 0.62}, {0.55, 0.83}, {0.45, 0.83}}), cerchio({0.5, 0.885}, 0.055)},
       {cerchio({0.5, 0.38}, 0.28), poligono({{0.36, 0.6}, {0.64, 0.6}, {0.64, 0.84}, {0.36, 0.84}}),
        cerchio({0.39, 0.45}, 0.07), cerchio({0.61, 0.45}, 0.07),
        poligono({{0.5, 0.53}, {0.54, 0.61}, {0.46, 0.61}})},
       {spirale(), retta({0.5, 0.6}, {0.5, 0.92}), ellisse({0.38, 0.78}, 0.11, 0.04, -0.5),
        ellisse({0.62, 0.74}, 0.11, 0.04, 0.5)}});
}

ContenutoPagina _solidi() {
  return pagina(
      QStringLiteral("1.4"), TavolaScuola::solidi, false,
      {{poligono({{0.5, 0.18}, {0.78, 0.34}, {0.78, 0.66}, {0.5, 0.82}, {0.22, 0.66}, {0.22, 0.34}}),
        retta({0.22, 0.34}, {0.5, 0.5}), retta({0.78, 0.34}, {0.5, 0.5}), retta({0.5, 0.5}, {0.5, 0.82})},
       {ellisse({0.5, 0.24}, 0.25, 0.08), retta({0.25, 0.24}, {0.25, 0.78}),
        retta({0.75, 0.24}, {0.75, 0.78}), ellisse({0.5, 0.78}, 0.25, 0.08, 0, 0, kPiGuide)},
       {retta({0.5, 0.12}, {0.23, 0.78}), retta({0.5, 0.12}, {0.77, 0.78}),
        ellisse({0.5, 0.78}, 0.27, 0.08, 0, 0, kPiGuide)}});
}

ContenutoPagina _luce() {
  return pagina(QStringLiteral("1.5"), TavolaScuola::luce, true,
                {{cerchio({0.45, 0.45}, 0.3), ellisse({0.45, 0.45}, 0.3, 0.12, -kPiGuide / 4, 0, kPiGuide)},
                 {cerchio({0.4, 0.42}, 0.22), ellisse({0.64, 0.64}, 0.24, 0.06)},
                 {cerchio({0.5, 0.5}, 0.32), ellisse({0.5, 0.5}, 0.26, 0.26, 0, 0.1, 1.9)}});
}

ContenutoPagina _valori() {
  Guide fasce;
  for (int k = 0; k < 5; ++k) {
    const std::vector<LineaGuida> fascia = _fascia(k + 1, 0.08 + 0.17 * k, 0.23 + 0.17 * k);
    fasce.insert(fasce.end(), fascia.begin(), fascia.end());
  }
  Guide reticolo{poligono({{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}})};
  for (const double v : {0.6, 0.8, 1.0, 1.2, 1.4}) {
    reticolo.push_back(v <= 1 + 1e-9 ? retta({0.2, v - 0.2}, {v - 0.2, 0.2})
                                     : retta({v - 0.8, 0.8}, {0.8, v - 0.8}));
  }
  for (const double w : {-0.4, -0.2, 0.0, 0.2, 0.4}) {
    reticolo.push_back(w <= 1e-9 ? retta({0.2, 0.2 - w}, {0.8 + w, 0.8})
                                 : retta({0.2 + w, 0.2}, {0.8, 0.8 - w}));
  }
  Guide sfera{cerchio({0.5, 0.5}, 0.3)};
  for (const double d : {0.06, 0.14, 0.22}) {
    const double r = std::sqrt(0.09 - d * d);
    sfera.push_back(ellisse({0.5, 0.5 + d}, r, 0.3 * r, 0, 0, kPiGuide));
  }
  return pagina(QStringLiteral("1.6"), TavolaScuola::valori, false, {fasce, reticolo, sfera});
}

ContenutoPagina _unPunto() {
  Guide primo{retta({0.05, 0.3}, {0.95, 0.3})};
  accoda(primo, scatolaUnPunto(faccia(0.2, 0.55, 0.48, 0.82), {0.62, 0.3}, 0.4));
  Guide terzo{retta({0.05, 0.5}, {0.95, 0.5})};
  accoda(terzo, scatolaUnPunto(faccia(0.08, 0.66, 0.3, 0.88), {0.48, 0.5}, 0.4));
  accoda(terzo, scatolaUnPunto(faccia(0.66, 0.1, 0.9, 0.32), {0.48, 0.5}, 0.4));
  return pagina(QStringLiteral("1.7"), TavolaScuola::prospettiva, false,
                {primo,
                 {retta({0.05, 0.35}, {0.95, 0.35}), retta({0.08, 0.95}, {0.5, 0.35}),
                  retta({0.92, 0.95}, {0.5, 0.35}), retta({0.5, 0.95}, {0.5, 0.5})},
                 terzo});
}

ContenutoPagina _duePunti() {
  Guide primo{retta({0.02, 0.25}, {0.98, 0.25})};
  accoda(primo, scatolaDuePunti({0.5, 0.45}, {0.5, 0.72}, {0.98, 0.25}, {0.02, 0.25}));
  Guide secondo{retta({0.02, 0.72}, {0.98, 0.72})};
  accoda(secondo, scatolaDuePunti({0.45, 0.25}, {0.45, 0.55}, {0.98, 0.72}, {0.02, 0.72}));
  Guide terzo{retta({0.02, 0.5}, {0.98, 0.5})};
  accoda(terzo, scatolaDuePunti({0.55, 0.2}, {0.55, 0.85}, {0.98, 0.5}, {0.02, 0.5}, 0.35, 0.3));
  return pagina(QStringLiteral("1.8"), TavolaScuola::duePunti, true, {primo, secondo, terzo});
}

ContenutoPagina _volto() {
  const LineaGuida ovale = ellisse({0.5, 0.5}, 0.26, 0.36);
  return pagina(QStringLiteral("1.9"), TavolaScuola::volto, true,
                {{ovale, retta({0.5, 0.1}, {0.5, 0.9}), retta({0.2, 0.5}, {0.8, 0.5})},
                 {ovale, ellisse({0.39, 0.5}, 0.07, 0.03), ellisse({0.61, 0.5}, 0.07, 0.03),
                  retta({0.45, 0.64}, {0.55, 0.64}), retta({0.4, 0.74}, {0.6, 0.74})},
                 {ovale, ellisse({0.5, 0.5}, 0.1, 0.36, 0, -kPiGuide / 2, kPiGuide / 2),
                  ellisse({0.5, 0.5}, 0.26, 0.07, 0, 0, kPiGuide)}});
}

ContenutoPagina _maniPiedi() {
  return pagina(
      QStringLiteral("1.10"), TavolaScuola::maniPiedi, true,
      {{poligono({{0.32, 0.48}, {0.64, 0.48}, {0.64, 0.82}, {0.32, 0.82}}), retta({0.36, 0.48}, {0.35, 0.28}),
        retta({0.45, 0.48}, {0.45, 0.18}), retta({0.54, 0.48}, {0.55, 0.2}), retta({0.62, 0.48}, {0.65, 0.3}),
        retta({0.32, 0.66}, {0.15, 0.5})},
       {poligono({{0.3, 0.85}, {0.3, 0.3}, {0.36, 0.15}, {0.62, 0.15}, {0.68, 0.3}, {0.68, 0.85}}),
        retta({0.3, 0.5}, {0.68, 0.5}), retta({0.3, 0.62}, {0.14, 0.42})},
       {poligono(
            {{0.15, 0.78}, {0.35, 0.4}, {0.52, 0.4}, {0.58, 0.6}, {0.88, 0.7}, {0.88, 0.8}, {0.15, 0.8}}),
        cerchio({0.44, 0.44}, 0.06)}});
}

ContenutoPagina _movimento() {
  return pagina(
      QStringLiteral("1.11"), TavolaScuola::movimento, true,
      {{ellisse({0.9, 0.5}, 0.55, 0.42, 0, 0.72 * kPiGuide, 1.28 * kPiGuide)},
       {cerchio({0.5, 0.15}, 0.07), retta({0.5, 0.22}, {0.46, 0.52}), retta({0.34, 0.3}, {0.62, 0.26}),
        retta({0.34, 0.3}, {0.22, 0.48}), retta({0.62, 0.26}, {0.78, 0.12}),
        retta({0.38, 0.52}, {0.56, 0.55}), retta({0.4, 0.53}, {0.32, 0.9}), retta({0.54, 0.55}, {0.7, 0.88})},
       {ellisse({0.5, 0.14}, 0.07, 0.09), ellisse({0.5, 0.38}, 0.13, 0.14, -0.2),
        ellisse({0.5, 0.66}, 0.11, 0.08, 0.25),
        ellisse({0.8, 0.45}, 0.32, 0.4, 0, 0.8 * kPiGuide, 1.2 * kPiGuide)}});
}

ContenutoPagina _daReference() {
  const LineaGuida sagoma{{0.5, 0.1},   {0.55, 0.15}, {0.56, 0.24}, {0.62, 0.3},  {0.8, 0.33}, {0.97, 0.47},
                          {0.78, 0.43}, {0.6, 0.45},  {0.56, 0.56}, {0.68, 0.92}, {0.5, 0.68}, {0.32, 0.92},
                          {0.44, 0.56}, {0.4, 0.45},  {0.22, 0.43}, {0.03, 0.47}, {0.2, 0.33}, {0.38, 0.3},
                          {0.44, 0.24}, {0.45, 0.15}, {0.5, 0.1}};
  return pagina(QStringLiteral("1.12"), TavolaScuola::daReference, true,
                {{sagoma},
                 {ellisse({0.37, 0.4}, 0.13, 0.13, 0, kPiGuide, 2 * kPiGuide),
                  ellisse({0.63, 0.4}, 0.13, 0.13, 0, kPiGuide, 2 * kPiGuide), retta({0.24, 0.4}, {0.5, 0.8}),
                  retta({0.76, 0.4}, {0.5, 0.8})},
                 {onda(0.08, 0.92, 0.4, 1.5), onda(0.08, 0.92, 0.62, 1.5)}});
}

}  // namespace

std::vector<std::pair<QString, ContenutoPagina>> catalogoDisegno() {
  return {{QStringLiteral("1.1"), _lineaSicura()},    {QStringLiteral("1.2"), _formeBase()},
          {QStringLiteral("1.3"), _oggettiInForme()}, {QStringLiteral("1.4"), _solidi()},
          {QStringLiteral("1.5"), _luce()},           {QStringLiteral("1.6"), _valori()},
          {QStringLiteral("1.7"), _unPunto()},        {QStringLiteral("1.8"), _duePunti()},
          {QStringLiteral("1.9"), _volto()},          {QStringLiteral("1.10"), _maniPiedi()},
          {QStringLiteral("1.11"), _movimento()},     {QStringLiteral("1.12"), _daReference()}};
}

namespace {

constexpr double kSenzaLimite = 1'000'000'000;

MissioneMacchinetta m(const QString& numero, int n, std::optional<AgoScuola> ago, double voltMin,
                      double voltMax, int tratti, double velocitaMin = 0, double velocitaMax = kSenzaLimite) {
  return missionePagina(numero, n, ago, voltMin, voltMax, tratti, velocitaMin, velocitaMax);
}

ContenutoPagina conMissioni(const QString& numero, TavolaScuola tavola,
                            std::vector<MissioneMacchinetta> (*missioni)(const QString&)) {
  ContenutoPagina contenuto = letturaPagina(numero, tavola);
  contenuto.missioni = missioni(numero);
  return contenuto;
}

ContenutoPagina _agoNellaPelle() {
  return paginaDiScelte(QStringLiteral("3.1"), TavolaScuola::sezionePelle, {1, 2, 0, 1, 2});
}

ContenutoPagina _aghi() {
  return conMissioni(QStringLiteral("3.5"), TavolaScuola::gruppiAghi, [](const QString& p) {
    return std::vector<MissioneMacchinetta>{m(p, 1, AgoScuola::rl7, 0, 99, 1),
                                            m(p, 2, AgoScuola::rm9, 0, 99, 1),
                                            m(p, 3, AgoScuola::mg7, 0, 99, 1)};
  });
}

ContenutoPagina _voltaggio() {
  return conMissioni(QStringLiteral("3.6"), TavolaScuola::trattoMacchinetta, [](const QString& p) {
    return std::vector<MissioneMacchinetta>{m(p, 1, std::nullopt, 5.5, 6.5, 1),
                                            m(p, 2, std::nullopt, 7.0, 8.0, 1),
                                            m(p, 3, std::nullopt, 8.5, 9.5, 1)};
  });
}

ContenutoPagina _igiene() {
  return paginaDiScelte(QStringLiteral("3.7"), TavolaScuola::postazione, {1, 1, 0, 1, 2});
}

ContenutoPagina _pelle() {
  return conMissioni(QStringLiteral("4.1"), TavolaScuola::tecPelle, [](const QString& p) {
    return std::vector<MissioneMacchinetta>{m(p, 1, AgoScuola::mg7, 8.0, 9.0, 1),
                                            m(p, 2, AgoScuola::rm9, 6.0, 7.0, 3),
                                            m(p, 3, AgoScuola::rl7, 7.0, 8.0, 1, 0, 45)};
  });
}

ContenutoPagina _lineaTecnica() {
  return conMissioni(QStringLiteral("4.2"), TavolaScuola::tecLinea, [](const QString& p) {
    return std::vector<MissioneMacchinetta>{m(p, 1, AgoScuola::rl7, 7.5, 8.5, 3),
                                            m(p, 2, AgoScuola::rl7, 6.5, 7.5, 1, 0, 40),
                                            m(p, 3, AgoScuola::rl7, 8.5, 9.5, 1, 60)};
  });
}

ContenutoPagina _riempimento() {
  return conMissioni(QStringLiteral("4.3"), TavolaScuola::tecRiempimento, [](const QString& p) {
    return std::vector<MissioneMacchinetta>{m(p, 1, AgoScuola::mg7, 7.5, 8.5, 6),
                                            m(p, 2, AgoScuola::rm9, 7.5, 8.5, 4),
                                            m(p, 3, AgoScuola::mg7, 8.5, 9.5, 3)};
  });
}

ContenutoPagina _frusta() {
  return conMissioni(QStringLiteral("4.4"), TavolaScuola::tecFrusta, [](const QString& p) {
    return std::vector<MissioneMacchinetta>{m(p, 1, AgoScuola::rm9, 6.0, 7.0, 5, 50),
                                            m(p, 2, AgoScuola::rs9, 6.0, 7.0, 5, 50),
                                            m(p, 3, AgoScuola::rm9, 6.5, 7.5, 5, 70)};
  });
}

ContenutoPagina _strisciata() {
  return conMissioni(QStringLiteral("4.5"), TavolaScuola::tecStrisciata, [](const QString& p) {
    return std::vector<MissioneMacchinetta>{m(p, 1, AgoScuola::rm9, 5.5, 6.5, 4, 80),
                                            m(p, 2, AgoScuola::mg7, 5.5, 6.5, 4, 80),
                                            m(p, 3, AgoScuola::rm9, 6.0, 7.0, 6, 100)};
  });
}

ContenutoPagina _rs() {
  return conMissioni(QStringLiteral("4.6"), TavolaScuola::tecRs, [](const QString& p) {
    return std::vector<MissioneMacchinetta>{m(p, 1, AgoScuola::rs9, 6.0, 7.0, 6),
                                            m(p, 2, AgoScuola::rs9, 6.5, 7.5, 6, 0, 60),
                                            m(p, 3, AgoScuola::rs9, 5.5, 6.5, 4, 60)};
  });
}

ContenutoPagina _morbido() {
  return conMissioni(QStringLiteral("4.7"), TavolaScuola::tecMorbido, [](const QString& p) {
    return std::vector<MissioneMacchinetta>{m(p, 1, AgoScuola::rm9, 5.0, 6.0, 6, 0, 50),
                                            m(p, 2, AgoScuola::mg7, 5.0, 6.0, 6, 0, 50),
                                            m(p, 3, AgoScuola::rm9, 5.5, 6.5, 8, 0, 40)};
  });
}

ContenutoPagina _colore() {
  return conMissioni(QStringLiteral("4.8"), TavolaScuola::tecColore, [](const QString& p) {
    return std::vector<MissioneMacchinetta>{m(p, 1, AgoScuola::mg7, 8.0, 9.0, 4),
                                            m(p, 2, AgoScuola::rm9, 8.0, 9.0, 4),
                                            m(p, 3, AgoScuola::rm9, 8.5, 9.5, 4, 0, 50)};
  });
}

}  // namespace

std::vector<std::pair<QString, ContenutoPagina>> catalogoMacchinettaETecniche() {
  return {{QStringLiteral("3.1"), _agoNellaPelle()}, {QStringLiteral("3.5"), _aghi()},
          {QStringLiteral("3.6"), _voltaggio()},     {QStringLiteral("3.7"), _igiene()},
          {QStringLiteral("4.1"), _pelle()},         {QStringLiteral("4.2"), _lineaTecnica()},
          {QStringLiteral("4.3"), _riempimento()},   {QStringLiteral("4.4"), _frusta()},
          {QStringLiteral("4.5"), _strisciata()},    {QStringLiteral("4.6"), _rs()},
          {QStringLiteral("4.7"), _morbido()},       {QStringLiteral("4.8"), _colore()}};
}

QString radicePagina(const QString& numero) {
  return QStringLiteral("scuola_libro.c") + QString(numero).replace(QLatin1Char('.'), QLatin1Char('_'));
}

ContenutoPagina letturaPagina(const QString& numero, TavolaScuola tavola) {
  const QString stem = radicePagina(numero);
  ContenutoPagina contenuto;
  for (int i = 1; i <= 5; ++i)
    contenuto.paragrafi.push_back(stem + QStringLiteral("_par") + QString::number(i));
  contenuto.tavola = tavola;
  contenuto.didascalia = stem + QStringLiteral("_tavola");
  return contenuto;
}

Domanda sceltaPagina(const QString& numero, int n, int giusta) {
  const QString chiave = radicePagina(numero) + QStringLiteral("_d") + QString::number(n);
  return {.testo = chiave,
          .risposte = {chiave + QStringLiteral("_r1"), chiave + QStringLiteral("_r2"),
                       chiave + QStringLiteral("_r3")},
          .giusta = giusta,
          .perche = chiave + QStringLiteral("_perche")};
}

Domanda posaPagina(const QString& numero, int n, lezione::PosaCorpo bersaglio) {
  const QString chiave = radicePagina(numero) + QStringLiteral("_p") + QString::number(n);
  return {.posa = std::move(bersaglio),
          .testo = chiave,
          .giusta = 0,
          .perche = chiave + QStringLiteral("_perche")};
}

ContenutoPagina paginaDiScelte(const QString& numero, TavolaScuola tavola, const std::vector<int>& giuste) {
  ContenutoPagina contenuto = letturaPagina(numero, tavola);
  for (std::size_t n = 0; n < giuste.size(); ++n)
    contenuto.domande.push_back(sceltaPagina(numero, int(n) + 1, giuste[n]));
  return contenuto;
}

MissioneMacchinetta missionePagina(const QString& numero, int n, std::optional<AgoScuola> ago, double voltMin,
                                   double voltMax, int tratti, double velocitaMin, double velocitaMax) {
  return {.testo = radicePagina(numero) + QStringLiteral("_m") + QString::number(n),
          .ago = ago,
          .voltMin = voltMin,
          .voltMax = voltMax,
          .tratti = tratti,
          .velocitaMin = velocitaMin,
          .velocitaMax = velocitaMax};
}

const ContenutoPagina* contenutoPagina(const QString& chiave) {
  // Every page of the six stages; a key of no page opens in preparation.
  static const std::map<QString, ContenutoPagina> catalogo = [] {
    std::map<QString, ContenutoPagina> pagine;
    for (auto catalogo : {&catalogoDisegno, &catalogoCorpo, &catalogoMacchinettaETecniche, &catalogoMacchine,
                          &catalogoFlussi, &catalogoMestiere}) {
      for (auto& [numero, contenuto] : catalogo()) pagine.emplace(numero, std::move(contenuto));
    }
    return pagine;
  }();
  const auto trovata = catalogo.find(chiave);
  return trovata == catalogo.end() ? nullptr : &trovata->second;
}

}  // namespace orv::ui

#pragma once

// What a lesson page holds: its reading (paragraph keys and the plate's caption) and its
// one list of exercises (tracings, questions or machine missions), with the free-drawing
// brief of some tracing pages. Looked up by page key; a page whose content is not written
// yet has none and opens as "in preparation".

#include <QPointF>
#include <QString>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_dati.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/macchine/scuola_macchine_dati.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_aghi.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_vista.h"

namespace orv::ui {

struct EsercizioRicalco {
  QString testo{};
  // The lines to trace, in the unit square (y down); each at least two points.
  std::vector<std::vector<QPointF>> guide{};
};

struct Domanda {
  // The target of a body question (a pose, a zone to find, an ageing class).
  std::optional<lezione::PosaCorpo> posa{};
  QString testo{};
  // The three answers of a choice question; empty for the other forms.
  std::vector<QString> risposte{};
  int giusta = 0;
  QString perche{};
  // The machine of a find-the-part question.
  std::optional<MacchinaScuola> macchina{};
  // The part or zone sought, for the {pezzo} of the question.
  std::optional<QString> nome{};

  // Find the part on the machine's drawing; the right answer is its position.
  static Domanda trova(MacchinaScuola macchina, int pezzo);
  // Find the zone on the body: placing a design on it alone, in any direction, is right.
  static Domanda trovaZona(ZonaCorpo zona);
};

struct MissioneMacchinetta {
  QString testo{};
  // The needle to use; none accepts any.
  std::optional<AgoScuola> ago{};
  double voltMin = 0;
  double voltMax = 0;
  int tratti = 0;
  double velocitaMin = 0;
  double velocitaMax = 1'000'000'000;
};

struct ContenutoPagina {
  std::vector<QString> paragrafi{};
  // The plate of the reading, above its caption.
  TavolaScuola tavola = TavolaScuola::lineaSicura;
  QString didascalia{};
  std::vector<EsercizioRicalco> ricalchi{};
  std::vector<Domanda> domande{};
  std::vector<MissioneMacchinetta> missioni{};
  std::optional<QString> libero{};

  // Tracings, questions and missions; the free drawing is not counted.
  int numeroEsercizi() const { return static_cast<int>(ricalchi.size() + domande.size() + missioni.size()); }
};

// The body zones, in their declaration order, whose tattoos age that way.
std::vector<ZonaCorpo> zoneChe(Invecchia invecchia);

// Tracing guides in the unit square (y down, angles turning clockwise on screen).
using LineaGuida = std::vector<QPointF>;
LineaGuida retta(QPointF da, QPointF a);
// 81 points of a sine wave of amplitude 0.1 that first moves down.
LineaGuida onda(double xDa, double xA, double yCentro, double giri = 2);
// 73 points from the top, clockwise, ending where it began.
LineaGuida cerchio(QPointF centro, double raggio);
// 73 points of an ellipse arc from `da` to `a`, turned clockwise by `angolo`.
LineaGuida ellisse(QPointF centro, double raggioX, double raggioY, double angolo = 0, double da = 0,
                   double a = 2 * std::numbers::pi);
// The points and the first again; none given is none returned.
LineaGuida poligono(const std::vector<QPointF>& punti);
// 121 points winding clockwise outward from (0.53, 0.36) to (0.28, 0.36).
LineaGuida spirale();
// 41 points from (0.42, 0.1) down to (0.55, 0.9), bulging right.
LineaGuida _lineaDiCentro();
// n upright segments from y 0.3 to 0.7, each in the middle of its share of the band.
std::vector<LineaGuida> _fascia(int n, double xDa, double xA);

// The drawing stage (pages 1.1 to 1.12) by key, in the book's order: five paragraphs, a
// plate and three tracings each, and on seven pages a free drawing for the coach.
std::vector<std::pair<QString, ContenutoPagina>> catalogoDisegno();

// Pages 3.1 and 3.5 to 3.7 of the machine stage and the technique stage (4.1 to 4.8).
std::vector<std::pair<QString, ContenutoPagina>> catalogoMacchinettaETecniche();

// What the stages' pages are built from. The stem of a page's keys: "scuola_libro.c2_6".
QString radicePagina(const QString& numero);
// The reading of a page: paragraphs stem + "_par1" to "_par5", the plate, caption "_tavola".
ContenutoPagina letturaPagina(const QString& numero, TavolaScuola tavola);
// The n-th choice question (from 1): stem + "_d<n>", its answers "_r1" to "_r3" and "_perche".
Domanda sceltaPagina(const QString& numero, int n, int giusta);
// The n-th body question (from 1): stem + "_p<n>" and "_perche".
Domanda posaPagina(const QString& numero, int n, lezione::PosaCorpo bersaglio);
// A page of choice questions with these right answers, in order.
ContenutoPagina paginaDiScelte(const QString& numero, TavolaScuola tavola, const std::vector<int>& giuste);
// The n-th mission (from 1): stem + "_m<n>".
MissioneMacchinetta missionePagina(const QString& numero, int n, std::optional<AgoScuola> ago, double voltMin,
                                   double voltMax, int tratti, double velocitaMin, double velocitaMax);

// The page's content, the same object at every lookup; none for a key of no written page.
const ContenutoPagina* contenutoPagina(const QString& chiave);

}  // namespace orv::ui

#pragma once

// What a lesson page holds: its reading (paragraph keys and the plate's caption) and its
// one list of exercises (tracings, questions or machine missions), with the free-drawing
// brief of some tracing pages. Looked up by page key; a page whose content is not written
// yet has none and opens as "in preparation".

#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_macchine_dati.h"

namespace orv::ui {

struct EsercizioRicalco {
  QString testo{};
  // The lines to trace, in the unit square (y down); each at least two points.
  std::vector<std::vector<QPointF>> guide{};
};

struct Domanda {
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
};

struct MissioneMacchinetta {
  QString testo{};
  double voltMin = 0;
  double voltMax = 0;
  int tratti = 0;
  double velocitaMin = 0;
  double velocitaMax = 1'000'000'000;
};

struct ContenutoPagina {
  std::vector<QString> paragrafi{};
  QString didascalia{};
  std::vector<EsercizioRicalco> ricalchi{};
  std::vector<Domanda> domande{};
  std::vector<MissioneMacchinetta> missioni{};
  std::optional<QString> libero{};

  // Tracings, questions and missions; the free drawing is not counted.
  int numeroEsercizi() const { return static_cast<int>(ricalchi.size() + domande.size() + missioni.size()); }
};

// The page's content, the same object at every lookup; none for a key of no written page.
const ContenutoPagina* contenutoPagina(const QString& chiave);

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_pagine_contenuto.h"

namespace orv::ui {

Domanda Domanda::trova(MacchinaScuola macchina, int pezzo) {
  return {.testo = QStringLiteral("scuola_libro.trova_consegna"),
          .risposte = {},
          .giusta = pezzo,
          .perche = servePezzoKey(macchina, pezzo),
          .macchina = macchina,
          .nome = nomePezzoKey(macchina, pezzo)};
}

const ContenutoPagina* contenutoPagina(const QString&) {
  // No page of the course has its content written yet: every page opens in preparation.
  return nullptr;
}

}  // namespace orv::ui

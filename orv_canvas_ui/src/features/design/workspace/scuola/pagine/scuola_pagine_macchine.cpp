#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_macchine.h"

namespace orv::ui {

namespace {

// Four parts to find, then the page's four choice questions with their right answers.
ContenutoPagina diMacchina(const QString& numero, TavolaScuola tavola, MacchinaScuola macchina,
                           std::vector<int> pezzi, std::vector<int> giuste) {
  ContenutoPagina contenuto = letturaPagina(numero, tavola);
  for (const int pezzo : pezzi) contenuto.domande.push_back(Domanda::trova(macchina, pezzo));
  for (std::size_t n = 0; n < giuste.size(); ++n)
    contenuto.domande.push_back(sceltaPagina(numero, int(n) + 1, giuste[n]));
  return contenuto;
}

ContenutoPagina _paginaBobine() {
  return diMacchina(QStringLiteral("3.2"), TavolaScuola::macchinaBobine, MacchinaScuola::bobine,
                    {int(PezzoBobine::viteContatto), int(PezzoBobine::bobine), int(PezzoBobine::mollaDietro),
                     int(PezzoBobine::condensatore)},
                    {0, 1, 2, 0});
}

ContenutoPagina _paginaRotativa() {
  return diMacchina(QStringLiteral("3.3"), TavolaScuola::macchinaRotativa, MacchinaScuola::rotativa,
                    {int(PezzoRotativa::eccentrico), int(PezzoRotativa::motore), int(PezzoRotativa::biella),
                     int(PezzoRotativa::attaccoRca)},
                    {0, 1, 0, 2});
}

ContenutoPagina _paginaPenna() {
  return diMacchina(QStringLiteral("3.4"), TavolaScuola::macchinaPenna, MacchinaScuola::penna,
                    {int(PezzoPenna::membrana), int(PezzoPenna::cartuccia), int(PezzoPenna::impugnatura),
                     int(PezzoPenna::motore)},
                    {1, 0, 2, 1});
}

}  // namespace

std::vector<std::pair<QString, ContenutoPagina>> catalogoMacchine() {
  return {{QStringLiteral("3.2"), _paginaBobine()},
          {QStringLiteral("3.3"), _paginaRotativa()},
          {QStringLiteral("3.4"), _paginaPenna()}};
}

}  // namespace orv::ui

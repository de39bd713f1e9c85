#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_flussi.h"

namespace orv::ui {

namespace {

ContenutoPagina _progetto() {
  return paginaDiScelte(QStringLiteral("5.1"), TavolaScuola::flussoProgetto, {1, 0, 2, 1, 2});
}
ContenutoPagina _stencilDelFlusso() {
  return paginaDiScelte(QStringLiteral("5.2"), TavolaScuola::flussoStencil, {1, 2, 0, 1, 2});
}
ContenutoPagina _seduta() {
  return paginaDiScelte(QStringLiteral("5.3"), TavolaScuola::flussoSeduta, {1, 0, 2, 1, 2});
}
ContenutoPagina _sedute() {
  return paginaDiScelte(QStringLiteral("5.4"), TavolaScuola::flussoSedute, {1, 0, 2, 1, 2});
}
ContenutoPagina _cura() {
  return paginaDiScelte(QStringLiteral("5.5"), TavolaScuola::flussoCura, {1, 2, 0, 1, 2});
}
ContenutoPagina _consenso() {
  return paginaDiScelte(QStringLiteral("5.6"), TavolaScuola::flussoConsenso, {1, 0, 2, 1, 2});
}

}  // namespace

std::vector<std::pair<QString, ContenutoPagina>> catalogoFlussi() {
  return {{QStringLiteral("5.1"), _progetto()}, {QStringLiteral("5.2"), _stencilDelFlusso()},
          {QStringLiteral("5.3"), _seduta()},   {QStringLiteral("5.4"), _sedute()},
          {QStringLiteral("5.5"), _cura()},     {QStringLiteral("5.6"), _consenso()}};
}

}  // namespace orv::ui

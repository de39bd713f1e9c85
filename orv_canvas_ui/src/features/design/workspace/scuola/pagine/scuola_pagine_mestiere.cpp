#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_mestiere.h"

namespace orv::ui {

namespace {

ContenutoPagina _portfolio() {
  return paginaDiScelte(QStringLiteral("6.1"), TavolaScuola::mestierePortfolio, {1, 0, 2, 1, 2});
}
ContenutoPagina _social() {
  return paginaDiScelte(QStringLiteral("6.2"), TavolaScuola::mestiereSocial, {1, 0, 1, 2, 0});
}
ContenutoPagina _prezzi() {
  return paginaDiScelte(QStringLiteral("6.3"), TavolaScuola::mestierePrezzi, {2, 0, 1, 2, 1});
}
ContenutoPagina _agenda() {
  return paginaDiScelte(QStringLiteral("6.4"), TavolaScuola::mestiereAgenda, {1, 1, 0, 2, 0});
}
ContenutoPagina _design() {
  return paginaDiScelte(QStringLiteral("6.5"), TavolaScuola::mestiereDesign, {2, 0, 1, 2, 2});
}
ContenutoPagina _studio() {
  return paginaDiScelte(QStringLiteral("6.6"), TavolaScuola::mestiereStudio, {1, 0, 2, 1, 0});
}

}  // namespace

std::vector<std::pair<QString, ContenutoPagina>> catalogoMestiere() {
  return {{QStringLiteral("6.1"), _portfolio()}, {QStringLiteral("6.2"), _social()},
          {QStringLiteral("6.3"), _prezzi()},    {QStringLiteral("6.4"), _agenda()},
          {QStringLiteral("6.5"), _design()},    {QStringLiteral("6.6"), _studio()}};
}

}  // namespace orv::ui

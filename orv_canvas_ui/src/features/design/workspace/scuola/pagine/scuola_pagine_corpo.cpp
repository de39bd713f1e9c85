#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_corpo.h"

#include <numbers>

namespace orv::ui {

namespace {

using Z = ZonaCorpo;
using lezione::PosaCorpo;

PosaCorpo su(std::vector<ZonaCorpo> zone, std::optional<VersoPosa> verso = std::nullopt) {
  return {.zone = std::move(zone), .verso = verso};
}

ContenutoPagina conDomande(const QString& numero, TavolaScuola tavola, std::vector<Domanda> domande) {
  ContenutoPagina contenuto = letturaPagina(numero, tavola);
  contenuto.domande = std::move(domande);
  return contenuto;
}

ContenutoPagina diPose(const QString& numero, TavolaScuola tavola, std::vector<PosaCorpo> pose) {
  std::vector<Domanda> domande;
  for (std::size_t n = 0; n < pose.size(); ++n) domande.push_back(posaPagina(numero, int(n) + 1, pose[n]));
  return conDomande(numero, tavola, std::move(domande));
}

ContenutoPagina _mappa() {
  const QString p = QStringLiteral("2.1");
  return conDomande(
      p, TavolaScuola::corpoMappa,
      {Domanda::trovaZona(Z::costato), Domanda::trovaZona(Z::puntaGomito), Domanda::trovaZona(Z::polpaccio),
       sceltaPagina(p, 1, 0), sceltaPagina(p, 2, 1), sceltaPagina(p, 3, 2)});
}

ContenutoPagina _flusso() {
  return diPose(QStringLiteral("2.2"), TavolaScuola::corpoFlusso,
                {su({Z::avambraccioInterno, Z::avambraccioEsterno}, VersoPosa::lungo),
                 su({Z::polpaccio}, VersoPosa::lungo), su({Z::costato, Z::fianco}, VersoPosa::lungo),
                 su({Z::colonna}, VersoPosa::lungo)});
}

ContenutoPagina _lato() {
  return diPose(
      QStringLiteral("2.3"), TavolaScuola::corpoLato,
      {su({Z::avambraccioEsterno}, VersoPosa::versoIlCorpo), su({Z::braccioEsterno}),
       su({Z::scapole, Z::colonna}, VersoPosa::testaInSu), su({Z::petto}, VersoPosa::versoIlCorpo)});
}

ContenutoPagina _curve() {
  return diPose(QStringLiteral("2.4"), TavolaScuola::corpoPieghe,
                {su({Z::puntaGomito}), su({Z::ginocchio}), su({Z::avambraccioInterno}, VersoPosa::lungo),
                 su({Z::spalla})});
}

ContenutoPagina _dimensione() {
  const QString p = QStringLiteral("2.5");
  return conDomande(
      p, TavolaScuola::corpoDimensione,
      {sceltaPagina(p, 1, 1), sceltaPagina(p, 2, 1), sceltaPagina(p, 3, 0), sceltaPagina(p, 4, 2)});
}

ContenutoPagina _invecchia() {
  const QString p = QStringLiteral("2.6");
  return conDomande(
      p, TavolaScuola::corpoInvecchia,
      {posaPagina(p, 1, su(zoneChe(Invecchia::consuma))), posaPagina(p, 2, su(zoneChe(Invecchia::stabile))),
       sceltaPagina(p, 1, 0), sceltaPagina(p, 2, 1), sceltaPagina(p, 3, 1)});
}

ContenutoPagina _manica() {
  return diPose(QStringLiteral("2.7"), TavolaScuola::corpoManica,
                {su({Z::spalla}), su({Z::braccioEsterno}, VersoPosa::lungo),
                 su({Z::avambraccioEsterno}, VersoPosa::lungo), su({Z::pieGomito})});
}

ContenutoPagina _stencil() {
  constexpr double pi = std::numbers::pi;
  ContenutoPagina contenuto = letturaPagina(QStringLiteral("2.8"), TavolaScuola::corpoStencil);
  const QString stem = radicePagina(QStringLiteral("2.8"));
  contenuto.ricalchi = {
      {stem + QStringLiteral("_es1"),
       {ellisse({0.5, 0.3}, 0.38, 0.1, 0, 0, pi), ellisse({0.5, 0.62}, 0.38, 0.1, 0, 0, pi)}},
      {stem + QStringLiteral("_es2"), {_lineaDiCentro()}},
      {stem + QStringLiteral("_es3"),
       {ellisse({0.5, 0.15}, 0.4, 0.06, 0, 0, pi),
        {{0.2, 0.25}, {0.27, 0.62}, {0.34, 0.27}},
        {{0.43, 0.27}, {0.5, 0.82}, {0.57, 0.27}},
        {{0.66, 0.27}, {0.73, 0.62}, {0.8, 0.25}}}}};
  return contenuto;
}

}  // namespace

std::vector<std::pair<QString, ContenutoPagina>> catalogoCorpo() {
  return {{QStringLiteral("2.1"), _mappa()},      {QStringLiteral("2.2"), _flusso()},
          {QStringLiteral("2.3"), _lato()},       {QStringLiteral("2.4"), _curve()},
          {QStringLiteral("2.5"), _dimensione()}, {QStringLiteral("2.6"), _invecchia()},
          {QStringLiteral("2.7"), _manica()},     {QStringLiteral("2.8"), _stencil()}};
}

}  // namespace orv::ui

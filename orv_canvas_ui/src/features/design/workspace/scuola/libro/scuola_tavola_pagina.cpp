#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_tavola_pagina.h"

#include <QVBoxLayout>
#include <optional>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_testo_intero.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_vista.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/macchine/scuola_macchine_vista.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_aghi.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_disegno.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_flusso.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_forme.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_macchinetta.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

namespace {

using T = TavolaScuola;

// The key a plate's own screen carries.
QString chiaveSchermo(TavolaScuola tavola) {
  switch (tavola) {
    case T::corpoMappa:
      return QStringLiteral("libro:tavola.corpo.mappa");
    case T::corpoFlusso:
      return QStringLiteral("libro:tavola.corpo.flusso");
    case T::corpoLato:
      return QStringLiteral("libro:tavola.corpo.lato");
    case T::corpoPieghe:
      return QStringLiteral("libro:tavola.corpo.pieghe");
    case T::corpoInvecchia:
      return QStringLiteral("libro:tavola.corpo.invecchia");
    case T::corpoManica:
      return QStringLiteral("libro:tavola.corpo.manica");
    case T::corpoStencil:
      return QStringLiteral("libro:tavola.stencil");
    default:
      return QStringLiteral("libro:tavola.") + nomeTavola(tavola);
  }
}

// The body plate's mode of the six body lesson plates, none for the others.
std::optional<ModoCorpo> modoDellaTavola(TavolaScuola tavola) {
  switch (tavola) {
    case T::corpoMappa:
      return ModoCorpo::mappa;
    case T::corpoFlusso:
      return ModoCorpo::flusso;
    case T::corpoLato:
      return ModoCorpo::lato;
    case T::corpoPieghe:
      return ModoCorpo::pieghe;
    case T::corpoInvecchia:
      return ModoCorpo::invecchia;
    case T::corpoManica:
      return ModoCorpo::manica;
    default:
      return std::nullopt;
  }
}

}  // namespace

TavolaScuolaVista::TavolaScuolaVista(TavolaScuola tavola, std::uint32_t colore, QWidget* parent)
    : QWidget(parent), tavola_(tavola) {
  setObjectName(QStringLiteral("libro:tavola_vista"));
  altezzaDallaLarghezza(*this);
  auto* colonna = new QVBoxLayout(this);
  colonna->setContentsMargins(0, 0, 0, 0);
  const std::shared_ptr<const S> testi = S::current();
  std::vector<QString> etichette;
  for (const QString& chiave : etichetteTavola(tavola)) etichette.push_back(testi->t(chiave));
  if (tavolaDipinta(tavola)) {
    contenuto_ = new CorniceTavola(QStringLiteral("libro:tavola.") + nomeTavola(tavola),
                                   pittoreTavola(tavola, colore, std::move(etichette)), this);
  } else if (tavola == T::prospettiva) {
    contenuto_ = new TavolaProspettiva(colore, this);
  } else if (tavola == T::luce) {
    contenuto_ = new TavolaLuce(colore, this);
  } else if (const std::optional<ModoCorpo> modo = modoDellaTavola(tavola)) {
    contenuto_ = new TavolaCorpo(*modo, colore, nullptr, this);
  } else if (tavola == T::corpoStencil) {
    contenuto_ = new TavolaStencilAvvolto(colore, nullptr, this);
  } else if (tavola == T::corpoDimensione) {
    contenuto_ = new TavolaDimensione(colore, this);
  } else if (tavola == T::gruppiAghi) {
    contenuto_ = new TavolaAghi(colore, this);
  } else if (tavola == T::sezionePelle) {
    contenuto_ = new TavolaPelle(colore, this);
  } else if (tavola == T::trattoMacchinetta) {
    contenuto_ = new TavolaTratto(colore, this);
  } else if (tavola == T::postazione) {
    contenuto_ = new TavolaPostazione(colore, this);
  } else if (!passiTavola(tavola).empty()) {
    contenuto_ = new TavolaPassi(tavola, colore, this);
  } else if (tavola == T::macchinaBobine) {
    contenuto_ = new TavolaMacchina(MacchinaScuola::bobine, colore, nullptr, this);
  } else if (tavola == T::macchinaRotativa) {
    contenuto_ = new TavolaMacchina(MacchinaScuola::rotativa, colore, nullptr, this);
  } else if (tavola == T::macchinaPenna) {
    contenuto_ = new TavolaMacchina(MacchinaScuola::penna, colore, nullptr, this);
  } else {
    // A screen whose plate is not written yet: its own frame, empty.
    contenuto_ = new CorniceTavola(chiaveSchermo(tavola), nullptr, this);
  }
  colonna->addWidget(contenuto_);
}

int TavolaScuolaVista::heightForWidth(int width) const {
  return contenuto_->hasHeightForWidth() ? contenuto_->heightForWidth(width)
                                         : contenuto_->sizeHint().height();
}

}  // namespace orv::ui

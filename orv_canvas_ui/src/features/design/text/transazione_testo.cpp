#include "orv_canvas_ui/src/features/design/text/transazione_testo.h"

#include <utility>

#include "orv_canvas_ui/src/features/design/text/testo_identico.h"

namespace orv::ui {

TransazioneTesto::TransazioneTesto(const TextElement* base, TextElementPtr vivo, int indice, QString layerId,
                                   MotivoTransazione motivo, std::int64_t tempo)
    : idTesto(vivo->id),
      motivo(motivo),
      layerId(std::move(layerId)),
      indice(indice),
      inizio(*vivo),
      base(base ? std::optional<TextElement>(*base) : std::nullopt),
      vivo(std::move(vivo)),
      ultimoTocco(tempo) {}

bool TransazioneTesto::nulla() const {
  return motivo == MotivoTransazione::trasformazione ? trasformazioneNulla(inizio, *vivo)
                                                     : testoIdentico(inizio, *vivo);
}

std::optional<EsitoTransazione> TransazioneTesto::chiudi() const {
  if (nulla()) return std::nullopt;
  EsitoTransazione esito{
      .idTesto = idTesto, .layerId = layerId, .indice = indice, .prima = inizio, .dopo = *vivo};
  if (motivo == MotivoTransazione::trasformazione) {
    const TextElement* contenuto = base ? &*base : nullptr;
    esito.prima = *componiSuBaseContenuto(contenuto, inizio);
    esito.dopo = *componiSuBaseContenuto(contenuto, *vivo);
  }
  return esito;
}

TextElement TransazioneTesto::annulla() {
  vivo->assegnaDa(inizio);
  return inizio;
}

bool TransazioneTesto::rafficaScaduta(std::int64_t tempo) const {
  return tempo - ultimoTocco >= kRafficaUs;
}

}  // namespace orv::ui

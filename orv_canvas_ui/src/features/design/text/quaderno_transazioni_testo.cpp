#include "orv_canvas_ui/src/features/design/text/quaderno_transazioni_testo.h"

#include <utility>

#include "orv_canvas_ui/src/features/design/text/transazione_testo.h"

namespace orv::ui {

std::optional<EsitoTransazione> QuadernoTransazioniTesto::apri(const TextElement* base,
                                                               const TextElementPtr& vivo, int indice,
                                                               const QString& layerId,
                                                               MotivoTransazione motivo, std::int64_t tempo) {
  std::optional<EsitoTransazione> esito = chiudi();
  aperta_ = std::make_shared<TransazioneTesto>(base, vivo, indice, layerId, motivo, tempo);
  return esito;
}

std::optional<EsitoTransazione> QuadernoTransazioniTesto::apriOProlunga(const TextElementPtr& vivo,
                                                                        int indice, const QString& layerId,
                                                                        std::int64_t tempo) {
  if (aperta_ && aperta_->motivo == MotivoTransazione::proprieta && aperta_->idTesto == vivo->id) {
    aperta_->ultimoTocco = tempo;
    return std::nullopt;
  }
  return apri(nullptr, vivo, indice, layerId, MotivoTransazione::proprieta, tempo);
}

std::optional<EsitoTransazione> QuadernoTransazioniTesto::chiudiSeRafficaScaduta(std::int64_t tempo) {
  if (!aperta_ || !aperta_->rafficaScaduta(tempo)) return std::nullopt;
  return chiudi();
}

std::optional<EsitoTransazione> QuadernoTransazioniTesto::chiudi() {
  const std::shared_ptr<TransazioneTesto> aperta = std::exchange(aperta_, nullptr);
  return aperta ? aperta->chiudi() : std::nullopt;
}

std::shared_ptr<TransazioneTesto> QuadernoTransazioniTesto::annulla() {
  std::shared_ptr<TransazioneTesto> aperta = std::exchange(aperta_, nullptr);
  if (aperta) aperta->annulla();
  return aperta;
}

}  // namespace orv::ui

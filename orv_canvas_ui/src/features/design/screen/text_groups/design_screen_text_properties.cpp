#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_text_properties.h"

#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_text_transform.h"
#include "orv_canvas_ui/src/features/design/text/transazione_testo.h"

namespace orv::ui {

void DesignScreenTextProperties::_voceProprietaTestoSubito(const TextElementPtr& text,
                                                           const std::function<void(TextElement&)>& change) {
  DesignScreenTextTransform transform(s_);
  s_._chiaveRafficaTesto.reset();
  transform._apriTransazioneTesto(text, MotivoTransazione::proprieta);
  change(*text);
  transform._committaTransazioneTesto();
}

void DesignScreenTextProperties::_rafficaProprietaTesto(const TextElementPtr& text, const QString& key,
                                                        const std::function<void(TextElement&)>& change) {
  DesignScreenTextTransform transform(s_);
  const std::optional<SedeDelTesto> sede = transform._sedeDelTesto(text);
  if (!sede) {
    change(*text);
    return;
  }
  const std::int64_t now = s_._timers().nowMicros();
  QuadernoTransazioniTesto& quaderno = s_._quadernoTransazioniTesto;
  const TransazioneTesto* open = quaderno.aperta();
  const auto deposit = [&](const std::optional<EsitoTransazione>& esito) {
    if (esito) transform._depositaVoceTesto(*esito);
  };
  if (!open || open->motivo != MotivoTransazione::proprieta) {
    transform._committaContenutoPendentePrimaDellaProprieta(text);
  } else if (open->idTesto == text->id && s_._chiaveRafficaTesto == key) {
    deposit(quaderno.chiudiSeRafficaScaduta(now));
    if (!quaderno.aperta()) transform._committaContenutoPendentePrimaDellaProprieta(text);
  } else {
    deposit(quaderno.chiudi());
    transform._committaContenutoPendentePrimaDellaProprieta(text);
  }
  s_._chiaveRafficaTesto = key;
  deposit(quaderno.apriOProlunga(text, sede->indice, sede->layerId, now));
  change(*text);
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/workspace/bridge/modifica_state.h"

#include "orv_canvas_ui/src/host/canvas_host_config.h"

namespace orv::ui {
namespace {

bool pieno(const std::optional<QString>& text) {
  return text && !text->isEmpty();
}

}  // namespace

ModificaState ModificaState::copyWith(const Cambio& c) const {
  ModificaState out = *this;
  if (c.caricamentoSessione) out.caricamentoSessione = *c.caricamentoSessione;
  if (c.errore) out.errore = c.errore;
  if (c.erroreKind) out.erroreKind = c.erroreKind;
  if (c.esito) out.esito = *c.esito;
  if (c.inCorso) out.inCorso = *c.inCorso;
  if (c.refs) out.refs = *c.refs;
  if (c.refsSpuntati) out.refsSpuntati = *c.refsSpuntati;
  if (c.sessioneScaduta) out.sessioneScaduta = *c.sessioneScaduta;
  if (c.slotNuovo) out.slotNuovo = c.slotNuovo;
  if (c.tier) out.tier = *c.tier;
  if (c.pulisciErrore) {
    out.errore.reset();
    out.erroreKind.reset();
  }
  if (c.pulisciSlot) out.slotNuovo.reset();
  return out;
}

bool ModificaState::puoContinuareLaSessione() const {
  return !sessioneScaduta && pieno(sessionId) && pieno(ultimoRisultato);
}

void ModificaNotifier::apri(const std::optional<QString>& ultimoRisultato, const QString& immagineId,
                            const QString& lavoroId, const QString& promptOriginale,
                            const std::vector<AiComposeRef>& refs, const std::optional<QString>& sessionId,
                            ImageGenTier tier) {
  ModificaState next;
  next.aperto = true;
  next.immagineId = immagineId;
  next.lavoroId = lavoroId;
  next.sessionId = sessionId;
  next.ultimoRisultato = ultimoRisultato;
  next.promptOriginale = promptOriginale;
  next.refs = refs;
  next.tier = tier;
  next.caricamentoSessione = pieno(sessionId) && pieno(ultimoRisultato);
  next.sessioneScaduta = !next.caricamentoSessione;
  setState(std::move(next));
}

void ModificaNotifier::sessioneLetta(const std::vector<AiComposeRef>& refs) {
  ModificaState::Cambio c{.caricamentoSessione = false, .sessioneScaduta = false};
  if (!refs.empty()) c.refs = refs;
  setState(state().copyWith(c));
}

void ModificaNotifier::sessionePersa() {
  setState(state().copyWith({.caricamentoSessione = false, .sessioneScaduta = true}));
}

void ModificaNotifier::avviaTurno() {
  setState(turnoAvviato(state()));
}

void ModificaNotifier::turnoFallito(const std::optional<QString>& code, const std::optional<QString>& kind) {
  setState(turnoFinito(state(), code.value_or(QStringLiteral("job_failed")), kind));
}

void ModificaNotifier::turnoSospeso() {
  setState(turnoFinito(state()));
}

void ModificaNotifier::riempiSlot(const QByteArray& bytes) {
  if (bytes.isEmpty()) return;
  const std::optional<ComponiSlot>& old = state().slotNuovo;
  ComponiSlot slot{bytes, old ? old->role : AiComposeRole::dettaglio,
                   old ? old->name : QStringLiteral("Ref")};
  setState(state().copyWith({.slotNuovo = slot, .pulisciErrore = true}));
}

void ModificaNotifier::svuotaSlot() {
  setState(state().copyWith({.pulisciSlot = true}));
}

ModificaState ModificaNotifier::impostaEsito(EsitoModifica esito) {
  setState(state().copyWith({.esito = esito}));
  return state();
}

ModificaState ModificaNotifier::impostaTier(ImageGenTier tier) {
  setState(state().copyWith({.tier = tier}));
  return state();
}

ModificaState ModificaNotifier::alternaRef(const QString& id) {
  setState(state().copyWith({.refsSpuntati = alternato(state().refsSpuntati, id)}));
  return state();
}

const NotifierProvider<ModificaNotifier> modificaProvider([](ProviderRef& ref) {
  ref.watch(canvasHostConfigProvider);
  return std::make_shared<ModificaNotifier>();
});

}  // namespace orv::ui

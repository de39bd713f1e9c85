#include "orv_canvas_ui/src/features/design/workspace/bridge/componi_state.h"

#include "orv_canvas_ui/src/host/canvas_host_providers.h"

namespace orv::ui {
namespace {

bool dentro(int index) {
  return index >= 0 && index < ComponiState::kSlots;
}

QString nomeDiDefault(int index) {
  return QStringLiteral("Ref %1").arg(index + 1);
}

}  // namespace

ComponiSlot ComponiSlot::copyWith(std::optional<QString> name_, std::optional<AiComposeRole> role_) const {
  return ComponiSlot{bytes, role_.value_or(role), name_.value_or(name)};
}

QString tagliaNome(const QString& text, int max) {
  if (text.size() <= max) return text;
  int end = max;
  if (end > 0 && text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate()) --end;
  return text.left(end);
}

ComponiState ComponiState::copyWith(const Cambio& c) const {
  ComponiState out = *this;
  if (c.arto) out.arto = c.arto;
  if (c.togliArto) out.arto.reset();
  if (c.inCorso) out.inCorso = *c.inCorso;
  if (c.refsSpuntati) out.refsSpuntati = *c.refsSpuntati;
  if (c.caselle) out.caselle = *c.caselle;
  if (c.tier) out.tier = *c.tier;
  if (c.pulisciErrore) {
    out.errore.reset();
    out.erroreKind.reset();
  }
  return out;
}

bool ComponiState::motivoSulBraccio() const {
  return arto && arto->motivo.giro > 0 && arto->motivo.altezza > 0 && arto->motivo.ripetizioni >= 1;
}

std::vector<ComponiSlot> ComponiState::slotPieni() const {
  std::vector<ComponiSlot> out;
  for (const auto& slot : caselle)
    if (slot) out.push_back(*slot);
  return out;
}

AiComposeRole ComponiNotifier::_ruoloDiDefault(int index) const {
  const auto& caselle = state().caselle;
  for (int i = 0; i < ComponiState::kSlots; ++i)
    if (i != index && caselle[i] && caselle[i]->role == AiComposeRole::soggetto) return AiComposeRole::stile;
  return AiComposeRole::soggetto;
}

void ComponiNotifier::riempiSlot(int index, const QByteArray& bytes, const std::optional<QString>& name) {
  if (!dentro(index) || bytes.isEmpty()) return;
  const std::optional<ComponiSlot>& old = state().caselle[index];
  auto caselle = state().caselle;
  caselle[index] = ComponiSlot{bytes, old ? old->role : _ruoloDiDefault(index),
                               name  ? *name
                               : old ? old->name
                                     : nomeDiDefault(index)};
  setState(state().copyWith({.caselle = caselle, .pulisciErrore = true}));
}

void ComponiNotifier::scegliArto(const QString& imageId, double altezzaCm, double giroCm) {
  const MotivoArto motivo = MotivoArto::perLayerSteso(altezzaCm, giroCm);
  if (!(motivo.giro > 0) || !(motivo.altezza > 0) || motivo.ripetizioni < 1) return;
  setState(state().copyWith({.arto = ArtoBersaglio{imageId, motivo}, .pulisciErrore = true}));
}

void ComponiNotifier::avviaTurno() {
  setState(turnoAvviato(state()));
}

void ComponiNotifier::turnoFallito(const std::optional<QString>& code, const std::optional<QString>& kind) {
  setState(turnoFinito(state(), code.value_or(QStringLiteral("job_failed")), kind));
}

void ComponiNotifier::turnoSospeso() {
  setState(turnoFinito(state()));
}

void ComponiNotifier::turnoRiuscito(const std::vector<AiComposeRef>& refs,
                                    const std::optional<QString>& sessionId) {
  ComponiState next;
  next.tier = state().tier;
  next.sessionId = sessionId ? sessionId : state().sessionId;
  next.refs = refs.empty() ? state().refs : refs;
  next.refsSpuntati = state().refsSpuntati;
  next.arto = state().arto;
  setState(std::move(next));
}

void ComponiNotifier::svuotaSlot(int slot) {
  if (!dentro(slot)) return;
  auto caselle = state().caselle;
  caselle[slot].reset();
  setState(state().copyWith({.caselle = caselle, .pulisciErrore = true}));
}

void ComponiNotifier::impostaNome(int slot, const QString& text) {
  if (!dentro(slot) || !state().caselle[slot]) return;
  const QString trimmed = text.trimmed();
  const QString name = trimmed.isEmpty() ? nomeDiDefault(slot) : tagliaNome(trimmed, ComponiState::kMaxNome);
  auto caselle = state().caselle;
  caselle[slot] = caselle[slot]->copyWith(name);
  setState(state().copyWith({.caselle = caselle}));
}

void ComponiNotifier::impostaRuolo(int slot, AiComposeRole role) {
  if (!dentro(slot) || !state().caselle[slot]) return;
  auto caselle = state().caselle;
  caselle[slot] = caselle[slot]->copyWith(std::nullopt, role);
  setState(state().copyWith({.caselle = caselle}));
}

void ComponiNotifier::impostaTier(ImageGenTier tier) {
  setState(state().copyWith({.tier = tier}));
}

QStringList alternato(const QStringList& ticks, const QString& id) {
  QStringList out = ticks;
  if (!out.removeAll(id)) out.append(id);
  return out;
}

void ComponiNotifier::alternaRef(const QString& id) {
  setState(state().copyWith({.refsSpuntati = alternato(state().refsSpuntati, id)}));
}

void ComponiNotifier::impostaSpecchiatura(bool on) {
  if (!state().arto) return;
  setState(state().copyWith({.arto = state().arto->conMotivo(state().arto->motivo.conSpecchiatura(on))}));
}

void ComponiNotifier::impostaRipetizioni(int n) {
  if (!state().arto) return;
  setState(state().copyWith({.arto = state().arto->conMotivo(state().arto->motivo.conRipetizioni(n))}));
}

void ComponiNotifier::togliArto() {
  setState(state().copyWith({.togliArto = true}));
}

const NotifierProvider<ComponiNotifier> componiProvider([](ProviderRef& ref) {
  ref.watch(canvasHostConfigProvider);
  return std::make_shared<ComponiNotifier>();
});

const NotifierProvider<StateNotifier<bool>> componiApertoProvider = scopedState(false);

}  // namespace orv::ui

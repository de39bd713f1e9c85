#include "orv_canvas_ui/src/storage/cloud/canvas_recupero.h"

#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

struct RecuperoState {
  ValueNotifier<std::optional<CanvasRecuperoProposta>> proposta;
  ValueNotifier<bool> ripresa{false};
  std::set<QString> rifiutate;
  std::set<QString> ammessi;
  CanvasClaimCatena::GancioProva gancio;
};

RecuperoState& recupero() {
  // Never destroyed: screens may drop their listeners during exit.
  static auto* const instance = new RecuperoState;
  return *instance;
}

std::optional<QString> namespaceMontato() {
  try {
    return PortfolioNamespace::current();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

QCoro::Task<QString> seguiCatena(std::shared_ptr<CanvasApi> api, QString principal) {
  auto chain =
      CanvasClaimCatena::insegui(std::move(principal), CanvasClaimCatena::standard(api, recupero().gancio));
  co_return co_await std::move(chain);
}

}  // namespace

std::optional<QString> CanvasRecuperoProposta::principalSorgente() const {
  if (legacy) return std::nullopt;
  return CanvasClaimCatena::_principalDi(sorgente);
}

QString CanvasRecuperoProposta::etichettaSorgente() const {
  return principalSorgente().value_or(sorgente);
}

QString CanvasRecuperoProposta::chiaveRifiuto() const {
  return sorgente + QStringLiteral("→") + destinazione;
}

QString CanvasRecuperoProposta::text() const {
  return QStringLiteral("CanvasRecuperoProposta(") + sorgente + QStringLiteral(" → ") + destinazione + ")";
}

std::optional<QString> CanvasRecuperoEsito::principalAltrove() const {
  if (!altrove) return std::nullopt;
  return CanvasClaimCatena::_principalDi(*altrove);
}

QString CanvasRecuperoEsito::text() const {
  QString out = QStringLiteral("CanvasRecuperoEsito(") + migrazione.text() + QStringLiteral(", claim: ");
  out += claim ? claim->text() : QStringLiteral("saltato (") + motivo.value_or(QString()) + ")";
  if (altrove) out += QStringLiteral(" → ") + *altrove;
  return out + QLatin1Char(')');
}

ValueNotifier<std::optional<CanvasRecuperoProposta>>& CanvasRecupero::proposta() {
  return recupero().proposta;
}

ValueNotifier<bool>& CanvasRecupero::ripresa() {
  return recupero().ripresa;
}

void CanvasRecupero::setGancioProva(CanvasClaimCatena::GancioProva hook) {
  recupero().gancio = std::move(hook);
}

const CanvasClaimCatena::GancioProva& CanvasRecupero::gancioProva() {
  return recupero().gancio;
}

const std::set<QString>& CanvasRecupero::ammessi() {
  return recupero().ammessi;
}

QCoro::Task<std::optional<CanvasRecuperoProposta>> CanvasRecupero::cerca(QString ns) {
  try {
    NamespaceMigration::caricaSigilli();
    auto scan = NamespaceMigration::candidati(recupero().ammessi, ns);
    const QStringList found = co_await std::move(scan);
    for (const QString& candidate : found) {
      const CanvasRecuperoProposta proposal{candidate, ns, candidate == QLatin1String(kLegacyNamespace)};
      if (recupero().rifiutate.contains(proposal.chiaveRifiuto())) continue;
      recupero().proposta.setValue(proposal);
      co_return proposal;
    }
  } catch (const std::exception& error) {
    logLine(u"[recupero] ", QStringLiteral("ricerca fallita: ") + QString::fromUtf8(error.what()));
  }
  recupero().proposta.setValue(std::nullopt);
  co_return std::nullopt;
}

QCoro::Task<std::optional<CanvasRecuperoProposta>> CanvasRecupero::dalSigilloDelServer(
    std::shared_ptr<CanvasApi> api, QString ns, QString principal) {
  if (ns.isEmpty() || principal.isEmpty()) co_return std::nullopt;
  auto chain = seguiCatena(api, principal);
  const QString destination = CanvasClaimCatena::_nsDi(co_await std::move(chain));
  if (destination.isEmpty() || destination == ns) co_return std::nullopt;
  ammettiSorgente(ns);
  const std::optional<QString> mounted = namespaceMontato();
  if (mounted && *mounted != ns && *mounted == destination) {
    const CanvasRecuperoProposta proposal{ns, destination, false};
    if (!recupero().rifiutate.contains(proposal.chiaveRifiuto())) {
      recupero().proposta.setValue(proposal);
      co_return proposal;
    }
  }
  co_return std::nullopt;
}

QCoro::Task<CanvasRecuperoEsito> CanvasRecupero::accetta(CanvasRecuperoProposta proposal,
                                                         std::shared_ptr<CanvasApi> api,
                                                         std::optional<CanvasClaimSorgente> proof) {
  std::optional<CanvasClaimEsito> claim;
  std::optional<QString> motivo;
  std::optional<QString> target;
  if (proposal.legacy) {
    motivo = QStringLiteral("sorgente_legacy");
  } else if (!proof) {
    motivo = QStringLiteral("nessuna_credenziale_sorgente");
  } else {
    const std::shared_ptr<CloudProvider> current = CloudProviderRegistry::instance().resolve();
    if (!current || current->id() != QLatin1String("orvcloud")) {
      motivo = QStringLiteral("nessuna_libreria_sul_server");
    } else {
      std::optional<QString> claimedInto;
      try {
        CanvasClaimClient client(api);
        auto started = client.avvia(*proof);
        claim = co_await std::move(started);
        // A "done" answer without a usable principal leaves the proposal's own destination.
        if (!claim->principalTo.isEmpty()) target = CanvasClaimCatena::_nsDi(claim->principalTo);
      } catch (const CanvasClaimException& error) {
        if (!error.claimedInto || error.claimedInto->isEmpty()) throw;
        claimedInto = error.claimedInto;
      }
      if (claimedInto) {
        auto chain = seguiCatena(api, *claimedInto);
        const QString altrove = CanvasClaimCatena::_nsDi(co_await std::move(chain));
        if (altrove != proposal.destinazione) {
          ammettiSorgente(proposal.sorgente);
          rifiuta(proposal);
          CanvasRecuperoEsito elsewhere;
          elsewhere.migrazione = NamespaceMigrationEsito::saltato(proposal.sorgente, altrove,
                                                                  QStringLiteral("gia_reclamata_altrove"));
          elsewhere.motivo = QStringLiteral("gia_reclamata_altrove");
          elsewhere.altrove = altrove;
          co_return elsewhere;
        }
        motivo = QStringLiteral("gia_reclamata");
        target = altrove;
      }
    }
  }
  auto moved = NamespaceMigration::esegui(proposal.sorgente, target.value_or(proposal.destinazione));
  CanvasRecuperoEsito result;
  result.migrazione = co_await std::move(moved);
  if (recupero().proposta.value() == proposal) recupero().proposta.setValue(std::nullopt);
  result.claim = claim;
  result.motivo = motivo;
  co_return result;
}

void CanvasRecupero::rifiuta(const CanvasRecuperoProposta& proposal) {
  recupero().rifiutate.insert(proposal.chiaveRifiuto());
  if (recupero().proposta.value() == proposal) recupero().proposta.setValue(std::nullopt);
}

void CanvasRecupero::ammettiSorgente(const QString& ns) {
  if (!ns.isEmpty()) recupero().ammessi.insert(ns);
}

void CanvasRecupero::reset() {
  RecuperoState& s = recupero();
  s.proposta.setValue(std::nullopt);
  s.ripresa.setValue(false);
  s.rifiutate.clear();
  s.ammessi.clear();
  s.gancio = {};
}

QCoro::Task<bool> provaPossessoDispositivo(bool hasDeviceToken, QString ns) {
  co_return hasDeviceToken&& NamespaceMigration::possessoRegistrato(ns);
}

}  // namespace orv::ui

#include "orv_impronta/src/servizio_impronta_accesso.h"

#include <algorithm>
#include <exception>

#include "orv_impronta/src/errore_impronta.h"
#include "orv_impronta/src/firma_ed25519.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv::impronta {
namespace {

QString testoDi(const std::exception& error) {
  return QString::fromUtf8(error.what());
}

QString base64(const QByteArray& bytes) {
  return QString::fromLatin1(bytes.toBase64());
}

}  // namespace

ServizioImprontaAccesso::ServizioImprontaAccesso(std::shared_ptr<PortaImpronta> porta,
                                                 std::shared_ptr<ArchivioChiaveImpronta> archivio,
                                                 const Clock& clock)
    : porta_(std::move(porta)), archivio_(std::move(archivio)), clock_(clock) {}

QString ServizioImprontaAccesso::chiaveAccount(const QString& studioId, const QString& email) {
  return studioId.toLower() + QLatin1Char('|') + email.toLower();
}

std::vector<ChiaveImpronta> ServizioImprontaAccesso::ordina(std::vector<ChiaveImpronta> records) {
  std::stable_sort(records.begin(), records.end(),
                   [](const ChiaveImpronta& a, const ChiaveImpronta& b) { return a.usatoAt > b.usatoAt; });
  return records;
}

QCoro::Task<std::vector<ChiaveImpronta>> ServizioImprontaAccesso::carica() {
  // A service its owner let go of lives until its runs end (none for one not shared).
  const std::shared_ptr<ServizioImprontaAccesso> keep = weak_from_this().lock();
  if (!caricato_) {
    try {
      const std::optional<QString> testo = co_await archivio_->leggi();
      account_ = ordina(ChiaveImpronta::daTesto(testo));
    } catch (const std::exception& error) {
      logLine(u"impronta: ", QStringLiteral("elenco non letto ") + testoDi(error));
      account_.clear();
    }
    caricato_ = true;
    notifyListeners();
  }
  // A copy: QCoro moves from a non-const lvalue given to co_return.
  co_return std::vector<ChiaveImpronta>(account_);
}

QCoro::Task<> ServizioImprontaAccesso::salva(std::vector<ChiaveImpronta> records) {
  records = ordina(std::move(records));
  if (records.empty()) {
    co_await archivio_->cancella();
  } else {
    co_await archivio_->scrivi(ChiaveImpronta::inTesto(records));
  }
  account_ = std::move(records);
  notifyListeners();
}

QCoro::Task<> ServizioImprontaAccesso::salvaSenzaErrori(std::vector<ChiaveImpronta> records) {
  try {
    co_await salva(records);
  } catch (const std::exception& error) {
    account_ = ordina(std::move(records));
    notifyListeners();
    logLine(u"impronta: ", QStringLiteral("elenco non salvato ") + testoDi(error));
  }
}

QCoro::Task<EsitoEntraImpronta> ServizioImprontaAccesso::entra(Accedi accedi, QString keyId,
                                                               Conferma conferma) {
  const std::shared_ptr<ServizioImprontaAccesso> keep = weak_from_this().lock();
  co_await carica();
  const auto found = std::find_if(account_.begin(), account_.end(),
                                  [&](const ChiaveImpronta& record) { return record.keyId == keyId; });
  if (found == account_.end()) co_return EsitoEntraImpronta::chiaveTolta;
  const ChiaveImpronta record = *found;
  if (!co_await conferma()) co_return EsitoEntraImpronta::annullato;
  std::optional<QString> tolta;
  try {
    co_return co_await firmaEdEntra(std::move(accedi), record);
  } catch (const ErroreImpronta& error) {
    if (error.codice() != QLatin1String("key_unknown") &&
        error.codice() != QLatin1String("impronta_non_per_super_admin")) {
      co_return EsitoEntraImpronta::errore;
    }
    tolta = keyId;
  } catch (const std::exception& error) {
    logLine(u"impronta: ", QStringLiteral("entra non riuscito ") + testoDi(error));
    co_return EsitoEntraImpronta::errore;
  }
  std::vector<ChiaveImpronta> rest;
  for (const ChiaveImpronta& other : account_) {
    if (other.keyId != *tolta) rest.push_back(other);
  }
  co_await salvaSenzaErrori(std::move(rest));
  co_return EsitoEntraImpronta::chiaveTolta;
}

QCoro::Task<EsitoEntraImpronta> ServizioImprontaAccesso::firmaEdEntra(Accedi accedi, ChiaveImpronta record) {
  const QString sfida = co_await porta_->sfida(record.keyId);
  const CoppiaEd25519 coppia = FirmaEd25519::daSeme(QByteArray::fromBase64(record.seme.toLatin1()));
  const QByteArray firma = FirmaEd25519::firma(coppia, testoFirmato(record.keyId, sfida));
  const Json reply = co_await porta_->entra(record.keyId, sfida, base64(firma));
  if (!co_await accedi(reply)) co_return EsitoEntraImpronta::errore;
  std::vector<ChiaveImpronta> records = account_;
  for (ChiaveImpronta& other : records) {
    if (other.keyId == record.keyId) other.usatoAt = adessoMs();
  }
  co_await salvaSenzaErrori(std::move(records));
  co_return EsitoEntraImpronta::entrato;
}

QCoro::Task<> ServizioImprontaAccesso::allinea(RichiestaAllinea richiesta) {
  if (allineando_) {
    // Dropping it could leave keys remembered after the switch went off mid-run.
    rifaiCon_ = std::move(richiesta);
    co_return;
  }
  allineando_ = true;
  const std::shared_ptr<ServizioImprontaAccesso> keep = weak_from_this().lock();
  RichiestaAllinea corrente = std::move(richiesta);
  for (;;) {
    try {
      co_await allineaUnaVolta(corrente);
    } catch (const std::exception& error) {
      logLine(u"impronta: ", QStringLiteral("allineamento non riuscito ") + testoDi(error));
    }
    if (!rifaiCon_) break;
    corrente = *rifaiCon_;
    rifaiCon_.reset();
  }
  allineando_ = false;
}

QCoro::Task<> ServizioImprontaAccesso::allineaUnaVolta(RichiestaAllinea richiesta) {
  co_await carica();
  if (!richiesta.usabile) {
    if (!account_.empty()) co_await togliTutto(richiesta);
    co_return;
  }
  if (!richiesta.conAccount || richiesta.email.isEmpty()) {
    provaRichiesta_.clear();
    co_return;
  }
  const QString chiave = chiaveAccount(richiesta.studioId, richiesta.email);
  if (nonPerSuperAdmin_.contains(chiave) || provaRichiesta_.contains(chiave)) co_return;
  std::vector<ChiaveImpronta> records = account_;
  const auto suo = std::find_if(records.begin(), records.end(), [&](const ChiaveImpronta& record) {
    return record.stessoAccount(richiesta.studioId, richiesta.email);
  });
  if (suo == records.end()) {
    co_await registraNuova(richiesta, chiave);
    co_return;
  }
  if (!richiesta.nome.isEmpty()) suo->nome = richiesta.nome;
  suo->tipo = QStringLiteral("studio");
  suo->usatoAt = adessoMs();
  co_await salva(std::move(records));
}

QCoro::Task<> ServizioImprontaAccesso::registraNuova(const RichiestaAllinea& richiesta,
                                                     const QString& chiave) {
  const QByteArray seme = FirmaEd25519::semeCasuale();
  const CoppiaEd25519 coppia = FirmaEd25519::daSeme(seme);
  QString keyId;
  try {
    keyId = co_await porta_->registra(base64(coppia.pubblica));
  } catch (const ErroreImpronta& error) {
    if (error.codice() == QLatin1String("impronta_non_per_super_admin")) nonPerSuperAdmin_.insert(chiave);
    if (error.codice() == QLatin1String("prova_richiesta") ||
        error.codice() == QLatin1String("password_errata"))
      provaRichiesta_.insert(chiave);
    logLine(u"impronta: ", QStringLiteral("registrazione non riuscita ") + testoDi(error));
    co_return;
  }
  ChiaveImpronta nuova;
  nuova.keyId = keyId;
  nuova.seme = base64(seme);
  nuova.email = richiesta.email;
  nuova.studioId = richiesta.studioId;
  nuova.nome = richiesta.nome;
  nuova.usatoAt = adessoMs();
  std::vector<ChiaveImpronta> records = account_;
  records.insert(records.begin(), std::move(nuova));
  records = ordina(std::move(records));
  if (records.size() > kMassimo) records.resize(kMassimo);
  co_await salva(std::move(records));
}

QCoro::Task<> ServizioImprontaAccesso::togliTutto(const RichiestaAllinea& richiesta) {
  if (richiesta.conAccount) {
    const std::vector<ChiaveImpronta> records = account_;
    for (const ChiaveImpronta& record : records) {
      if (!record.stessoAccount(richiesta.studioId, richiesta.email)) continue;
      try {
        co_await porta_->togli(record.keyId);
      } catch (const std::exception& error) {
        logLine(u"impronta: ", QStringLiteral("chiave non tolta dal server ") + testoDi(error));
      }
    }
  }
  std::vector<ChiaveImpronta> nessuno;
  co_await salva(std::move(nessuno));
}

QCoro::Task<> ServizioImprontaAccesso::dimentica(QString keyId) {
  const std::shared_ptr<ServizioImprontaAccesso> keep = weak_from_this().lock();
  co_await carica();
  std::vector<ChiaveImpronta> rest;
  for (const ChiaveImpronta& record : account_) {
    if (record.keyId != keyId) rest.push_back(record);
  }
  co_await salvaSenzaErrori(std::move(rest));
}

}  // namespace orv::impronta

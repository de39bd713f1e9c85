#pragma once

// The remembered accounts of the biometric quick sign-in: the list (most recently used
// first, at most six after a registration), the challenge sign-in, the alignment of the
// device keys with the signed-in account and the switch, and forgetting an account.

#include <qcoro/qcorotask.h>

#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_impronta/src/archivio_chiave_impronta.h"
#include "orv_impronta/src/chiave_impronta.h"
#include "orv_impronta/src/porta_impronta.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json_fwd.h"

namespace orv::impronta {

enum class EsitoEntraImpronta { entrato, annullato, chiaveTolta, errore };

// What an alignment is given about the biometric switch and the signed-in account.
struct RichiestaAllinea {
  bool usabile = false;
  bool conAccount = false;  // signed in with an account token
  QString email;
  QString nome;
  QString studioId;
  bool operator==(const RichiestaAllinea&) const = default;
};

class ServizioImprontaAccesso final : public ChangeNotifier,
                                      public std::enable_shared_from_this<ServizioImprontaAccesso> {
 public:
  static constexpr std::size_t kMassimo = 6;
  // The back end's reply in, whether it opened an account sign-in out.
  using Accedi = std::function<QCoro::Task<bool>(Json reply)>;
  using Conferma = std::function<QCoro::Task<bool>()>;

  ServizioImprontaAccesso(std::shared_ptr<PortaImpronta> porta,
                          std::shared_ptr<ArchivioChiaveImpronta> archivio, const Clock& clock);

  QCoro::Task<std::vector<ChiaveImpronta>> carica();
  QCoro::Task<EsitoEntraImpronta> entra(Accedi accedi, QString keyId, Conferma conferma);
  // A call made while one runs is run once more after it, with the latest values.
  QCoro::Task<> allinea(RichiestaAllinea richiesta);
  QCoro::Task<> dimentica(QString keyId);

  const std::vector<ChiaveImpronta>& account() const { return account_; }
  bool caricato() const { return caricato_; }
  bool allineando() const { return allineando_; }

  static QString chiaveAccount(const QString& studioId, const QString& email);
  // A copy sorted by use, newest first; equal times keep their order.
  static std::vector<ChiaveImpronta> ordina(std::vector<ChiaveImpronta> records);

 private:
  QCoro::Task<> allineaUnaVolta(RichiestaAllinea richiesta);
  QCoro::Task<> registraNuova(const RichiestaAllinea& richiesta, const QString& chiave);
  QCoro::Task<> togliTutto(const RichiestaAllinea& richiesta);
  QCoro::Task<> salva(std::vector<ChiaveImpronta> records);
  QCoro::Task<> salvaSenzaErrori(std::vector<ChiaveImpronta> records);
  QCoro::Task<EsitoEntraImpronta> firmaEdEntra(Accedi accedi, ChiaveImpronta record);
  qint64 adessoMs() const { return clock_.nowMicros() / 1000; }

  std::shared_ptr<PortaImpronta> porta_;
  std::shared_ptr<ArchivioChiaveImpronta> archivio_;
  const Clock& clock_;
  std::vector<ChiaveImpronta> account_;
  bool caricato_ = false;
  bool allineando_ = false;
  std::optional<RichiestaAllinea> rifaiCon_;
  QSet<QString> nonPerSuperAdmin_;
  QSet<QString> provaRichiesta_;
};

}  // namespace orv::impronta

#pragma once

// The biometric lock: the user's switch, the one-time proposal, the device's support, the
// one system prompt at a time, and whether a sensitive action may go ahead (a new check
// unless the last success is less than 120 s old).

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "orv_impronta/src/sblocco_di_sistema.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/preferences.h"

namespace orv::impronta {

struct StatoBlocco {
  bool sessioneAperta = false;
  bool verificaInCorso = false;

  bool operator==(const StatoBlocco&) const = default;
  StatoBlocco verificaIniziata() const { return {sessioneAperta, true}; }
  StatoBlocco verificaFinita() const { return {sessioneAperta, false}; }
  // A loading sign-in state keeps the last signed-in flag.
  StatoBlocco conSessione(bool signedIn, bool loading) const {
    return loading ? *this : StatoBlocco{signedIn, verificaInCorso};
  }
  StatoBlocco disabilitato() const { return *this; }
};

inline constexpr std::int64_t kGraziaMicros = 120'000'000;

// Whether a sensitive action needs a new check: always unless checks are enabled, and
// then unless the last success lies less than 120 s back (a success in the future, the
// clock having gone back, needs one).
bool serveConferma(bool abilitato, std::int64_t adessoMicros, std::optional<std::int64_t> ultimaMicros);

class ImprontaController final : public ChangeNotifier {
 public:
  static inline const QString kAttivo = QStringLiteral("impronta.attivo");
  static inline const QString kPropostaFatta = QStringLiteral("impronta.proposta_fatta");

  ImprontaController(std::unique_ptr<SbloccoDiSistema> sblocco, const Clock& clock);
  ~ImprontaController() override;

  // Reads the switch and the proposal flag from the preferences and probes support.
  QCoro::Task<> carica(std::shared_ptr<Preferences> preferenze);
  QCoro::Task<bool> accendi(QString motivo);
  void spegni();
  QCoro::Task<bool> spegniDopoConferma(QString motivo);
  QCoro::Task<bool> conferma(QString motivo);
  QCoro::Task<bool> sblocca(QString motivo);
  void sessione(bool signedIn, bool loading);
  void segnaPropostaFatta();
  void ciclo(Qt::ApplicationState state);

  const StatoBlocco& stato() const { return stato_; }
  bool attivo() const { return attivo_; }
  bool supportato() const { return supportato_; }
  bool propostaFatta() const { return propostaFatta_; }
  bool caricato() const { return caricato_; }
  std::optional<std::int64_t> ultimaConferma() const { return ultimaConferma_; }

 private:
  void metti(StatoBlocco next);
  void salva(const QString& key, bool value);
  void osservaCiclo();

  std::unique_ptr<SbloccoDiSistema> sblocco_;
  const Clock& clock_;
  std::shared_ptr<Preferences> preferenze_;
  StatoBlocco stato_;
  bool attivo_ = false;
  bool supportato_ = false;
  bool propostaFatta_ = false;
  bool caricato_ = false;
  std::unique_ptr<QObject> osservatore_;
  std::optional<std::int64_t> ultimaConferma_;
  // Prompts outlive the screens that start them: every wait checks the controller is there.
  AliveFlag alive_;
};

}  // namespace orv::impronta

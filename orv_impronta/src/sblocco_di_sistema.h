#pragma once

// The system check of the biometric lock over the platform's local authentication: a
// support probe that gives up after 3 s, and the prompt; failures are logged and count
// as "no".

#include <qcoro/qcorotask.h>

#include <QString>
#include <memory>

#include "orv_impronta/src/autenticazione_locale.h"
#include "platform/src/base/timer_service.h"

namespace orv::impronta {

class SbloccoDiSistema {
 public:
  static constexpr std::int64_t kLimiteSondaMicros = 3'000'000;

  SbloccoDiSistema(std::shared_ptr<AutenticazioneLocale> piattaforma, TimerService& timers)
      : piattaforma_(std::move(piattaforma)), timers_(timers) {}

  QCoro::Task<bool> supportato();
  QCoro::Task<bool> verifica(QString motivo);

 private:
  std::shared_ptr<AutenticazioneLocale> piattaforma_;
  TimerService& timers_;
};

}  // namespace orv::impronta

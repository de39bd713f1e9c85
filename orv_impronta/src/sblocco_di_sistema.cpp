#include "orv_impronta/src/sblocco_di_sistema.h"

#include <qcoro/qcorofuture.h>

#include <QFuture>
#include <QPromise>
#include <exception>

#include "platform/src/base/logger.h"

namespace orv::impronta {
namespace {

// The first of the probe's answer and the time limit settles the promise.
struct Gara {
  QPromise<bool> promessa;
  bool chiusa = false;
  void chiudi(bool value) {
    if (chiusa) return;
    chiusa = true;
    promessa.addResult(value);
    promessa.finish();
  }
};

QCoro::Task<> sonda(std::shared_ptr<AutenticazioneLocale> piattaforma, std::shared_ptr<Gara> gara) {
  bool answer = false;
  try {
    answer = co_await piattaforma->dispositivoSupportato();
  } catch (const std::exception& error) {
    logLine(u"impronta: ", QStringLiteral("supportato? ") + QString::fromUtf8(error.what()));
  }
  gara->chiudi(answer);
}

}  // namespace

QCoro::Task<bool> SbloccoDiSistema::supportato() {
  auto gara = std::make_shared<Gara>();
  gara->promessa.start();
  const QFuture<bool> esito = gara->promessa.future();
  TimerHandle limite = timers_.oneShot(kLimiteSondaMicros, [gara] {
    if (!gara->chiusa) logLine(u"impronta: ", QStringLiteral("supportato? nessuna risposta entro 3 s"));
    gara->chiudi(false);
  });
  sonda(piattaforma_, gara);
  co_await esito;
  co_return esito.resultCount() > 0 && esito.result();
}

QCoro::Task<bool> SbloccoDiSistema::verifica(QString motivo) {
  try {
    co_return co_await piattaforma_->autentica(std::move(motivo));
  } catch (const std::exception& error) {
    logLine(u"impronta: ", QStringLiteral("verifica non riuscita ") + QString::fromUtf8(error.what()));
  }
  co_return false;
}

}  // namespace orv::impronta

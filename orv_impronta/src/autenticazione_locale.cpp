#include "orv_impronta/src/autenticazione_locale.h"

#include <qcoro/qcorofuture.h>

#include <stdexcept>

namespace orv::impronta {

QCoro::Task<bool> AutenticazioneAssente::autentica(QString) {
  throw std::runtime_error("autenticazione locale non disponibile");
  co_return false;
}

QCoro::Task<bool> AutenticazioneDiProva::dispositivoSupportato() {
  if (!sondaBloccata_) co_return supportata_;
  // Kept by the object, so the probe stays pending for as long as the test runs.
  sonda_ = std::make_shared<QPromise<bool>>();
  sonda_->start();
  const QFuture<bool> mai = sonda_->future();
  co_await mai;
  co_return false;
}

QCoro::Task<bool> AutenticazioneDiProva::autentica(QString motivo) {
  motivi_.push_back(motivo);
  if (errore_) {
    const QString text = *std::exchange(errore_, std::nullopt);
    throw std::runtime_error(text.toStdString());
  }
  if (!trattieni_) co_return risposta_;
  auto promessa = std::make_shared<QPromise<bool>>();
  promessa->start();
  aperto_ = promessa;
  const QFuture<bool> esito = promessa->future();
  co_await esito;
  co_return esito.resultCount() > 0 && esito.result();
}

void AutenticazioneDiProva::rispondi(bool passato) {
  const std::shared_ptr<QPromise<bool>> promessa = std::exchange(aperto_, nullptr);
  if (!promessa) return;
  promessa->addResult(passato);
  promessa->finish();
}

}  // namespace orv::impronta

#include "orv_impronta/src/impronta_controller.h"

#include <QGuiApplication>

#include "platform/src/base/logger.h"

namespace orv::impronta {

bool serveConferma(bool abilitato, std::int64_t adessoMicros, std::optional<std::int64_t> ultimaMicros) {
  if (!abilitato) return false;
  if (!ultimaMicros) return true;
  const std::int64_t trascorso = adessoMicros - *ultimaMicros;
  return trascorso < 0 || trascorso >= kGraziaMicros;
}

ImprontaController::ImprontaController(std::unique_ptr<SbloccoDiSistema> sblocco, const Clock& clock)
    : sblocco_(std::move(sblocco)), clock_(clock) {}

ImprontaController::~ImprontaController() = default;

QCoro::Task<> ImprontaController::carica(std::shared_ptr<Preferences> preferenze) {
  preferenze_ = std::move(preferenze);
  if (preferenze_) {
    attivo_ = preferenze_->getBool(kAttivo).value_or(false);
    propostaFatta_ = preferenze_->getBool(kPropostaFatta).value_or(false);
  } else {
    logLine(u"impronta: ", QStringLiteral("preferenze non lette (nessun archivio)"));
  }
  const AliveToken alive = alive_.token();
  const bool supportato = co_await sblocco_->supportato();
  if (!alive) co_return;
  supportato_ = supportato;
  caricato_ = true;
  osservaCiclo();
  notifyListeners();
}

void ImprontaController::osservaCiclo() {
  if (osservatore_) return;
  osservatore_ = std::make_unique<QObject>();
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QObject::connect(app, &QGuiApplication::applicationStateChanged, osservatore_.get(),
                     [this](Qt::ApplicationState state) { ciclo(state); });
  }
}

QCoro::Task<bool> ImprontaController::accendi(QString motivo) {
  const AliveToken alive = alive_.token();
  const bool supportato = co_await sblocco_->supportato();
  if (!alive) co_return false;
  supportato_ = supportato;
  if (!supportato_) {
    notifyListeners();
    co_return false;
  }
  if (!co_await sblocca(std::move(motivo)) || !alive) co_return false;
  ultimaConferma_ = clock_.nowMicros();
  attivo_ = true;
  salva(kAttivo, true);
  segnaPropostaFatta();
  notifyListeners();
  co_return true;
}

void ImprontaController::spegni() {
  attivo_ = false;
  salva(kAttivo, false);
  ultimaConferma_.reset();
  metti(stato_.disabilitato());
  notifyListeners();
}

QCoro::Task<bool> ImprontaController::spegniDopoConferma(QString motivo) {
  const AliveToken alive = alive_.token();
  if (!co_await conferma(std::move(motivo)) || !alive) co_return false;
  spegni();
  co_return true;
}

QCoro::Task<bool> ImprontaController::conferma(QString motivo) {
  const bool abilitato = attivo_ && supportato_;
  if (!serveConferma(abilitato, clock_.nowMicros(), ultimaConferma_)) co_return true;
  if (motivo.trimmed().isEmpty()) motivo = QStringLiteral("Velmora");
  const AliveToken alive = alive_.token();
  const bool passato = co_await sblocca(std::move(motivo));
  if (!alive) co_return false;
  if (passato) ultimaConferma_ = clock_.nowMicros();
  co_return passato;
}

QCoro::Task<bool> ImprontaController::sblocca(QString motivo) {
  if (stato_.verificaInCorso) co_return false;
  metti(stato_.verificaIniziata());
  const AliveToken alive = alive_.token();
  const bool passato = co_await sblocco_->verifica(std::move(motivo));
  if (!alive) co_return false;
  metti(stato_.verificaFinita());
  co_return passato;
}

void ImprontaController::sessione(bool signedIn, bool loading) {
  if (!caricato_) return;
  if (!signedIn && !loading) ultimaConferma_.reset();
  metti(stato_.conSessione(signedIn, loading));
}

void ImprontaController::segnaPropostaFatta() {
  if (propostaFatta_) return;
  propostaFatta_ = true;
  salva(kPropostaFatta, true);
  notifyListeners();
}

void ImprontaController::ciclo(Qt::ApplicationState state) {
  // The prompt itself may send the application to the background; that keeps the grace.
  const bool lasciata = state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended;
  if (lasciata && !stato_.verificaInCorso) ultimaConferma_.reset();
}

void ImprontaController::metti(StatoBlocco next) {
  const bool cambiato = next != stato_;
  stato_ = next;
  if (cambiato) notifyListeners();
}

void ImprontaController::salva(const QString& key, bool value) {
  if (!preferenze_) return;
  const Status status = preferenze_->setBool(key, value);
  if (!status.ok()) logLine(u"impronta: ", QStringLiteral("preferenza non salvata ") + status.error());
}

}  // namespace orv::impronta

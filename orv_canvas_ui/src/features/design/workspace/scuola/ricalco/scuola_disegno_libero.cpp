#include "orv_canvas_ui/src/features/design/workspace/scuola/ricalco/scuola_disegno_libero.h"

#include <QVBoxLayout>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_quaderno.h"
#include "platform/src/base/logger.h"

namespace orv::ui {

StatoDisegnoLibero::StatoDisegnoLibero(std::optional<RispostaCoach> risposta)
    : tratti_(std::make_shared<const std::vector<TrattoFoglio>>()), risposta_(std::move(risposta)) {}

StatoDisegnoLibero::~StatoDisegnoLibero() {
  dispose();
}

void StatoDisegnoLibero::avvisa() {
  if (!disposed_) notifyListeners();
}

void StatoDisegnoLibero::inizia(QPointF punto) {
  vivo_ = std::make_shared<TrattoFoglio>(TrattoFoglio{punto});
  avvisa();
}

void StatoDisegnoLibero::aggiungi(QPointF punto) {
  if (!vivo_ || vivo_->empty()) return;
  const QPointF d = punto - vivo_->back();
  if (std::hypot(d.x(), d.y()) < kPassoMinimoTratto) return;
  vivo_->push_back(punto);
  avvisa();
}

void StatoDisegnoLibero::finisci() {
  const std::shared_ptr<TrattoFoglio> vivo = std::move(vivo_);
  vivo_.reset();
  if (!vivo) return;
  auto tratti = std::make_shared<std::vector<TrattoFoglio>>(*tratti_);
  tratti->push_back(semplificaTratto(*vivo));
  tratti_ = std::move(tratti);
  avvisa();
}

void StatoDisegnoLibero::ricomincia() {
  tratti_ = std::make_shared<const std::vector<TrattoFoglio>>();
  vivo_.reset();
  errore_ = false;
  avvisa();
}

QCoro::Task<> StatoDisegnoLibero::chiedi(std::shared_ptr<const CoachScuolaAnalizza> coach, QString consegna,
                                         std::function<void(const RispostaCoach&)> allaRisposta) {
  if (tratti_->empty() || chiedendo_ || !coach) co_return;
  chiedendo_ = true;
  errore_ = false;
  avvisa();
  const AliveToken alive = alive_.token();
  std::optional<RispostaCoach> risposta;
  try {
    QByteArray png = co_await pngFoglioAParte(*tratti_);
    risposta = co_await coach->guarda(std::move(png), consegna);
  } catch (...) {
    logCaught(u"[scuola] ", QStringLiteral("coach non riuscito"));
  }
  if (!alive.isAlive()) {
    // The pane is gone and nobody is told, but a good answer still goes to its action.
    if (risposta && !risposta->testo.trimmed().isEmpty() && allaRisposta)
      allaRisposta(RispostaCoach{risposta->testo.trimmed(), risposta->voto});
    co_return;
  }
  if (risposta && !risposta->testo.trimmed().isEmpty()) {
    risposta_ = RispostaCoach{risposta->testo.trimmed(), risposta->voto};
    if (allaRisposta) allaRisposta(*risposta_);
  } else {
    errore_ = true;
  }
  chiedendo_ = false;
  avvisa();
}

void StatoDisegnoLibero::dispose() {
  if (disposed_) return;
  disposed_ = true;
  alive_.kill();
  ChangeNotifier::dispose();
}

FoglioLibero::FoglioLibero(StatoDisegnoLibero& stato, QWidget* parent) : QWidget(parent), stato_(stato) {
  auto* colonna = new QVBoxLayout(this);
  colonna->setContentsMargins(0, 0, 0, 0);
  StatoDisegnoLibero* store = &stato_;
  foglio_ = new FoglioDaDisegnare({.inizia = [store](QPointF p) { store->inizia(p); },
                                   .aggiungi = [store](QPointF p) { store->aggiungi(p); },
                                   .finisci = [store] { store->finisci(); }},
                                  this);
  foglio_->setObjectName(QStringLiteral("libro:libero.foglio"));
  colonna->addWidget(foglio_);
  aggiorna();
}

void FoglioLibero::aggiorna() {
  foglio_->mostra(FoglioPainter(stato_.tratti(), stato_.vivo()));
}

}  // namespace orv::ui

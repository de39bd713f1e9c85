#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_progressi.h"

#include <exception>

#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_libro_dati.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_contenuto.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"

namespace orv::ui {

namespace {

constexpr QStringView kLogProgressi = u"[scuola] ";

const ProgressoPagina& progressoVuoto() {
  static const ProgressoPagina vuoto;
  return vuoto;
}

}  // namespace

StatoProgressi::StatoProgressi(ArchivioTestoFile archivio, SincronizzaProgressi scambia, TimerService& timers,
                               ContenutoDi contenuto)
    : archivio_(std::move(archivio)),
      scambia_(std::move(scambia)),
      timers_(timers),
      contenuto_(contenuto ? std::move(contenuto) : ContenutoDi(contenutoPagina)) {}

StatoProgressi::~StatoProgressi() {
  dispose();
}

QCoro::Task<> StatoProgressi::carica() {
  if (chiuso_) co_return;
  const std::optional<QString> testo = archivio_.leggi();
  MappaProgressi letti;
  if (testo && !testo->isEmpty()) {
    std::optional<MappaProgressi> mappa = progressiLeggibili(*testo);
    daSpostare_ = !mappa;
    if (mappa) letti = std::move(*mappa);
  }
  const bool scrivere = cambiatoPrima_;
  pagine_ = unisciProgressi(letti, pagine_);
  caricato_ = true;
  cambiatoPrima_ = false;
  _avvisa();
  if (scrivere) _scrivi();
  co_await sincronizza();
}

const ProgressoPagina& StatoProgressi::progresso(const QString& chiave) const {
  const ProgressoPagina* record = progressoIn(pagine_, chiave);
  return record ? *record : progressoVuoto();
}

void StatoProgressi::segnaVoto(const QString& chiave, int indice, int voto) {
  if (chiuso_) return;
  const ProgressoPagina& ora = progresso(chiave);
  if (const std::optional<int> c = ora.votoDi(indice); c && *c >= voto) return;
  _metti(chiave, ora.conVoto(indice, voto, _ora()));
}

void StatoProgressi::segnaCoach(const QString& chiave, QString testo, int voto) {
  if (chiuso_) return;
  _metti(chiave, progresso(chiave).conCoach(std::move(testo), voto, _ora()));
}

bool StatoProgressi::fatta(const PaginaScuola& pagina) const {
  const ContenutoPagina* contenuto = contenuto_(pagina.chiave);
  if (!contenuto) return false;
  return progresso(pagina.chiave).fatta(contenuto->libero.has_value(), contenuto->numeroEsercizi());
}

void StatoProgressi::_metti(const QString& chiave, ProgressoPagina record) {
  if (chiuso_) return;
  pagine_ = conPagina(pagine_, chiave, std::move(record));
  _avvisa();
  if (!caricato_) {
    // Held until the file is read, then merged with it: writing now would lose the file.
    cambiatoPrima_ = true;
    return;
  }
  _scrivi();
  timer_ = timers_.oneShot(kRitardoSincronia, [this] { startUnawaited(kLogProgressi, sincronizza()); });
}

void StatoProgressi::_scrivi() {
  scritture_.push_back(archivio_.scrivi(progressiInJson(pagine_), daSpostare_));
  daSpostare_ = false;
}

void StatoProgressi::_avvisa() {
  if (!chiuso_) notifyListeners();
}

qint64 StatoProgressi::_ora() const {
  const std::int64_t micros = timers_.nowMicros();
  // Toward minus infinity.
  return micros >= 0 ? micros / 1000 : -((-micros + 999) / 1000);
}

QCoro::Task<> StatoProgressi::sincronizza() {
  if (chiuso_) co_return;
  if (inCorso_) {
    ancora_ = true;
    co_return;
  }
  inCorso_ = true;
  const AliveToken vivo = alive_.token();
  std::optional<QString> risposta;
  if (scambia_) {
    try {
      risposta = co_await scambia_(progressiInJson(pagine_));
    } catch (const std::exception& errore) {
      logLine(kLogProgressi, QStringLiteral("progressi non mandati: ") + QString::fromUtf8(errore.what()));
    } catch (...) {
      logLine(kLogProgressi, QStringLiteral("progressi non mandati: errore sconosciuto"));
    }
  }
  if (!vivo.isAlive()) co_return;
  if (risposta && !chiuso_) {
    MappaProgressi unito = unisciProgressi(pagine_, progressiDaJson(risposta));
    if (!progressiUguali(unito, pagine_)) {
      pagine_ = std::move(unito);
      _avvisa();
      _scrivi();
    }
  }
  inCorso_ = false;
  if (ancora_ && !chiuso_) {
    ancora_ = false;
    startUnawaited(kLogProgressi, sincronizza());
  }
}

void StatoProgressi::dispose() {
  if (chiuso_) return;
  chiuso_ = true;
  timer_.cancel();
  alive_.kill();
  ChangeNotifier::dispose();
}

}  // namespace orv::ui

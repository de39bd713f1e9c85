#include "orv_canvas_ui/src/features/design/workspace/project/cambio_progetto_in_posto.h"

#include <exception>

#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

// Clears the running flag on every way out, errors included.
struct FineCorsa {
  bool& flag;
  ~FineCorsa() { flag = false; }
};

}  // namespace

QCoro::Task<EsitoCambioProgetto> CambioProgettoInPosto::esegui(RichiestaAperturaProgetto richiesta) {
  return corri(corsa_, std::move(richiesta));
}

QCoro::Task<EsitoCambioProgetto> CambioProgettoInPosto::corri(std::shared_ptr<Corsa> corsa,
                                                              RichiestaAperturaProgetto richiesta) {
  if (corsa->inEsecuzione) co_return EsitoCambioProgetto::giaInCorso;
  corsa->inEsecuzione = true;
  const FineCorsa fine{corsa->inEsecuzione};
  const PassiCambioProgetto& passi = corsa->passi;
  Status saved = Status::success();
  try {
    auto flush = passi.flush();
    saved = co_await std::move(flush);
  } catch (const std::exception& e) {
    saved = Status::failure(QString::fromUtf8(e.what()));
  }
  if (!saved.ok()) {
    // Taking the editor down now would throw away what the failed save did not keep.
    Logger::instance().print(QStringLiteral("cambio_progetto_flush_fallito: ") + saved.error());
    co_return EsitoCambioProgetto::salvataggioFallito;
  }
  if (!passi.montato()) co_return EsitoCambioProgetto::smontato;
  auto resto = dopoIlFlush(corsa, std::move(richiesta));
  co_return co_await std::move(resto);
}

QCoro::Task<EsitoCambioProgetto> CambioProgettoInPosto::dopoIlFlush(std::shared_ptr<Corsa> corsa,
                                                                    RichiestaAperturaProgetto richiesta) {
  const PassiCambioProgetto& passi = corsa->passi;
  const ProgettoMontato prima = passi.smonta();
  try {
    auto frame = passi.attendiFrame();
    co_await std::move(frame);
    if (!passi.montato()) co_return EsitoCambioProgetto::smontato;
    passi.teardown();
    passi.monta(richiesta);
  } catch (...) {
    // Never leave the placeholder up: the project that was open comes back.
    if (passi.montato()) passi.rimonta(prima);
    throw;
  }
  co_return EsitoCambioProgetto::completato;
}

QCoro::Task<> CambioProgettoInPosto::attendiFineFrame(FrameScheduler& frames, TimerService& timers) {
  frames.scheduleFrame();
  const bool arrived = co_await endOfFrame(frames, timers, kAttesaFrameUs);
  if (arrived) co_return;
  SessionSentinel::breadcrumb(QStringLiteral("cambio_progetto.frame_scaduto"));
  Logger::instance().print(QStringLiteral(
      "cambio_progetto: nessun frame entro 3s (app in background?): si monta il progetto nuovo lo "
      "stesso invece di restare sul segnaposto."));
}

}  // namespace orv::ui

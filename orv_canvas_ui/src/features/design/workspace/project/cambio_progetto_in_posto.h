#pragma once

// The in-place project switch: save the mounted project, take its editor down, wait one
// frame so it is really gone, reset the session providers and mount the new project.

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

#include "orv_canvas_ui/src/features/design/workspace/project/esito_cambio_progetto.h"
#include "orv_canvas_ui/src/features/design/workspace/project/progetto_montato.h"
#include "orv_canvas_ui/src/features/design/workspace/project/richiesta_apertura_progetto.h"
#include "platform/src/base/status.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/frame_scheduler.h"

namespace orv::ui {

// The workspace's side of a switch, bound when the switcher is made.
struct PassiCambioProgetto {
  // A forced save of the mounted project; its failure stops the switch.
  std::function<QCoro::Task<Status>()> flush;
  // Takes the editor down; answers the record that was mounted.
  std::function<ProgettoMontato()> smonta;
  std::function<QCoro::Task<>()> attendiFrame;
  std::function<void()> teardown;
  std::function<void(const RichiestaAperturaProgetto&)> monta;
  // Puts back what was mounted before a switch that failed half way.
  std::function<void(const ProgettoMontato&)> rimonta;
  // The workspace is still there.
  std::function<bool()> montato;
};

class CambioProgettoInPosto {
 public:
  static constexpr std::int64_t kAttesaFrameUs = 3'000'000;

  explicit CambioProgettoInPosto(PassiCambioProgetto passi)
      : corsa_(std::make_shared<Corsa>(Corsa{std::move(passi)})) {}

  QCoro::Task<EsitoCambioProgetto> esegui(RichiestaAperturaProgetto richiesta);
  bool inEsecuzione() const { return corsa_->inEsecuzione; }

  // Asks for a frame and waits for its end, at most 3 s (an application in the background
  // draws no frames: the new project is mounted anyway).
  static QCoro::Task<> attendiFineFrame(FrameScheduler& frames, TimerService& timers);

 private:
  // Shared with a running switch, which may outlive the switcher.
  struct Corsa {
    PassiCambioProgetto passi;
    bool inEsecuzione = false;
  };
  static QCoro::Task<EsitoCambioProgetto> corri(std::shared_ptr<Corsa> corsa,
                                                RichiestaAperturaProgetto richiesta);
  static QCoro::Task<EsitoCambioProgetto> dopoIlFlush(std::shared_ptr<Corsa> corsa,
                                                      RichiestaAperturaProgetto richiesta);

  std::shared_ptr<Corsa> corsa_;
};

}  // namespace orv::ui

#pragma once

// The client of the back end's job protocol under every AI image feature: posts a job,
// then polls it on its own until it ends, reporting an immutable AiJobState after every
// step. One loop per job id in the whole process; a resume of an id already polled takes
// over its reports instead of starting a second loop.
//
//   AiJobService service(api, timers);
//   AiJobState first = co_await service.submitBackground(label, onUpdate, payload, {});
//   // onUpdate hears every later state, the last one terminal.

#include <qcoro/qcorotask.h>

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/services/ai_job_state.h"
#include "orv_canvas_ui/src/services/macchina_poll.h"
#include "platform/src/json/json_fwd.h"

namespace orv {
class TimerService;
}

namespace orv::ui {

class CanvasApi;

struct AiJobSubmitOptions {
  AiJobKind kind = AiJobKind::image;
  std::optional<int> sheetIndex;
  std::optional<ImageGenTier> tier;
};

struct AiJobResume {
  QString jobId;
  AiJobKind kind = AiJobKind::image;
  QString label;
  std::optional<int> sheetIndex;
  std::optional<QString> sourceLayerName;
  // Microseconds since the epoch of the first submission.
  std::int64_t startedAt = 0;
  std::optional<ImageGenTier> tier;
};

// "low" image quality (in any case) is a draft; anything else a final drawing.
ImageGenTier imageGenTierFromPayload(const Json& payload);

class AiJobService {
 public:
  using OnUpdate = std::function<void(const AiJobState&)>;

  // Both must outlive every loop this service starts: the client is shared, the timers
  // are the application's.
  AiJobService(std::shared_ptr<CanvasApi> api, TimerService& timers)
      : api_(std::move(api)), timers_(timers) {}

  // The first state (queued) once the back end accepted the job; the request's errors and
  // "missing_job_id" reach the caller, and then nothing is polled.
  QCoro::Task<AiJobState> submitBackground(QString label, OnUpdate onUpdate, Json payload,
                                           AiJobSubmitOptions options);
  // The rebuilt first state of a persisted job, reported through `onUpdate`, then polled.
  // When this process polls the id already, `onUpdate` takes over its reports and hears the
  // latest state instead, which is answered.
  AiJobState resumeBackground(const AiJobResume& job, OnUpdate onUpdate);

  // The ids polled in this process.
  static ManiglieInCorso& maniglieInCorso();

  // One poll reply merged into a state; a "progress" or "turn" that is not a number throws.
  static AiJobState _fondi(const AiJobState& state, const Json& reply);
  // The final state of an outcome that ends the loop without a reply.
  static AiJobState _conStato(const AiJobState& state, StatoManiglia outcome,
                              std::optional<QString> codice = std::nullopt);

 private:
  // Reports the first state, then polls the job when its id can be claimed.
  static void _avvia(std::shared_ptr<CanvasApi> api, TimerService* timers, const AiJobState& state,
                     OnUpdate onUpdate);
  static QCoro::Task<> _sonda(std::shared_ptr<CanvasApi> api, TimerService* timers, AiJobState state);

  std::shared_ptr<CanvasApi> api_;
  TimerService& timers_;
};

}  // namespace orv::ui

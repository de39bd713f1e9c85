// The editor's time-lapse capture: the frames of the draft being drawn, taken while the
// drawing rests, into the draft's replay folder.

#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"
#include "orv_canvas_ui/src/features/portfolio/drafts_store.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_a_schermo.h"
#include "orv_canvas_ui/src/features/portfolio/replay_timeline_store.h"
#include "platform/src/logger.h"

namespace orv::ui {
namespace {

constexpr std::int64_t kReplayRearmUs = 800'000;

std::int64_t nowMs(const DesignScreenState& s) {
  return s._timers().nowMicros() / 1000;
}

ReplayTimelineStore replayStore(DesignScreenState& s) {
  const DraftsStore* drafts = s._draftsStore;
  DesignScreenState* state = &s;
  return ReplayTimelineStore([drafts](const QString& id) { return drafts->draftDirectory(id); },
                             [state] { return nowMs(*state); });
}

void logFailure(const QString& error) {
  logLine(u"replay_capture_failed: ", error);
}

}  // namespace

void DesignScreenDrafts::_scheduleReplayCapture() {
  if (!s_._draftId || (s_._replaySettings && !s_._replaySettings->enabled)) return;
  if (s_._disposing || !s_._mounted()) return;
  const std::int64_t now = nowMs(s_);
  if (!s_._replayBurstStartMs) s_._replayBurstStartMs = now;
  s_._replayTimer.cancel();
  DesignScreenState* state = &s_;
  s_._replayTimer = s_._timers().oneShot(ReplayTimelineStore::attesaFoto(*s_._replayBurstStartMs, now),
                                         [state, alive = s_._aliveToken()] {
                                           if (alive.isAlive())
                                             DesignScreenDrafts(*state)._replayAManoFerma();
                                         });
}

void DesignScreenDrafts::_replayAManoFerma() {
  s_._replayTimer = TimerHandle();
  if (!s_._mounted() || s_._disposing) return;
  DesignScreenState* state = &s_;
  const auto again = [state](std::int64_t us) {
    state->_replayTimer = state->_timers().oneShot(us, [state, alive = state->_aliveToken()] {
      if (alive.isAlive()) DesignScreenDrafts(*state)._replayAManoFerma();
    });
  };
  const bool pointerDown = s_._drawingPointerId.has_value() || !s_._activePointerIds.empty();
  if (pointerDown) return again(kReplayRearmUs);
  if (!s_._draftId) return;
  // The running capture may have drawn its picture before the edits that armed this step.
  if (s_._replayCaptureRunning) return again(kReplayRearmUs);
  const ReplaySettings settings = s_._replaySettings.value_or(ReplaySettings{});
  if (!settings.enabled) return;
  // Over the editor the portfolio can play the time-lapse at once: it must end on the
  // drawing as it is, however recent the last frame.
  const bool portfolioShown = PortfolioASchermo::aperti().value() > 0;
  const int step = s_._replayPasso && s_._replayPasso->first == *s_._draftId ? s_._replayPasso->second : 1;
  const std::int64_t now = nowMs(s_);
  const std::int64_t spacing = static_cast<std::int64_t>(settings.intervalMs) * step;
  if (!portfolioShown && s_._replayLastCaptureMs && now - *s_._replayLastCaptureMs < spacing) {
    return again((*s_._replayLastCaptureMs + spacing - now) * 1000);
  }
  s_._replayLastCaptureMs = now;
  s_._replayBurstStartMs.reset();
  s_._replayCaptureRunning = true;
  _captureReplayFrame(*s_._draftId);
}

QCoro::Task<void> DesignScreenDrafts::_captureReplayFrame(QString draftId) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  if (!s._replaySettings) {
    s._replaySettings =
        s._replayPrefs ? ReplayTimelineStore::loadSettings(*s._replayPrefs) : ReplaySettings{};
  }
  const ReplaySettings settings = *s._replaySettings;
  const bool pointerDown = s._drawingPointerId.has_value() || !s._activePointerIds.empty();
  if (!settings.enabled || !s._mounted() || pointerDown || !s._draftsStore || !_documentHasContent()) {
    s._replayCaptureRunning = false;
    co_return;
  }
  try {
    std::optional<QByteArray> png;
    if (s._renderReplayFrame) {
      png = co_await s._renderReplayFrame(settings.maxSide);
    } else {
      png = co_await DesignScreenExport(s)._exportFotogrammaReplay(settings.maxSide);
    }
    if (!alive.isAlive()) co_return;
    if (png && !png->isEmpty()) {
      const ReplayTimelineStore store = replayStore(s);
      if (const Status saved = store.saveFrame(draftId, *png, settings.maxFrames); !saved) {
        logFailure(saved.error());
      } else {
        s._replayPasso = std::make_pair(draftId, store.passo(draftId));
      }
    }
  } catch (...) {
    logFailure(caughtText(QStringLiteral("unknown error")));
  }
  if (alive.isAlive()) s._replayCaptureRunning = false;
}

}  // namespace orv::ui

// The editor's time-lapse capture: the frames of the draft being drawn, taken while the
// drawing rests, into the draft's replay folder.

#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_a_schermo.h"
#include "orv_canvas_ui/src/features/portfolio/stores/drafts_store.h"
#include "orv_canvas_ui/src/features/portfolio/stores/replay_timeline_store.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

constexpr std::int64_t kReplayRearmUs = 800'000;

std::int64_t nowMs(const DesignScreenState& s) {
  return s._timers().nowMicros() / 1000;
}

// Holds no reference to the editor: a frame drawn as it closes is written after it went.
ReplayTimelineStore replayStore(DesignScreenState& s) {
  const DraftsStore* drafts = s._draftsStore;
  TimerService* timers = &s._timers();
  return ReplayTimelineStore([drafts](const QString& id) { return drafts->draftDirectory(id); },
                             [timers] { return timers->nowMicros() / 1000; });
}

void logFailure(const QString& error) {
  logLine(u"replay_capture_failed: ", error);
}

QCoro::Task<std::optional<QByteArray>> renderFrame(DesignScreenState& s, int maxSide) {
  if (s._renderReplayFrame) return s._renderReplayFrame(maxSide);
  return DesignScreenExport(s)._exportFotogrammaReplay(maxSide);
}

// Writes a frame once drawn; true when one was written.
bool saveFrame(const ReplayTimelineStore& store, const QString& draftId, const std::optional<QByteArray>& png,
               int maxFrames) {
  if (!png || png->isEmpty()) return false;
  if (const Status saved = store.saveFrame(draftId, *png, maxFrames); !saved) {
    logFailure(saved.error());
    return false;
  }
  return true;
}

// Counted as a running save, so the program waits for it before it exits.
QCoro::Task<void> saveWhenDrawn(QCoro::Task<std::optional<QByteArray>> drawn, ReplayTimelineStore store,
                                QString draftId, int maxFrames) {
  SessionSentinel::breadcrumb(QStringLiteral("save.replay_frame.start"), draftId);
  bool written = false;
  try {
    const std::optional<QByteArray> png = co_await std::move(drawn);
    written = saveFrame(store, draftId, png, maxFrames);
  } catch (...) {
    logFailure(caughtText(QStringLiteral("unknown error")));
  }
  SessionSentinel::breadcrumb(
      written ? QStringLiteral("save.replay_frame.end") : QStringLiteral("save.replay_frame.error"), draftId);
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
    std::optional<QByteArray> png = co_await renderFrame(s, settings.maxSide);
    if (!alive.isAlive()) co_return;
    const ReplayTimelineStore store = replayStore(s);
    if (saveFrame(store, draftId, png, settings.maxFrames))
      s._replayPasso = std::make_pair(draftId, store.passo(draftId));
  } catch (...) {
    logFailure(caughtText(QStringLiteral("unknown error")));
  }
  if (alive.isAlive()) s._replayCaptureRunning = false;
}

void DesignScreenDrafts::_replayAllaChiusura() {
  if (!s_._replayBurstStartMs || !s_._replayTimer.isActive() || !s_._draftId || !s_._draftsStore) return;
  if (!s_._replaySettings) {
    s_._replaySettings =
        s_._replayPrefs ? ReplayTimelineStore::loadSettings(*s_._replayPrefs) : ReplaySettings{};
  }
  const ReplaySettings settings = *s_._replaySettings;
  if (!settings.enabled || !_documentHasContent()) return;
  s_._replayTimer.cancel();
  s_._replayBurstStartMs.reset();
  saveWhenDrawn(renderFrame(s_, settings.maxSide), replayStore(s_), *s_._draftId, settings.maxFrames);
}

}  // namespace orv::ui

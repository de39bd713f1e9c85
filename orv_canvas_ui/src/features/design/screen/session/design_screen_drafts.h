#pragma once

// Autosave: every edit ends in `scheduleDraftAutoSave`; a 4 s quiet period (re-armed by
// 800 ms up to 25 times while a pointer is down) leads to one save at a time with at most
// one queued behind it. A document that never had content is never written.

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QFuture>
#include <QString>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_session_io.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

struct ProjectCodecStats;

inline constexpr std::int64_t kAutosaveDebounceUs = 4'000'000;
inline constexpr std::int64_t kAutosaveRearmUs = 800'000;
inline constexpr int kAutosaveMaxRearms = 25;

class DesignScreenDrafts {
 public:
  explicit DesignScreenDrafts(DesignScreenState& state) : s_(state) {}

  void scheduleDraftAutoSave();
  bool _shouldAutoSaveDraft() const;
  // `aTempo` only when the debounce timer fires; every other flush counts as forced.
  QFuture<void> _flushDraftAutoSave(bool aTempo = false);
  QFuture<void> _flushDraftAutoSaveWithClient(std::optional<QString> clientId, bool aTempo = false);
  QFuture<void> _runDraftAutoSave(std::optional<QString> clientId, std::optional<QString> draftId,
                                  std::optional<QString> portfolioId);
  // Encodes the document as it is now, whenever the write takes its turn (the screen may be
  // gone by then); images left out are counted in `stats`.
  ProjectEncoder _encoderOfNow(std::shared_ptr<ProjectCodecStats> stats);
  // The save thumbnail when it is stale and not deferred; empty otherwise. The one drawn
  // as the editor closed, when there is one.
  QFuture<QByteArray> _miniaturaDelSalvataggio(const QString& projectId, int longSide);
  // The editor closes while a save runs: the last save runs after it and after the editor
  // stopped drawing, so its thumbnail is drawn now.
  void _miniaturaAllaChiusura();
  // After a load: whether the stored thumbnail shows the loaded document.
  void _miniaturaDelDisco(const QString& projectId, bool clean);
  bool _documentHasContent();
  // Opens the screen's draft (unless a portfolio project is given) or portfolio project,
  // once the brush registry and every tip brush its strokes name are there; false when
  // there is none, it could not be read (autosave then stays suspended) or the editor went.
  QCoro::Task<bool> _loadDraftProjectIfNeeded();
  QCoro::Task<bool> _loadPortfolioProjectIfNeeded();
  // Suspends the autosave, then after the next frame asks whether to go on with an empty sheet.
  void _onProjectLoadFailed();
  // The answer "Continua con foglio vuoto" lets saves write over the unreadable project.
  void _showProjectLoadFailedDialog();
  // The open-portfolio counter changed.
  void _onPortfolioASchermo(int aperti);

  // Time-lapse: after every edit committed to the history, a capture once the drawing
  // rests (4 s of quiet in a young edit burst, 1.2 s later on), re-armed by 800 ms while a
  // pointer is down or a capture runs, at most every interval x step (re-armed for the rest
  // of the interval, so the last edits always get their frame). A portfolio opened over the
  // editor takes the frame of the edits still waiting at once: the time-lapse is played
  // from there.
  void _scheduleReplayCapture();
  void _replayAManoFerma();
  QCoro::Task<void> _captureReplayFrame(QString draftId);
  // The editor closes with edits still waiting for a frame: the frame is drawn now, as the
  // last save's thumbnail is, and written even once the editor is gone.
  void _replayAllaChiusura();

 private:
  void _salvataggioAManoFerma();
  // Runs on after this wrapper is gone: it holds the state, not the wrapper.
  static QCoro::Task<bool> _loadProject(DesignScreenState& s, QString id, bool portfolio);
  // Fetches the project's files that only the chosen provider's copy holds.
  static QCoro::Task<void> _materializeFromCloud(DesignScreenState& s, QString id, bool portfolio);
  void _finishSave(const Status& status, const QString& target, int skipped);
  DesignScreenState& s_;
};

}  // namespace orv::ui

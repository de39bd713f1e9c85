#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"

#include <QCoreApplication>
#include <QPromise>
#include <memory>

#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_client_references.h"
#include "orv_canvas_ui/src/features/design/screen/screen_ready_future.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_mannequin.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_salvataggio_fallito.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_session_persistence.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_a_schermo.h"
#include "orv_canvas_ui/src/features/portfolio/stores/drafts_store.h"
#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_store.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

bool layersHaveContent(const std::vector<DesignLayerPtr>& layers) {
  return std::any_of(layers.begin(), layers.end(), [](const DesignLayerPtr& l) {
    return !l->strokes.empty() || !l->machineStrokes.empty() || !l->images.empty() || !l->texts.empty();
  });
}

}  // namespace

bool DesignScreenDrafts::_shouldAutoSaveDraft() const {
  return s_.portfolioProjectId.has_value() || s_._draftId.has_value();
}

void DesignScreenDrafts::scheduleDraftAutoSave() {
  s_._thumbnailStale = true;
  if (s_._disposing || s_._autosaveSuspended || s_._loadPending || !_shouldAutoSaveDraft()) return;
  s_._autosaveTimer.cancel();
  s_._autosaveRearms = 0;
  DesignScreenState* state = &s_;
  s_._autosaveTimer = s_._timers().oneShot(kAutosaveDebounceUs, [state, alive = s_._aliveToken()] {
    if (alive.isAlive()) DesignScreenDrafts(*state)._salvataggioAManoFerma();
  });
}

void DesignScreenDrafts::_salvataggioAManoFerma() {
  s_._autosaveTimer = TimerHandle();
  const bool pointerDown = s_._drawingPointerId.has_value() || !s_._activePointerIds.empty();
  if (pointerDown && s_._autosaveRearms < kAutosaveMaxRearms) {
    ++s_._autosaveRearms;
    DesignScreenState* state = &s_;
    s_._autosaveTimer = s_._timers().oneShot(kAutosaveRearmUs, [state, alive = s_._aliveToken()] {
      if (alive.isAlive()) DesignScreenDrafts(*state)._salvataggioAManoFerma();
    });
    return;
  }
  s_._autosaveRearms = 0;
  _flushDraftAutoSave(true);
}

QFuture<void> DesignScreenDrafts::_flushDraftAutoSave(bool aTempo) {
  std::optional<QString> client = s_._linkedClientId;
  if (client) client = client->trimmed();
  return _flushDraftAutoSaveWithClient(client, aTempo);
}

QFuture<void> DesignScreenDrafts::_flushDraftAutoSaveWithClient(std::optional<QString> clientId,
                                                                bool aTempo) {
  if (_documentHasContent()) s_._everHadContent = true;
  if (!s_._runningSave) {
    const bool target =
        s_.portfolioProjectId ? s_._portfolioStore != nullptr : s_._draftId && s_._draftsStore;
    if (s_._autosaveRunning || s_._autosaveSuspended || s_._loadPending || !_shouldAutoSaveDraft() ||
        !s_._everHadContent || !target) {
      return done();
    }
    if (!aTempo) s_._forcedFlush = true;
    s_._autosaveRunning = true;
    QFuture<void> running = _runDraftAutoSave(clientId, s_._draftId, s_.portfolioProjectId);
    if (s_._autosaveRunning) s_._runningSave = running;
    return running;
  }
  if (!aTempo) s_._forcedFlush = true;
  if (s_._queuedSave) return *s_._queuedSave;
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  const int serial = ++s_._queuedSaveSerial;
  s_._queuedSave = promise->future();
  DesignScreenState* state = &s_;
  s_._runningSave->then(QCoreApplication::instance(),
                        [state, alive = s_._aliveToken(), promise, serial, clientId] {
                          if (!alive.isAlive()) {
                            promise->finish();
                            return;
                          }
                          if (state->_queuedSaveSerial == serial) state->_queuedSave.reset();
                          DesignScreenDrafts(*state)
                              ._flushDraftAutoSaveWithClient(clientId, true)
                              .then(QCoreApplication::instance(), [promise] { promise->finish(); });
                        });
  return *s_._queuedSave;
}

QFuture<void> DesignScreenDrafts::_runDraftAutoSave(std::optional<QString> clientId,
                                                    std::optional<QString> draftId,
                                                    std::optional<QString> portfolioId) {
  const QString target = portfolioId.value_or(draftId.value_or(QStringLiteral("-")));
  SessionSentinel::breadcrumb(QStringLiteral("save.autosave.start"), target);
  auto stats = std::make_shared<ProjectCodecStats>();
  ProjectEncoder encode = _encoderOfNow(stats);
  const bool portfolio = portfolioId.has_value();
  const QString id = portfolio ? *portfolioId : *draftId;
  QFuture<QByteArray> thumbnail = _miniaturaDelSalvataggio(id, portfolio ? 512 : 320);
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  PortfolioStore* portfolioStore = s_._portfolioStore;
  DraftsStore* draftsStore = s_._draftsStore;
  // The write waits for the thumbnail, and runs even when the editor closed meanwhile.
  QFuture<Status> written =
      thumbnail
          .then(QCoreApplication::instance(),
                [state, alive, portfolio, id, clientId, portfolioStore, draftsStore,
                 encode = std::move(encode)](const QByteArray& thumb) mutable {
                  if (alive.isAlive() && !thumb.isEmpty()) state->_thumbnailSavedFor = id;
                  if (portfolio)
                    return portfolioStore->saveExistingProjectEncoded(std::move(encode), id, thumb);
                  return draftsStore->upsertDraftEncoded(clientId, std::move(encode), id, thumb);
                })
          .unwrap();
  return written.then(QCoreApplication::instance(), [state, alive, target, stats](const Status& status) {
    if (!alive.isAlive()) {
      SessionSentinel::breadcrumb(
          status.ok() ? QStringLiteral("save.autosave.end") : QStringLiteral("save.autosave.error"),
          status.ok() ? target : status.error());
      return;
    }
    DesignScreenDrafts(*state)._finishSave(status, target, stats->skippedImages);
  });
}

void DesignScreenDrafts::_finishSave(const Status& status, const QString& target, int skipped) {
  if (status.ok()) {
    if (skipped > 0) {
      Logger::instance().print(
          QStringLiteral("[design_autosave] ATTENZIONE: %1 immagini non incluse nel salvataggio (vedi log "
                         "project_codec)")
              .arg(skipped));
    }
    SessionSentinel::breadcrumb(QStringLiteral("save.autosave.end"), target);
    DesignScreenSalvataggioFallito(s_)._segnaSalvataggio(std::nullopt);
  } else {
    s_._thumbnailSavedFor.reset();
    Logger::instance().print(QStringLiteral("draft_autosave_failed: ") + status.error());
    SessionSentinel::breadcrumb(QStringLiteral("save.autosave.error"), status.error());
    DesignScreenSalvataggioFallito(s_)._segnaSalvataggio(status);
  }
  if (s_._onSaveOutcome) s_._onSaveOutcome(status.ok() ? std::nullopt : std::optional<Status>(status));
  s_._autosaveRunning = false;
  s_._runningSave.reset();
}

ProjectEncoder DesignScreenDrafts::_encoderOfNow(std::shared_ptr<ProjectCodecStats> stats) {
  return [document = DesignScreenSessionPersistence(s_)._projectDocument(),
          stats = std::move(stats)](const BlobWriter* writeBlob) {
    OrvCanvasProjectLoad saved = document;
    saved.clientReferences = clientReferencesForSave(std::move(saved.clientReferences), writeBlob != nullptr);
    return encodeProjectSnapshot(saved, writeBlob, stats.get());
  };
}

QFuture<QByteArray> DesignScreenDrafts::_miniaturaDelSalvataggio(const QString& projectId, int longSide) {
  if (s_._thumbnailAtClose) return *std::exchange(s_._thumbnailAtClose, std::nullopt);
  const bool deferrable = PortfolioASchermo::aperti().value() >= 1 && !s_._forcedFlush && !s_._disposing;
  s_._forcedFlush = false;
  const bool current = !s_._thumbnailStale && s_._thumbnailSavedFor == projectId;
  if (current) return QtFuture::makeReadyFuture(QByteArray());
  if (deferrable) {
    s_._thumbnailDeferred = true;
    return QtFuture::makeReadyFuture(QByteArray());
  }
  s_._thumbnailStale = false;
  s_._thumbnailDeferred = false;
  if (!s_._exportThumbnail) {
    s_._thumbnailStale = true;
    return QtFuture::makeReadyFuture(QByteArray());
  }
  DesignScreenState* state = &s_;
  return s_._exportThumbnail(longSide).then(QCoreApplication::instance(),
                                            [state, alive = s_._aliveToken()](const QByteArray& png) {
                                              if (png.isEmpty() && alive.isAlive())
                                                state->_thumbnailStale = true;
                                              return png;
                                            });
}

void DesignScreenDrafts::_miniaturaAllaChiusura() {
  if (!s_._runningSave || !_shouldAutoSaveDraft()) return;
  const std::optional<QString> id = s_.portfolioProjectId ? s_.portfolioProjectId : s_._draftId;
  if (!id) return;
  s_._thumbnailAtClose = _miniaturaDelSalvataggio(*id, s_.portfolioProjectId ? 512 : 320);
}

void DesignScreenDrafts::_miniaturaDelDisco(const QString& projectId, bool clean) {
  s_._thumbnailSavedFor = clean ? std::optional<QString>(projectId) : std::nullopt;
  s_._thumbnailStale = false;
  s_._thumbnailDeferred = false;
}

bool DesignScreenDrafts::_documentHasContent() {
  if (!s_._clientReferences.empty()) return true;
  if (!s_._pendingJobs.empty() || (s_._stencilWorkshop && !s_._stencilWorkshop->placements.empty()) ||
      !s_._stencilReadyItems.empty() || !s_._coverVariants.empty() || !s_._mannequinScan3dResults.empty()) {
    return true;
  }
  if (!s_._captureRecords.empty() || !s_._aiResultRecords.empty()) return true;
  DesignDocumentModel& doc = s_._doc();
  if (doc.mannequinLayers()->length() > 1) return true;
  for (const DesignCanvasSheetPtr& sheet : *doc.sheets()) {
    if (layersHaveContent(sheet->layers->items())) return true;
  }
  return layersHaveContent(doc.mannequinLayers()->items()) || DesignScreenMannequin(s_)._sessioneHaLavoro();
}

void DesignScreenDrafts::_onPortfolioASchermo(int aperti) {
  if (s_._disposing || !s_._mounted()) return;
  if (aperti < 1) {
    if (s_._thumbnailDeferred) scheduleDraftAutoSave();
    return;
  }
  // A portfolio opened over the editor shows this project's card: what was drawn since the
  // last thumbnail is saved now with a new one, or the card would show the drawing as it was.
  if (s_._thumbnailStale && _shouldAutoSaveDraft()) (void)_flushDraftAutoSave();
  // So does the time-lapse the portfolio plays: the edits still waiting for a frame get it now.
  if (s_._replayBurstStartMs && s_._replayTimer.isActive()) {
    s_._replayTimer.cancel();
    _replayAManoFerma();
  }
}

}  // namespace orv::ui

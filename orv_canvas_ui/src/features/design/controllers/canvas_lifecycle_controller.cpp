#include "orv_canvas_ui/src/features/design/controllers/canvas_lifecycle_controller.h"

#include <QCoreApplication>
#include <QPromise>

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_fogli_passivi.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"

namespace orv::ui {
namespace {

constexpr quint32 kStartingPenColor = 0xFF12121Au;
constexpr double kStartingPenWidth = 2.8;

}  // namespace

void CanvasLifecycleController::initState() {
  if (metal::MetalCanvasController::nativoInterno() && !s_._metalCanvas)
    s_._metalCanvas = std::make_shared<metal::MetalCanvasController>();
  if (s_._transformListener == 0) {
    DesignScreenState& s = s_;
    s_._transformListener = s_._viewport().transformController().addListener([&s, alive = s_._aliveToken()] {
      if (alive) CanvasStateAccessors(s)._onCanvasTransformChanged();
    });
  }
  CanvasStateAccessors a(s_);
  a._navSection(DesignNavSection::editor);
  a._tool(DrawTool::pan);
  a._brushId(QStringLiteral("vector.classic"));
  a._penWidth(kStartingPenWidth);
  DesignScreenBridgeZones(s_)._ensureMotherZoneSheets();
}

void CanvasLifecycleController::didChangeDependencies() {
  if (s_._didDependencies) return;
  s_._didDependencies = true;
  CanvasStateAccessors(s_)._penColor(kStartingPenColor);
}

void CanvasLifecycleController::afterFirstFrame() {
  DesignScreenDrafts drafts(s_);
  drafts._loadPortfolioProjectIfNeeded();
  drafts._loadDraftProjectIfNeeded();
  if (!s_.portfolioProjectId && !s_.draftId) s_._draftId = QString::number(s_._timers().nowMicros());
}

QFuture<void> CanvasLifecycleController::dispose(std::shared_ptr<DesignScreenState> keepAlive) {
  s_._disposing = true;
  s_._disposeSessionFields();
  QFuture<void> finalSave = startFinalSave(keepAlive);
  s_._killAlive();
  s_.CanvasWorkspaceController::_disposeFields();
  s_.CanvasToolController::_disposeFields();
  s_.CanvasRasterController::_disposeFields();
  s_.CanvasChromeController::_disposeFields();
  s_.CanvasExportController::_disposeFields();
  s_.CanvasPointerController::_disposeFields();
  s_._disposeLateFields();
  if (keepAlive) {
    finalSave.then(QCoreApplication::instance(), [keepAlive] { releaseCaches(*keepAlive); });
  } else {
    // Nothing holds the state past its owner: the caches go now; the save holds its own
    // snapshot of the document.
    releaseCaches(s_);
  }
  return finalSave;
}

QFuture<void> CanvasLifecycleController::startFinalSave(const std::shared_ptr<DesignScreenState>& keepAlive) {
  std::optional<QString> client = s_._linkedClientId;
  if (client) client = client->trimmed();
  if (!s_._runningSave) return DesignScreenDrafts(s_)._flushDraftAutoSaveWithClient(client);
  if (!keepAlive) return *s_._runningSave;
  // The running save ends after this screen stopped listening: its outcome is taken here
  // before the last save starts.
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  s_._runningSave->then(QCoreApplication::instance(), [keepAlive, client, promise] {
    keepAlive->_autosaveRunning = false;
    keepAlive->_runningSave.reset();
    keepAlive->_queuedSave.reset();
    DesignScreenDrafts(*keepAlive)
        ._flushDraftAutoSaveWithClient(client)
        .then(QCoreApplication::instance(), [promise] { promise->finish(); });
  });
  return promise->future();
}

void CanvasLifecycleController::releaseCaches(DesignScreenState& state) {
  DesignScreenFogliPassivi(state)._lasciaInchiostroDeiFogli(true);
  state._layerCache.clear();
  state._layerRasterBakeScale.clear();
  state._layerCacheRect.clear();
  state._layerRasterBakeCursor.clear();
  state._layerRasterTextsFingerprint.clear();
}

}  // namespace orv::ui

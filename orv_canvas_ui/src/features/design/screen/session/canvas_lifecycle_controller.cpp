#include "orv_canvas_ui/src/features/design/screen/session/canvas_lifecycle_controller.h"

#include <QCoreApplication>
#include <QPromise>

#include <exception>
#include <utility>

#include "orv_canvas_ui/src/features/design/codec/segnaposti_dei_tratti.h"
#include "orv_canvas_ui/src/features/design/gpu/accensione_motore_unico.h"
#include "orv_canvas_ui/src/features/design/input/matita_preferenze.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_jobs.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_workspace_bridge.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_corpo3d.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_import.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_stroke_tuning_hud.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_scala_fine.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selection_hud.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_app_lifecycle_flusher.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_capture_gallery.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_mannequin.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_budget.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_fogli_passivi.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_teardown.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_matita.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_scrittura_ora.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_a_schermo.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/src/metal_canvas_stroke_batcher.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/memoria_libera.h"

namespace orv::ui {
namespace {

constexpr quint32 kStartingPenColor = 0xFF12121Au;
constexpr double kStartingPenWidth = 2.8;
constexpr std::int64_t kMemBudgetPeriodUs = 6'000'000;
// Past the editor's first frames and its engine's warm-up.
constexpr std::int64_t kMemoriaRestituitaDopoUs = 3'000'000;

// The ruler's observer is on the image-handles counter.
struct ScalaInAscolto {
  bool registrato = false;
};

// Once after the editor opened: the heap it freed goes back to the system.
struct MemoriaDaRestituire {
  TimerHandle timer;
};

template <typename F>
auto readOr(F read, decltype(read()) fallback) {
  try {
    return read();
  } catch (const std::exception&) {
    logCaught(u"ZR Design: ", QStringLiteral("final save capture read failed"));
    return fallback;
  }
}

}  // namespace

void CanvasLifecycleController::initState() {
  accendiMotoreUnicoSeRichiesto();
  DesignScreenTypedHistory(s_)._initTypedHistory();
  DesignScreenState* state = &s_;
  if (!s_._lifecycleFlusher) {
    s_._lifecycleFlusher = std::make_shared<DesignAppLifecycleFlusher>(
        [state, alive = s_._aliveToken()] {
          if (alive.isAlive()) CanvasLifecycleController(*state)._onAppPaused();
        },
        [state, alive = s_._aliveToken()] {
          if (alive.isAlive()) CanvasLifecycleController(*state)._onMemoryPressure();
        });
  }
  _listenToThePencil();
  s_._portfolioASchermoListener =
      ListenerSubscription(PortfolioASchermo::aperti(), [state, alive = s_._aliveToken()] {
        if (alive.isAlive())
          DesignScreenDrafts(*state)._onPortfolioASchermo(PortfolioASchermo::aperti().value());
      });
  s_._memBudgetTimer = s_._timers().periodic(kMemBudgetPeriodUs, [state, alive = s_._aliveToken()] {
    if (alive.isAlive() && !state->_disposing) DesignScreenMemoryBudget(*state)._memBudgetTick();
  });
  // What opening the editor freed (the pictures of its first layouts, the engine's
  // compiling and the textures of its first frames) goes back to the system once it has
  // settled.
  editorSideRecord<MemoriaDaRestituire>(s_)->timer = s_._timers().oneShot(kMemoriaRestituitaDopoUs, [] {
    if (ContestoGpu* engine = ContestoGpu::seAvviato()) engine->liberaLeRiserve();
    restituisciMemoriaLibera();
  });
  if (metal::MetalCanvasController::nativoInterno() && !s_._metalCanvas) {
    s_._metalCanvas = std::make_shared<metal::MetalCanvasController>();
    s_._metalCanvas->onMemoryPressure = [state, alive = s_._aliveToken()] {
      if (alive.isAlive()) DesignScreenMetalDocSync(*state)._metalDocOnMemoryPressure();
    };
    s_._metalBatcher = std::make_shared<metal::MetalCanvasStrokeBatcher>(s_._metalCanvas, s_._frames());
  }
  if (s_._transformListener == 0) {
    DesignScreenState& s = s_;
    s_._transformListener = s_._viewport().transformController().addListener([&s, alive = s_._aliveToken()] {
      if (alive) CanvasStateAccessors(s)._onCanvasTransformChanged();
    });
  }
  if (!std::exchange(editorSideRecord<ScalaInAscolto>(s_)->registrato, true)) {
    // The listener lives in the counter, which goes with the editor.
    s_._overlayRepaintTick.addListener([state, alive = s_._aliveToken()] {
      if (alive.isAlive() && !state->_disposing) DesignScreenScalaFine(*state)._scalaOsserva();
    });
    // A shape on trial, a contour or a marquee shows through this counter.
    s_._overlayRepaintTick.addListener([state, alive = s_._aliveToken()] {
      if (alive.isAlive() && !state->_disposing) DesignScreenSelectionHud(*state)._syncSelectionBackOverlay();
    });
  }
  CanvasStateAccessors a(s_);
  a._navSection(DesignNavSection::editor);
  a._tool(DrawTool::pan);
  a._brushId(QStringLiteral("vector.classic"));
  a._penWidth(kStartingPenWidth);
  DesignScreenBridgeZones(s_)._ensureMotherZoneSheets();
  DesignScreenWorkspaceBridge(s_)._registerWorkspaceBridge();
  DesignScreenMannequin(s_)._seguiLaSessione();
  DesignScreenPreferences(s_)._loadEditorPrefsAtStart();
  // A mesh task that opens its handle from now on is kept in this project.
  DesignScreenAiJobs(s_)._installaGanciManigliaMesh();
  // A finished body scan, also one that finished before the editor opened, comes onto the sheet.
  DesignScreenCorpo3d(s_)._ascoltaScansioniCorpo();
  // The camera's photos from now on are kept in this project.
  DesignScreenCaptureGallery(s_)._installCaptureGalleryHook();
  // Started once the starting pen is set: a load that ends at once (the brushes already in
  // the process) then finds the pen it may change. The canvas is veiled until it ends.
  startUnawaited(u"ZR Design: ", DesignScreenSettingsBrushes(s_)._initBrushRegistry());
  startUnawaited(u"ZR Design: ", DesignScreenStrokeTuningHud(s_)._caricaTaraturaAghi());
  startUnawaited(u"ZR Design: ", DesignScreenUtils(s_)._avviaFontDelTesto());
}

void CanvasLifecycleController::didChangeDependencies() {
  if (s_._didDependencies) return;
  s_._didDependencies = true;
  CanvasStateAccessors(s_)._penColor(kStartingPenColor);
}

void CanvasLifecycleController::afterFirstFrame() {
  if (ProviderContainer* container = s_._container(); container && !container->isDisposed()) {
    const std::optional<QString> url = container->read(pendingDesignUrlProvider);
    if (url && !url->isEmpty()) {
      // Taken first, so a second editor started from the same screen does not place it again.
      container->notifier(pendingDesignUrlProvider)->setState(std::nullopt);
      startUnawaited(u"ZR Design: ", DesignScreenImageImport(s_)._loadImageFromUrl(*url));
    }
  }
  DesignScreenDrafts drafts(s_);
  // Both run on by themselves: a load waits for the brushes its strokes name.
  startUnawaited(u"ZR Design: ", drafts._loadPortfolioProjectIfNeeded());
  startUnawaited(u"ZR Design: ", drafts._loadDraftProjectIfNeeded());
  if (!s_.portfolioProjectId && !s_.draftId) s_._draftId = QString::number(s_._timers().nowMicros());
}

FinalFlushCapture CanvasLifecycleController::_catturaPerFlushFinale() {
  FinalFlushCapture capture;
  if (ProviderContainer* container = s_._container(); container && !container->isDisposed()) {
    capture.linkedClientId = readOr(
        [container] {
          std::optional<QString> id = container->read(linkedDesignClientIdProvider);
          if (id) id = id->trimmed();
          return id;
        },
        std::nullopt);
    capture.section = readOr([container] { return container->read(workspaceSectionProvider).active; },
                             WorkspaceMegaSection::editor);
    // The open mannequin section writes its last change before the session is taken.
    readOr(
        [container] {
          container->read(manichinoScritturaOraProvider)->scrivi();
          return true;
        },
        false);
    capture.manichinoSession = readOr(
        [container]() -> std::optional<ManichinoSessionState> {
          return container->read(manichinoSessionProvider);
        },
        std::nullopt);
  } else {
    capture.linkedClientId = s_._linkedClientId;
    if (capture.linkedClientId) capture.linkedClientId = capture.linkedClientId->trimmed();
  }
  capture.viewport = s_._viewport().matrix();
  return capture;
}

void CanvasLifecycleController::_onAppPaused() {
  if (s_._disposing || !s_._mounted()) return;
  CanvasPointerStrokeTeardown teardown(s_);
  if (teardown._hasLiveInkStroke()) teardown._teardownLiveStroke(StrokeTeardownReason::background);
  s_._autosaveTimer.cancel();
  DesignScreenDrafts(s_)._flushDraftAutoSave();
}

void CanvasLifecycleController::_onMemoryPressure() {
  if (s_._disposing || !s_._mounted()) return;
  DesignScreenMemoryBudget(s_)._memBudgetOnOsPressure();
}

void CanvasLifecycleController::_onApplePencilDoubleTap(metal::PencilTapPreference preference) {
  if (s_._disposing || !s_._mounted()) return;
  if (s_._matitaPreferenze && !s_._matitaPreferenze->doppioToccoGomma.value()) return;
  if (preference == metal::PencilTapPreference::ignore) return;
  CanvasStateAccessors a(s_);
  const DrawTool next = a._tool() == DrawTool::eraser ? DrawTool::pen : DrawTool::eraser;
  CanvasPointerStrokeTeardown(s_)._teardownForToolChange(next);
  a._tool(next);
}

void CanvasLifecycleController::_listenToThePencil() {
  DesignScreenState* state = &s_;
  if (s_._pencilTapListener == 0) {
    s_._pencilTapListener = metal::ApplePencilDoubleTap::addListener(
        [state, alive = s_._aliveToken()](metal::PencilTapPreference preference) {
          if (alive.isAlive()) CanvasLifecycleController(*state)._onApplePencilDoubleTap(preference);
        });
  }
  if (s_._pencilSqueezeListener == 0) {
    s_._pencilSqueezeListener = metal::ApplePencilDoubleTap::addSqueezeListener(
        [state, alive = s_._aliveToken()](std::optional<QPointF> point) {
          if (alive.isAlive()) CanvasLifecycleController(*state)._ascoltaStringi(point);
        });
  }
}

void CanvasLifecycleController::_ascoltaStringi(std::optional<QPointF> point) {
  if (s_._disposing || !s_._mounted()) return;
  DesignScreenMatita(s_)._onPencilStringi(point);
}

QFuture<void> CanvasLifecycleController::dispose(std::shared_ptr<DesignScreenState> keepAlive) {
  s_._disposing = true;
  // The text being edited is recorded before the document is captured for the last save.
  DesignScreenUtils(s_)._committaTestoAlloSmontaggio();
  metal::ApplePencilDoubleTap::removeListener(std::exchange(s_._pencilTapListener, 0));
  metal::ApplePencilDoubleTap::removeSqueezeListener(std::exchange(s_._pencilSqueezeListener, 0));
  s_._portfolioASchermoListener.reset();
  s_._finalCapture = _catturaPerFlushFinale();
  s_._lifecycleFlusher.reset();
  s_._memBudgetTimer.cancel();
  editorSideRecord<MemoriaDaRestituire>(s_)->timer.cancel();
  DesignScreenDrafts(s_)._replayAllaChiusura();
  s_._disposeSessionFields();
  QFuture<void> finalSave = startFinalSave(keepAlive);
  // The engine canvas goes with the screen; nobody else would free it.
  if (s_._metalCanvas) s_._metalCanvas->dispose();
  s_._metalCanvas.reset();
  s_._metalBatcher.reset();
  if (ProviderContainer* container = s_._container(); container && !container->isDisposed()) {
    container->invalidate(linkedDesignClientIdProvider);
    container->invalidate(linkedDesignHostStudioIdProvider);
  }
  DesignScreenWorkspaceBridge(s_)._clearWorkspaceBridge();
  DesignScreenAiJobs(s_)._sganciaGanciManigliaMesh();
  DesignScreenCaptureGallery(s_)._uninstallCaptureGalleryHook();
  s_._historyLogTimer.cancel();
  if (s_._typedHistoryOn && s_._historyLogWritePending) DesignScreenTypedHistory(s_)._flushHistoryLog();
  s_._killAlive();
  s_.CanvasWorkspaceController::_disposeFields();
  s_.CanvasToolController::_disposeFields();
  s_.CanvasRasterController::_disposeFields();
  s_.CanvasChromeController::_disposeFields();
  s_.CanvasExportController::_disposeFields();
  s_.CanvasPointerController::_disposeFields();
  s_._disposeLateFields();
  s_._saveFailure.dispose();
  // Nothing holds the state past its owner without `keepAlive`: the caches go now; the save
  // holds its own snapshot of the document. The texts the saves kept to write unchanged
  // strokes again belong to this project: once its last save is written they would only
  // hold up to two documents in memory. (A future takes one continuation only.)
  if (!keepAlive) releaseCaches(s_);
  finalSave.then(QCoreApplication::instance(), [keepAlive] {
    // Only once the last save is written: it may still read the images' pixels. Without
    // `keepAlive` the pixels go with the state.
    if (keepAlive) {
      releaseCaches(*keepAlive);
      DesignScreenImageImport(*keepAlive)._disposeAllDocumentImages();
    }
    SegnapostiDeiTratti::dimenticaTutto();
  });
  return finalSave;
}

QFuture<void> CanvasLifecycleController::startFinalSave(const std::shared_ptr<DesignScreenState>& keepAlive) {
  const std::optional<QString> client = s_._finalCapture ? s_._finalCapture->linkedClientId : std::nullopt;
  if (!s_._runningSave) return DesignScreenDrafts(s_)._flushDraftAutoSaveWithClient(client);
  if (!keepAlive) return *s_._runningSave;
  DesignScreenDrafts(s_)._miniaturaAllaChiusura();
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

#pragma once

// The editor's session slice: the layout sizes the sheet geometry reads, where saves go
// and how the autosave stands, and the project's side records kept with the document.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QFuture>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/bundle/session_records_policy.h"
#include "orv_canvas_ui/src/features/design/controllers/final_flush_capture.h"
#include "orv_canvas_ui/src/features/design/records/ai_result_record.h"
#include "orv_canvas_ui/src/features/design/records/capture_record.h"
#include "orv_canvas_ui/src/features/design/records/client_reference_item.h"
#include "orv_canvas_ui/src/features/design/records/client_reference_record.h"
#include "orv_canvas_ui/src/features/design/records/design_section_ui_record.h"
#include "orv_canvas_ui/src/features/design/records/pending_job_record.h"
#include "orv_canvas_ui/src/features/design/state/editor_popups.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_ready_item_record.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_workshop_record.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_mega_section.h"
#include "orv_canvas_ui/src/features/portfolio/stores/replay_timeline_store.h"
#include "orv_design_core/src/brushes/brush_engine_config.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/status.h"
#include "platform/src/base/timer_service.h"

namespace orv {
class Preferences;
}

namespace orv::ui {

class DesignAppLifecycleFlusher;
class DraftsStore;
class PortfolioStore;
class ReferenceLibraryStore;
class ProjectBundleStore;
class TenantPrefs;

// One failed save: every failure is a new value, so a listener hears each of them.
struct SaveFailure {
  Status status;
  int serial = 0;
  bool operator==(const SaveFailure& other) const { return serial == other.serial; }
};

class CanvasSessionController {
 public:
  CanvasSessionController() = default;
  virtual ~CanvasSessionController() = default;
  CanvasSessionController(const CanvasSessionController&) = delete;
  CanvasSessionController& operator=(const CanvasSessionController&) = delete;

  // Cancels the autosave and time-lapse timers for the editor's dispose step.
  void _disposeSessionFields() {
    _autosaveTimer.cancel();
    _replayTimer.cancel();
  }

  // Layout values, set by the canvas area at every layout (the sheet space is the raster
  // slice's).
  std::optional<QSizeF> _activeCanvasSize;
  std::map<WorkspaceMegaSection, QSizeF> _zonePaintSizes;
  // The canvas area's laid-out box in global screen coordinates; none before the layout.
  std::optional<QRectF> _canvasBox;
  // The view the last pan onto a scene point left, and the zoom the view had before it. A
  // view still as it was left is framed again whenever the canvas area changes size.
  struct CameraFraming {
    std::array<double, 16> view{};
    double fromScale = 1;
  };
  std::optional<CameraFraming> _lastFraming;
  // A view restored from a project before the canvas was laid out, and the zoom the view had
  // before it: the first layout tells whether the studio had placed it.
  std::optional<double> _restoredViewFromScale;
  // The post-load repair enlarged a free canvas: the stored command log no longer fits.
  bool _loadChangedSheets = false;

  // The stores saves go through; without them nothing is written.
  DraftsStore* _draftsStore = nullptr;
  PortfolioStore* _portfolioStore = nullptr;
  // The artist's references, and the place the styles' vision images are kept beside them.
  ReferenceLibraryStore* _referenceStore = nullptr;
  // The storage namespace's preferences the editor keeps its settings in.
  TenantPrefs* _tenantPrefs = nullptr;
  ProjectBundleStore* _bundleStore = nullptr;
  // Renders the save thumbnail at a long side in pixels; empty when it cannot.
  std::function<QFuture<QByteArray>(int longSide)> _exportThumbnail;
  // A loaded project still waits to be fitted to this screen: sheets keep their sizes.
  bool _awaitingProjectFit = false;

  // Where saves go: the screen's ids as mounted, and the draft id in use.
  std::optional<QString> portfolioProjectId;
  std::optional<QString> draftId;
  std::optional<QString> _draftId;

  // Time-lapse capture: the quiet timer, the first edit since the last capture and that
  // capture's time (milliseconds of the screen's clock), the step read after it with its
  // draft, the settings read at the first capture, and the device's plain preferences they
  // come from (defaults without them). The frame renderer is the editor's export unless
  // one is given.
  TimerHandle _replayTimer;
  std::optional<std::int64_t> _replayBurstStartMs;
  std::optional<std::int64_t> _replayLastCaptureMs;
  std::optional<std::pair<QString, int>> _replayPasso;
  bool _replayCaptureRunning = false;
  std::optional<ReplaySettings> _replaySettings;
  Preferences* _replayPrefs = nullptr;
  std::function<QCoro::Task<std::optional<QByteArray>>(int maxSide)> _renderReplayFrame;

  // Autosave.
  bool _everHadContent = false;
  TimerHandle _autosaveTimer;
  int _autosaveRearms = 0;
  bool _autosaveRunning = false;
  std::optional<QFuture<void>> _runningSave;
  std::optional<QFuture<void>> _queuedSave;
  int _queuedSaveSerial = 0;
  // The client the project is linked to, as the workspace last told.
  std::optional<QString> _linkedClientId;
  // Told after every save with its failure, or none after a good one.
  std::function<void(const std::optional<Status>&)> _onSaveOutcome;
  bool _forcedFlush = false;
  bool _thumbnailStale = false;
  std::optional<QString> _thumbnailSavedFor;
  bool _thumbnailDeferred = false;
  // Drawn as the editor closed behind a running save, for the last save after it.
  std::optional<QFuture<QByteArray>> _thumbnailAtClose;
  // Nothing saves while the project is loading or could not be read.
  bool _autosaveSuspended = false;
  bool _loadPending = false;
  bool _disposing = false;
  // Taken when the dispose step starts; the final save reads it instead of the providers.
  std::optional<FinalFlushCapture> _finalCapture;
  bool _dependenciesReady = false;
  std::shared_ptr<DesignAppLifecycleFlusher> _lifecycleFlusher;
  // The stylus's double-tap and squeeze listeners, from start-up to dispose; 0 when none.
  std::uint64_t _pencilTapListener = 0;
  std::uint64_t _pencilSqueezeListener = 0;
  // Follows the count of portfolio screens open over the editor, from start-up to dispose.
  ListenerSubscription _portfolioASchermoListener;
  TimerHandle _memBudgetTimer;
  // The load applied a saved view (no re-centring) and a session record.
  bool _viewportRestored = false;
  bool _sessionRestored = false;
  // Asks whether to go on with an empty sheet over a project that could not be read.
  std::function<QFuture<bool>()> _askContinueWithEmptySheet;
  // The last autosave's failure; none after a good save. The banner over the canvas
  // shows while it is set.
  ValueNotifier<std::optional<SaveFailure>> _saveFailure;

  // The screen's widget while it is mounted: notices show over its window.
  QPointer<QWidget> _screenWidget;
  EditorPopupEntries _editorPopups;
  // The workspace section the screen last reacted to.
  std::optional<WorkspaceMegaSection> _lastActivatedSection;

  // Side records of the project; captures by id, AI results by image URL.
  InsertionOrderedMap<CaptureRecord> _captureRecords;
  InsertionOrderedMap<AiResultRecord> _aiResultRecords;
  InsertionOrderedSet _aiRecordsNotShown;
  // Image URLs of the AI results the editor shows, in order.
  std::vector<QString> _aiResultsShown;
  std::map<QString, QString> _aiJobTags;
  std::vector<PendingJobRecord> _pendingJobs;
  std::vector<ClientReferenceItem> _clientReferences;
  std::map<QString, BrushEngineConfig> _loadedBrushes;
  std::optional<StencilWorkshopRecord> _stencilWorkshop;
  std::vector<StencilReadyItemRecord> _stencilReadyItems;
  std::vector<CoverVariantRecord> _coverVariants;
  std::optional<DesignSectionUiRecord> _sectionUi;
};

}  // namespace orv::ui

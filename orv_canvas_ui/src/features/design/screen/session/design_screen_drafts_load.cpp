// The project load of the editor: source, decode with the backup as fallback, apply, and
// the suspension of autosave when neither can be read.

#include <QCoreApplication>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_jobs.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/dopo_il_prossimo_fotogramma.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "orv_canvas_ui/src/features/design/screen/session/project_load_failed_dialog.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_sheets.h"
#include "orv_canvas_ui/src/features/portfolio/stores/drafts_store.h"
#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_store.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "orv_design_core/src/brushes/design_brush_factory.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"
#include "platform/src/json/json_text_scan.h"

namespace orv::ui {
namespace {

struct Decoded {
  std::optional<OrvCanvasProjectLoad> load;
  ProjectCodecStats stats;
};

// The decode of a project's text, on a worker: a large project takes a good part of a
// second to parse and to read its images back, and the editor answers input meanwhile.
QCoro::Task<Decoded> decodeText(QByteArray text, std::optional<BlobReader> reader) {
  auto decode = [text = std::move(text), reader = std::move(reader)] {
    Decoded out;
    out.load =
        OrvCanvasProjectCodec::decodeDocument(std::string_view(text.constData(), std::size_t(text.size())),
                                              reader ? &*reader : nullptr, &out.stats);
    return out;
  };
  co_return co_await runOnWorker(std::move(decode));
}

// Every brush id the strokes of the project's sheets name, each once.
std::vector<QString> brushIdsOf(const OrvCanvasProjectLoad& load) {
  std::vector<QString> ids;
  for (const DesignCanvasSheetPtr& sheet : load.sheets) {
    if (!sheet || !sheet->layers) continue;
    for (const DesignLayerPtr& layer : sheet->layers->items()) {
      if (!layer) continue;
      for (const DrawStrokePtr& stroke : layer->strokes) {
        if (stroke && stroke->brushId && std::find(ids.begin(), ids.end(), *stroke->brushId) == ids.end())
          ids.push_back(*stroke->brushId);
      }
    }
  }
  return ids;
}

// Whether the main file holds JSON, when the store did not say it read the main file. The
// store hands over the main file's bytes when they are JSON and the backup's otherwise,
// so a main file that holds the very bytes read is JSON without scanning it again.
bool mainFileIsJson(const std::filesystem::path& file, const QByteArray& read) {
  QFile f(QString::fromStdU16String(file.u16string()));
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = f.readAll();
  if (text == read && !text.isEmpty()) return true;
  return scanJsonText(std::string_view(text.constData(), std::size_t(text.size())));
}

}  // namespace

QCoro::Task<bool> DesignScreenDrafts::_loadDraftProjectIfNeeded() {
  if (!s_.draftId || !s_._mounted() || s_.portfolioProjectId) co_return false;
  // Nothing of this wrapper is read after the first suspension.
  co_return co_await _loadProject(s_, *s_.draftId, false);
}

QCoro::Task<bool> DesignScreenDrafts::_loadPortfolioProjectIfNeeded() {
  if (!s_.portfolioProjectId || !s_._mounted()) co_return false;
  co_return co_await _loadProject(s_, *s_.portfolioProjectId, true);
}

QCoro::Task<bool> DesignScreenDrafts::_loadProject(DesignScreenState& s, QString id, bool portfolio) {
  // Until the project is applied or found unreadable, nothing is saved: a save of the sheet
  // the editor mounted with would write it over the project being opened.
  s._loadPending = true;
  const AliveToken alive = s._aliveToken();
  const auto gone = [&] { return !alive.isAlive() || !s._mounted(); };
  // The file is read and decoded while the brushes load: the decode needs none of them, and
  // a large project's decode takes as long as the brushes' tips.
  QCoro::Task<void> brushes = DesignScreenSettingsBrushes(s)._initBrushRegistry();
  if (co_await _materializeFromCloud(s, id, portfolio); gone()) co_return false;
  const auto open = [&](JsonCheck check) -> std::optional<ProjectDocSource> {
    if (portfolio && s._portfolioStore) return s._portfolioStore->loadProjectSource(id, check);
    if (!portfolio && s._draftsStore) return s._draftsStore->loadProjectSource(id, check);
    return std::nullopt;
  };
  // The decode checks the text as it reads it, so the main file is not checked first.
  std::optional<ProjectDocSource> source = open(JsonCheck::byTheReader);
  ProjectCodecStats stats;
  std::optional<OrvCanvasProjectLoad> load;
  // Each decode is waited for through the alive token: the editor may close meanwhile.
  const auto decoded = [&](Decoded d) {
    stats = d.stats;
    load = std::move(d.load);
  };
  if (source) {
    // Named, not made inside the co_await expression (see platform/src/async.h).
    QCoro::Task<Decoded> decoding = decodeText(source->json, source->readBlob);
    decoded(co_await std::move(decoding));
    if (gone()) co_return false;
  }
  if (source && !load && source->jsonUnchecked) {
    // Opened again as a load always opens it: a main file that holds no JSON gives its
    // backup; one that holds the same JSON is not decoded twice.
    const QByteArray unchecked = std::move(source->json);
    source = open(JsonCheck::beforeReading);
    if (source && !(source->mainFileRead && source->json == unchecked)) {
      QCoro::Task<Decoded> decoding = decodeText(source->json, source->readBlob);
      decoded(co_await std::move(decoding));
      if (gone()) co_return false;
    }
  }
  if (!source) {
    DesignScreenDrafts(s)._onProjectLoadFailed();
    co_return false;
  }
  // The store itself falls back to the backup when the main file is no JSON at all.
  const bool mainReadable =
      source->sourcePath.empty() || source->mainFileRead || mainFileIsJson(source->sourcePath, source->json);
  if (load && !mainReadable) SessionSentinel::breadcrumb(QStringLiteral("load.recovered_bak"), id);
  const bool fromMain = load.has_value() && mainReadable;
  if (!load && !source->sourcePath.empty() && s._bundleStore) {
    if (const std::optional<QByteArray> backup =
            s._bundleStore->readBackupJsonMaterialized(source->sourcePath)) {
      QCoro::Task<Decoded> decoding = decodeText(*backup, source->readBlob);
      decoded(co_await std::move(decoding));
      if (gone()) co_return false;
      if (load) SessionSentinel::breadcrumb(QStringLiteral("load.recovered_bak"), id);
    }
  }
  if (!load) {
    DesignScreenDrafts(s)._onProjectLoadFailed();
    co_return false;
  }
  // The text, as large as the project, is given back on a worker: handing that much memory
  // back to the system would hold up the editor.
  startUnawaited(u"ZR Design: ", QtConcurrent::run([text = std::move(source->json)] {}));
  co_await std::move(brushes);
  if (gone()) co_return false;
  // The registry holds the editor's own tips; a project may name others (another needle,
  // the machine's). Its first paint, bake and engine replay find them all.
  co_await DesignBrushFactory::ensureTipBrushesNamed(brushIdsOf(*load));
  if (gone()) co_return false;
  if (stats.skippedImages > 0) {
    Logger::instance().print(
        QStringLiteral("[design_load] %1 immagini non ripristinate %2 %3")
            .arg(stats.skippedImages)
            .arg(portfolio ? QStringLiteral("dal progetto portfolio") : QStringLiteral("dalla bozza"), id));
  }
  DesignScreenSheets(s)._applyLoadedProject(*load, source->projectDir, source->readBlob);
  if (!portfolio) s._draftId = id;
  s._loadPending = false;
  // The layer panel and the rail were published for the sheet the editor mounted with.
  DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
  startUnawaited(u"ZR Design: ", DesignScreenTypedHistory(s)._restorePersistedHistory());
  DesignScreenDrafts(s)._miniaturaDelDisco(id, fromMain && stats.skippedImages == 0);
  // Jobs that were running when the project was saved are polled again.
  if (const int resumed = DesignScreenAiJobs(s)._resumePersistedJobs(); resumed > 0) {
    DesignScreenLayout(s)._snack(S::current()->t(QStringLiteral("design.jobs_resumed"),
                                                 {{QStringLiteral("count"), QString::number(resumed)}}),
                                 3, true);
  }
  co_return true;
}

QCoro::Task<void> DesignScreenDrafts::_materializeFromCloud(DesignScreenState& s, QString id,
                                                            bool portfolio) {
  if (!s._bundleStore) co_return;
  std::filesystem::path folder;
  try {
    if (portfolio && s._portfolioStore) folder = s._portfolioStore->projectDirectory(id);
    if (!portfolio && s._draftsStore) folder = s._draftsStore->draftDirectory(id);
  } catch (const std::exception&) {
    co_return;  // no library to fetch into: the read below says so
  }
  if (folder.empty()) co_return;
  // The provider's doors wait for its copy only off the user-interface thread, so the
  // fetch runs on a worker and the editor stays responsive meanwhile.
  Cloud* cloud = &s._bundleStore->cloud();
  auto fetch = [cloud, folder] { ProjectBundleStore::materializeForLoad(*cloud, folder); };
  co_await runOnWorker(std::move(fetch));
}

void DesignScreenDrafts::_onProjectLoadFailed() {
  SessionSentinel::breadcrumb(QStringLiteral("load.failed"));
  s_._autosaveSuspended = true;
  s_._loadPending = false;
  s_._autosaveTimer.cancel();
  Logger::instance().print(
      QStringLiteral("[design_load] progetto non leggibile (draft=%1, portfolio=%2): autosave sospeso")
          .arg(s_.draftId.value_or(QStringLiteral("null")),
               s_.portfolioProjectId.value_or(QStringLiteral("null"))));
  DesignScreenState* state = &s_;
  dopoIlProssimoFotogramma(s_._frames(), [state, alive = s_._aliveToken()] {
    if (alive.isAlive()) DesignScreenDrafts(*state)._showProjectLoadFailedDialog();
  });
}

void DesignScreenDrafts::_showProjectLoadFailedDialog() {
  DesignScreenState* state = &s_;
  QFuture<bool> answer = s_._askContinueWithEmptySheet ? s_._askContinueWithEmptySheet()
                                                       : askContinueWithEmptySheet(s_._screenWidget);
  answer.then(QCoreApplication::instance(), [state, alive = s_._aliveToken()](bool continua) {
    if (!continua || !alive.isAlive()) return;
    state->_autosaveSuspended = false;
    if (!state->_draftId) state->_draftId = state->draftId;
  });
}

}  // namespace orv::ui

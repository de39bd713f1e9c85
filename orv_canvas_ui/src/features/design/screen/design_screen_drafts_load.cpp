// The project load of the editor: source, decode with the backup as fallback, apply, and
// the suspension of autosave when neither can be read.

#include <QCoreApplication>
#include <QFile>

#include "orv_canvas_ui/src/features/design/dopo_il_prossimo_fotogramma.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_typed_history.h"
#include "orv_canvas_ui/src/features/design/screen/project_load_failed_dialog.h"
#include "orv_canvas_ui/src/features/portfolio/drafts_store.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_store.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "platform/src/json.h"
#include "platform/src/json_text_scan.h"
#include "platform/src/logger.h"

namespace orv::ui {
namespace {

std::optional<OrvCanvasProjectLoad> decodeText(const QByteArray& text,
                                               const std::optional<BlobReader>& reader,
                                               ProjectCodecStats& stats) {
  return OrvCanvasProjectCodec::decodeDocument(std::string_view(text.constData(), std::size_t(text.size())),
                                               reader ? &*reader : nullptr, &stats);
}

bool mainFileIsJson(const std::filesystem::path& file) {
  QFile f(QString::fromStdU16String(file.u16string()));
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = f.readAll();
  return scanJsonText(std::string_view(text.constData(), std::size_t(text.size())));
}

}  // namespace

bool DesignScreenDrafts::_loadDraftProjectIfNeeded() {
  if (!s_.draftId || !s_._mounted() || s_.portfolioProjectId) return false;
  return _loadProject(*s_.draftId, false);
}

bool DesignScreenDrafts::_loadPortfolioProjectIfNeeded() {
  if (!s_.portfolioProjectId || !s_._mounted()) return false;
  return _loadProject(*s_.portfolioProjectId, true);
}

bool DesignScreenDrafts::_loadProject(const QString& id, bool portfolio) {
  std::optional<ProjectDocSource> source;
  if (portfolio && s_._portfolioStore) source = s_._portfolioStore->loadProjectSource(id);
  if (!portfolio && s_._draftsStore) source = s_._draftsStore->loadProjectSource(id);
  if (!source) {
    _onProjectLoadFailed();
    return false;
  }
  ProjectCodecStats stats;
  std::optional<OrvCanvasProjectLoad> load = decodeText(source->json, source->readBlob, stats);
  // The store itself falls back to the backup when the main file is no JSON at all.
  const bool mainReadable = source->sourcePath.empty() || mainFileIsJson(source->sourcePath);
  if (load && !mainReadable) SessionSentinel::breadcrumb(QStringLiteral("load.recovered_bak"), id);
  const bool fromMain = load.has_value() && mainReadable;
  if (!load && !source->sourcePath.empty() && s_._bundleStore) {
    if (const std::optional<QByteArray> backup =
            s_._bundleStore->readBackupJsonMaterialized(source->sourcePath)) {
      load = decodeText(*backup, source->readBlob, stats);
      if (load) SessionSentinel::breadcrumb(QStringLiteral("load.recovered_bak"), id);
    }
  }
  if (!load) {
    _onProjectLoadFailed();
    return false;
  }
  if (stats.skippedImages > 0) {
    Logger::instance().print(
        QStringLiteral("[design_load] %1 immagini non ripristinate %2 %3")
            .arg(stats.skippedImages)
            .arg(portfolio ? QStringLiteral("dal progetto portfolio") : QStringLiteral("dalla bozza"), id));
  }
  DesignScreenSheets(s_)._applyLoadedProject(*load, source->projectDir, source->readBlob);
  if (!portfolio) s_._draftId = id;
  s_._loadPending = false;
  [[maybe_unused]] QCoro::Task<void> restoring = DesignScreenTypedHistory(s_)._restorePersistedHistory();
  _miniaturaDelDisco(id, fromMain && stats.skippedImages == 0);
  return true;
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

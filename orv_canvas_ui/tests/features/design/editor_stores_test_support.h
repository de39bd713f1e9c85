#pragma once

// The stores of one storage namespace in a temporary data root, attached to an editor.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QThread>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_gc.h"
#include "orv_canvas_ui/src/features/design/bundle/project_bundle_store.h"
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/portfolio/stores/drafts_store.h"
#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_store.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/files/atomic_write_queue.h"
#include "platform/src/preferences.h"
#include "platform/testing/test_support.h"

namespace orv::ui::testing {

// Turns the event loop until the future ends (30 s at most), then once more.
inline void waitDone(const QFuture<void>& future) {
  QDeadlineTimer deadline(30000);
  while (!future.isFinished() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  QCoreApplication::processEvents();
}

// Turns the event loop until `done` holds (30 s at most); whether it came to hold.
template <typename Done>
bool waitUntil(Done done, int ms = 30000) {
  QDeadlineTimer deadline(ms);
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  return done();
}

struct EditorStores {
  orv::testing::TempDir dir;
  // The data root: the temporary folder, or one given by a parent process that reads it back.
  std::filesystem::path root;
  MemoryPreferences prefs;
  TenantPrefs tenant{prefs, [] { return std::optional<QString>("ns"); }};
  AtomicWriteQueue queue;
  ProjectBundleStore bundles{queue, Cloud::instance(), &tenant};
  DraftsStore drafts{{root, QStringLiteral("ns"), &prefs, &bundles}};
  PortfolioStore portfolio{{root, QStringLiteral("ns"), &prefs, &bundles}};

  // The reference cache is process-wide: a test starts without another test's blobs.
  explicit EditorStores(std::filesystem::path given = {})
      : root(given.empty() ? dir.path() : std::move(given)) {
    ProjectBundleGc::clearRefCache();
  }

  void attach(DesignScreenState& s) {
    s._draftsStore = &drafts;
    s._portfolioStore = &portfolio;
    s._bundleStore = &bundles;
  }

  // An editor on these stores that saves into draft `saveAs`; `mountedAs` is the draft id it
  // was mounted with, none for a new project.
  std::unique_ptr<DesignScreenState> draftEditor(DesignScreenServices services, const QString& saveAs,
                                                 std::optional<QString> mountedAs = std::nullopt) {
    auto s = std::make_unique<DesignScreenState>(std::move(services));
    attach(*s);
    s->draftId = std::move(mountedAs);
    s->_draftId = saveAs;
    return s;
  }
  // The draft mounted again and loaded as the first frame does.
  std::unique_ptr<DesignScreenState> reopenedDraft(DesignScreenServices services, const QString& draft) {
    auto s = draftEditor(std::move(services), draft, draft);
    s->_loadPending = true;
    EXPECT_TRUE(QCoro::waitFor(DesignScreenDrafts(*s)._loadDraftProjectIfNeeded()));
    return s;
  }
  // Flushes the autosave and waits for every save it started or queued.
  static void saveNow(DesignScreenState& s) {
    waitDone(DesignScreenDrafts(s)._flushDraftAutoSave());
    for (int i = 0; i < 50 && (s._runningSave || s._queuedSave); ++i) {
      if (s._runningSave) waitDone(*s._runningSave);
      if (s._queuedSave) waitDone(*s._queuedSave);
    }
  }

  // The stored draft decoded as a reopening would; none when it cannot be read.
  std::optional<OrvCanvasProjectLoad> reopen(const QString& draftId) {
    const std::optional<ProjectDocSource> source = drafts.loadProjectSource(draftId);
    if (!source) return std::nullopt;
    return OrvCanvasProjectCodec::decodeDocument(
        std::string_view(source->json.constData(), std::size_t(source->json.size())),
        source->readBlob ? &*source->readBlob : nullptr);
  }
};

}  // namespace orv::ui::testing

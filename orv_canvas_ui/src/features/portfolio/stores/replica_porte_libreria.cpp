#include "orv_canvas_ui/src/features/portfolio/stores/replica_porte_libreria.h"

#include "orv_canvas_ui/src/features/portfolio/stores/drafts_store.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_place.h"
#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_store.h"
#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "orv_canvas_ui/src/storage/cloud/orv_cloud_sync_engine.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"

namespace orv::ui {

void installaPorteReplica() {
  ReplicaPorte::cancellaProgetto = [](Preferences& prefs, QString kind, QString id) -> QCoro::Task<Status> {
    const LibraryPlace place{Cloud::instance().dataRoot(), PortfolioNamespace::current(), &prefs, nullptr};
    if (kind == QLatin1String("portfolio")) {
      PortfolioStore store(place);
      co_return co_await store.removeEntryAndFiles(id);
    }
    if (kind == QLatin1String("draft")) {
      DraftsStore store(place);
      co_return co_await store.removeDraft(id);
    }
    co_return Status::failure(QStringLiteral("genere non replicato: ") + kind);
  };
  ReplicaPorte::libreriaCambiata = [] { libraryRevision().setValue(libraryRevision().value() + 1); };
}

}  // namespace orv::ui

#pragma once

// The project stores of the installed storage namespace, as the editor and the portfolio
// reach them: the bundle writer, the drafts, the finished projects and the references.

#include <filesystem>
#include <memory>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_store.h"
#include "orv_canvas_ui/src/features/design/input/matita_preferenze.h"
#include "orv_canvas_ui/src/features/portfolio/stores/drafts_store.h"
#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_store.h"
#include "orv_canvas_ui/src/features/portfolio/stores/reference_library_store.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

class LibraryStores {
 public:
  LibraryStores(std::shared_ptr<Preferences> prefs, const std::filesystem::path& dataRoot, const QString& ns);
  LibraryStores(const LibraryStores&) = delete;
  LibraryStores& operator=(const LibraryStores&) = delete;

  DraftsStore& drafts() { return drafts_; }
  PortfolioStore& portfolio() { return portfolio_; }
  ReferenceLibraryStore& references() { return references_; }
  // Where the library keeps its folders and rows (the categories and group names too).
  const LibraryPlace& place() const { return portfolio_.place(); }
  Preferences& prefs() { return *prefs_; }
  ProjectBundleStore& bundles() { return bundles_; }
  TenantPrefs& tenant() { return tenant_; }
  // The stylus choices of the library's owner, read when the stores are made.
  MatitaPreferenze& matita() { return matita_; }
  const QString& ns() const { return ns_; }

 private:
  std::shared_ptr<Preferences> prefs_;
  QString ns_;
  TenantPrefs tenant_;
  ProjectBundleStore bundles_;
  DraftsStore drafts_;
  PortfolioStore portfolio_;
  ReferenceLibraryStore references_;
  MatitaPreferenze matita_;
};

// Where the libraries keep their folders: the application's data folder (tests override it).
extern const Provider<std::filesystem::path> libraryDataRootProvider;
// The stores of the namespace installed when first read; none while no namespace is
// installed. Depends on the host configuration and the storage tenancy, so a new host or
// library owner reads the namespace again.
extern const Provider<std::shared_ptr<LibraryStores>> libraryStoresProvider;

}  // namespace orv::ui

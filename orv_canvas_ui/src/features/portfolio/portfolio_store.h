#pragma once

// The finished projects of the portfolio: one folder per project under the storage
// namespace and one index row per project in "orv_canvas_portfolio_entries_v1".

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_session_io.h"
#include "orv_canvas_ui/src/features/portfolio/library_place.h"
#include "platform/src/json_fwd.h"

namespace orv::ui {

class PortfolioStore {
 public:
  explicit PortfolioStore(LibraryPlace place) : place_(std::move(place)) {}

  const LibraryPlace& place() const { return place_; }
  std::filesystem::path projectDirectory(const QString& id) const;
  std::vector<Json> loadEntries() const;
  // Rewrites the project's folder and bumps its row.
  QFuture<Status> saveExistingProjectEncoded(ProjectEncoder encode, const QString& id, QByteArray thumbPng,
                                             QByteArray previewPng = {});
  // Writes a new project and puts its row at the top ("category" "portfolio",
  // "galleryCategory" "general", "origineBozza" when a draft is named). A failed write adds
  // no row.
  QFuture<Status> addProjectEntryEncoded(ProjectEncoder encode, const QString& id,
                                         std::optional<QString> sourceDraftId, QByteArray previewPng,
                                         QByteArray thumbPng, const QString& title);
  // Files the project under a gallery category; a project with no live row is left alone.
  Status updateGalleryCategory(const QString& category, const QString& id);
  // The project published from this draft, or none.
  std::optional<QString> galleriaDellaBozza(const QString& draftId) const;
  std::optional<ProjectDocSource> loadProjectSource(const QString& id);

 private:
  CloudIndexPrefs index() const { return place_.index(); }
  LibraryPlace place_;
};

}  // namespace orv::ui

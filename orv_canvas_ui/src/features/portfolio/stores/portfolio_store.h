#pragma once

// The finished projects of the portfolio: one folder per project under the storage
// namespace and one index row per project in "orv_canvas_portfolio_entries_v1".

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_session_io.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_place.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

class PortfolioStore {
 public:
  explicit PortfolioStore(LibraryPlace place) : place_(std::move(place)) {}

  const LibraryPlace& place() const { return place_; }
  // Made when missing.
  std::filesystem::path portfolioRoot() const;
  std::filesystem::path projectDirectory(const QString& id) const;
  std::vector<Json> loadEntries() const;
  // The rows that are gallery works: "hasProject" true and a category other than "reference".
  static std::vector<Json> galleryEntries(const std::vector<Json>& rows);
  // Every save of this store, of the drafts and of the draft group names moves it.
  static ValueNotifier<int>& revision() { return libraryRevision(); }
  // Rewrites the project's folder and bumps its row.
  QFuture<Status> saveExistingProjectEncoded(ProjectEncoder encode, const QString& id, QByteArray thumbPng,
                                             QByteArray previewPng = {});
  // Writes a new project and puts its row at the top ("category" "portfolio",
  // "galleryCategory" "general", "origineBozza" when a draft is named). A failed write adds
  // no row.
  QFuture<Status> addProjectEntryEncoded(ProjectEncoder encode, const QString& id,
                                         std::optional<QString> sourceDraftId, QByteArray previewPng,
                                         QByteArray thumbPng, const QString& title);
  // The updates stamp "updatedAt"; a project with no live row is left alone.
  Status updateGalleryCategory(const QString& category, const QString& id);
  // Off removes the key.
  Status updateGalleryShowAi(bool on, const QString& id);
  // Trimmed; blank removes the key.
  Status updateGallerySubtitle(const QString& subtitle, const QString& id);
  // Trimmed; a blank title changes nothing.
  Status updateEntryTitle(const QString& id, const QString& title);
  Status updateAiAnalysis(const Json& analysis, const QString& id);
  Status updateProposta(const QString& id, const Json& proposal);
  // Deletes the project's folder, leaves a tombstone for the other devices and tells the
  // replicas. An id that could name a folder outside the portfolio only gets its tombstone.
  QCoro::Task<Status> removeEntryAndFiles(QString id);

  // Writes "preview.png" in the folder's turn; empty bytes write nothing.
  QFuture<Status> writePreviewPng(const QString& id, QByteArray png);
  // The picture when it is local or the cloud makes it local in time (15 s for the
  // preview, 8 s for the thumbnail); none at once for a file the cloud does not know.
  std::optional<QByteArray> previewPngIfExists(const QString& id);
  std::optional<std::filesystem::path> thumbFileIfExists(const QString& id);
  std::optional<QByteArray> thumbPngIfExists(const QString& id);
  // Gives every readable folder without a live row a fresh one (a deletion newer than the
  // folder stands); answers how many. Listing and save errors are thrown.
  int rescanDiskIntoIndex();
  std::optional<QByteArray> loadProjectJson(const QString& id);
  // The project published from this draft, or none.
  std::optional<QString> galleriaDellaBozza(const QString& draftId) const;
  std::optional<ProjectDocSource> loadProjectSource(const QString& id,
                                                    JsonCheck check = JsonCheck::beforeReading);

 private:
  CloudIndexPrefs index() const { return place_.index(); }
  LibraryPlace place_;
};

}  // namespace orv::ui

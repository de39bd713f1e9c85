#pragma once

// The autosaved working copies of projects: one folder per draft under the storage
// namespace, and one index row per draft in the namespaced preference
// "orv_canvas_drafts_entries_v1" (newest first).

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

class DraftsStore {
 public:
  explicit DraftsStore(LibraryPlace place) : place_(std::move(place)) {}

  std::filesystem::path draftsRoot() const;
  // Not created: the project writers make it.
  std::filesystem::path draftDirectory(const QString& id) const;
  // Live rows, in stored order.
  std::vector<Json> loadEntries() const;

  // Writes the draft's folder, then creates its row at the top or bumps it. A failed
  // write leaves the index untouched.
  QFuture<Status> upsertDraftEncoded(std::optional<QString> clientId, ProjectEncoder encode,
                                     const QString& draftId, QByteArray thumbPng);
  std::optional<ProjectDocSource> loadProjectSource(const QString& id);

  // "Progetto " + date + " " + hours and minutes of a local ISO time; "Bozza" when shorter.
  static QString _defaultTitle(const QString& localIso);
  static Status _upsertIndexRow(CloudIndexPrefs index, const QString& draftId,
                                std::optional<QString> clientId);

 private:
  LibraryPlace place_;
  CloudIndexPrefs index() const { return place_.index(); }
};

}  // namespace orv::ui

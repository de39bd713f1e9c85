#pragma once

// The autosaved working copies of projects: one folder per draft under the storage
// namespace, and one index row per draft in the namespaced preference
// "orv_canvas_drafts_entries_v1" (newest first).

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_session_io.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_place.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

class DraftsStore {
 public:
  explicit DraftsStore(LibraryPlace place) : place_(std::move(place)) {}

  std::filesystem::path draftsRoot() const;
  // Not created: the project writers make it.
  std::filesystem::path draftDirectory(const QString& id) const;
  // Live rows, in stored order.
  std::vector<Json> loadEntries() const;
  // The live rows not merged into another draft ("unitoIn" empty).
  std::vector<Json> loadEntriesVisibili() const;

  // Writes the draft's folder, then creates its row at the top or bumps it. A failed
  // write leaves the index untouched.
  QFuture<Status> upsertDraftEncoded(std::optional<QString> clientId, ProjectEncoder encode,
                                     const QString& draftId, QByteArray thumbPng);
  // Rewrites the draft's project files; the index and an existing thumbnail stay.
  QFuture<Status> writeDraftFiles(const QString& draftId, QByteArray projectJson);
  // A fresh "updatedAt" and "hasProject" on the row, made when missing.
  Status toccaRiga(const QString& draftId);

  // The changes below leave a draft with no live row alone. The title is trimmed (blank
  // changes nothing) and marked as chosen; the client and group links keep "updatedAt";
  // an empty client or group id removes the link.
  Status updateTitle(const QString& draftId, const QString& title);
  Status setClient(const QString& draftId, const QString& clientId, const QString& clientName);
  Status setPile(const QString& draftId, const std::optional<QString>& pileId);
  // Marks the drafts as merged into `target`, or not merged when none; saves even when no
  // row matched.
  Status segnaUniti(const std::vector<QString>& draftIds, const std::optional<QString>& target);
  // Deletes the draft's folder, leaves a tombstone for the other devices and tells the
  // replicas. An id that could name a folder outside the drafts only gets its tombstone.
  QCoro::Task<Status> removeDraft(QString draftId);

  // The ids of live drafts whose project reads as empty; one that cannot be read is never
  // counted.
  std::vector<QString> bozzeVuote();
  // Removes those of `draftIds` that are still empty now; answers how many went.
  QCoro::Task<int> togliBozzeVuote(std::vector<QString> draftIds);

  // Gives every readable folder without a live row a fresh one (a deletion newer than the
  // folder stands); answers how many. Listing and save errors are thrown.
  int rescanDiskIntoIndex();
  std::optional<QByteArray> loadProjectJson(const QString& id);
  std::optional<ProjectDocSource> loadProjectSource(const QString& id,
                                                    JsonCheck check = JsonCheck::beforeReading);

  // "Progetto " + date + " " + hours and minutes of a local ISO time; "Bozza" when shorter.
  static QString _defaultTitle(const QString& localIso);
  static Status _upsertIndexRow(CloudIndexPrefs index, const QString& draftId,
                                std::optional<QString> clientId);

 private:
  LibraryPlace place_;
  CloudIndexPrefs index() const { return place_.index(); }
  // Changes the draft's live row in place and saves; nothing is saved without one.
  Status changeRow(const QString& draftId, const std::function<void(Json&)>& change);
};

}  // namespace orv::ui

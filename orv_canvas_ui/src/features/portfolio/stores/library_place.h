#pragma once

// Where one library keeps its folders and index rows: the data root, the storage
// namespace, the preference store and the project writers.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/storage/cloud/cloud_index_prefs.h"
#include "orv_canvas_ui/src/storage/library_revision.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/status.h"
#include "platform/src/json/json_fwd.h"
#include "platform/src/preferences.h"

namespace orv::ui {

class Cloud;
class ProjectBundleStore;

struct LibraryPlace {
  std::filesystem::path dataRoot;
  QString ns;
  Preferences* prefs = nullptr;
  ProjectBundleStore* bundles = nullptr;

  // "<data root>/<kind>/namespaces/<namespace>".
  std::filesystem::path namespaceDir(const QString& kind) const;
  // The library's index lists, in its namespace.
  CloudIndexPrefs index() const;
};

// Saves the rows of an index key, counts the change in libraryRevision when `counted`, and
// mirrors the stored text to the chosen provider without waiting for it.
Status saveAndMirror(CloudIndexPrefs& index, const QString& key, const std::vector<Json>& rows,
                     bool counted = true);

// Changes the id's live row of `key` in place and saves; nothing is saved without one.
Status changeLiveRow(CloudIndexPrefs& index, const QString& key, const QString& id,
                     const std::function<void(Json&)>& change);

// The project folder `id` names under `root`, when deleting it cannot reach anything but
// that folder: none for an id that is no plain entry name on every platform
// (isPlainEntryName: separators, ":", device names, trailing dots, overlong ids), and
// folders whose real parent is not the root. Index rows come from other devices, so an id is outside input.
std::optional<std::filesystem::path> deletableFolder(const std::filesystem::path& root, const QString& id);

// The project folder `id` names under `root`. An id that could lead anywhere else (one
// deletableFolder refuses) names one folder kept for all such ids, so reads and writes of
// a project never leave the root.
std::filesystem::path projectFolderUnder(const std::filesystem::path& root, const QString& id);

// Deletes the project folder `id` names under `root` (when deletableFolder allows it), then
// turns the id's live row of `key` into a tombstone (or appends one), then tells the
// replicas the folder is gone. The tombstone is written for any id, so a deletion made
// elsewhere is never undone here.
QCoro::Task<Status> removeProjectRowAndFolder(CloudIndexPrefs index, QString key, std::filesystem::path root,
                                              QString id);

// How long a picture that only the cloud holds is waited for.
inline constexpr std::chrono::milliseconds kPreviewWait{15000};
inline constexpr std::chrono::milliseconds kThumbWait{8000};
// The file when it is local, or the cloud knows it and makes it local within `wait`; none
// at once when neither has it.
std::optional<std::filesystem::path> localPictureFile(Cloud& cloud, const std::filesystem::path& file,
                                                      std::chrono::milliseconds wait);
std::optional<QByteArray> localPicture(Cloud& cloud, const std::filesystem::path& file,
                                       std::chrono::milliseconds wait);

// A row value as text: absent or null reads as empty, a non-text value by its JSON form.
QString rowText(const Json& row, const char* key);

}  // namespace orv::ui

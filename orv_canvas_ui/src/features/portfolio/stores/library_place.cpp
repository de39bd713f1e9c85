#include "orv_canvas_ui/src/features/portfolio/stores/library_place.h"

#include <QFile>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_store.h"
#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/entry_name.h"
#include "platform/src/json/json.h"

namespace orv::ui {

std::filesystem::path LibraryPlace::namespaceDir(const QString& kind) const {
  return dataRoot / kind.toStdU16String() / "namespaces" / ns.toStdU16String();
}

CloudIndexPrefs LibraryPlace::index() const {
  return CloudIndexPrefs(TenantPrefs(*prefs, [ns = ns] { return std::optional<QString>(ns); }));
}

Status saveAndMirror(CloudIndexPrefs& index, const QString& key, const std::vector<Json>& rows,
                     bool counted) {
  const TenantRead<QString> saved = index.saveRows(key, rows);
  if (!saved.status.ok()) return saved.status;
  if (counted) libraryRevision().setValue(libraryRevision().value() + 1);
  // Mirrored to the namespace the text was saved under, which a later owner cannot change.
  const std::optional<QString> ns = index.prefs().namespaceName();
  if (saved.value && ns) Cloud::instance().mirrorIndex(key, *saved.value, *ns);
  return saved.status;
}

Status changeLiveRow(CloudIndexPrefs& index, const QString& key, const QString& id,
                     const std::function<void(Json&)>& change) {
  std::vector<Json> rows = index.loadRows(key);
  const auto row =
      std::find_if(rows.begin(), rows.end(), [&](const Json& r) { return rowText(r, "id") == id; });
  if (row == rows.end()) return Status::success();
  change(*row);
  return saveAndMirror(index, key, rows);
}

std::optional<std::filesystem::path> deletableFolder(const std::filesystem::path& root, const QString& id) {
  if (!isPlainEntryName(id)) return std::nullopt;
  const std::filesystem::path folder = root / id.toStdU16String();
  std::error_code error;
  const std::filesystem::path realRoot = std::filesystem::weakly_canonical(root, error);
  if (error) return std::nullopt;
  const std::filesystem::path realParent = std::filesystem::weakly_canonical(folder.parent_path(), error);
  if (error || realParent != realRoot) return std::nullopt;
  return folder;
}

std::filesystem::path projectFolderUnder(const std::filesystem::path& root, const QString& id) {
  if (std::optional<std::filesystem::path> folder = deletableFolder(root, id)) return *folder;
  logLine(u"LibraryStores: ", QStringLiteral("the id \"%1\" names no folder of its own").arg(id));
  return root / kRefusedEntryName;
}

QCoro::Task<Status> removeProjectRowAndFolder(CloudIndexPrefs index, QString key, std::filesystem::path root,
                                              QString id) {
  const std::optional<std::filesystem::path> folder = deletableFolder(root, id);
  if (folder) {
    std::error_code error;
    if (std::filesystem::symlink_status(*folder, error).type() != std::filesystem::file_type::not_found) {
      std::filesystem::remove_all(*folder, error);
      if (error) {
        co_return Status::failure(QStringLiteral("cannot delete %1: %2")
                                      .arg(QString::fromStdU16String(folder->u16string()),
                                           QString::fromStdString(error.message())));
      }
    }
  } else {
    logLine(u"LibraryStores: ", QStringLiteral("no folder deleted for the id \"%1\"").arg(id));
  }
  std::vector<Json> rows = index.loadRows(key);
  const auto row =
      std::find_if(rows.begin(), rows.end(), [&](const Json& r) { return rowText(r, "id") == id; });
  if (row != rows.end()) {
    *row = CloudIndexMerge::lapide(*row);
  } else {
    rows.push_back(CloudIndexMerge::lapidePerId(id));
  }
  if (const Status saved = saveAndMirror(index, key, rows); !saved.ok()) co_return saved;
  if (folder) co_await ProjectBundleStore::segnalaCancellazione(*folder);
  co_return Status::success();
}

std::optional<std::filesystem::path> localPictureFile(Cloud& cloud, const std::filesystem::path& file,
                                                      std::chrono::milliseconds wait) {
  if (!cloud.exists(file) || !cloud.ensureLocalAndWait(file, wait)) return std::nullopt;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  return file;
}

std::optional<QByteArray> localPicture(Cloud& cloud, const std::filesystem::path& file,
                                       std::chrono::milliseconds wait) {
  const std::optional<std::filesystem::path> local = localPictureFile(cloud, file, wait);
  if (!local) return std::nullopt;
  QFile picture(QString::fromStdU16String(local->u16string()));
  if (!picture.open(QIODevice::ReadOnly)) return std::nullopt;
  return picture.readAll();
}

QString rowText(const Json& row, const char* key) {
  const auto it = row.find(key);
  if (it == row.end() || it->is_null()) return {};
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  return QString::fromStdString(it->dump());
}

}  // namespace orv::ui

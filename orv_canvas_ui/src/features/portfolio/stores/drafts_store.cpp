#include "orv_canvas_ui/src/features/portfolio/stores/drafts_store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>

#include "orv_canvas_ui/src/features/portfolio/stores/progetto_vuoto.h"
#include "orv_canvas_ui/src/features/portfolio/stores/rescan_disk_into_index.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "platform/src/json/json.h"

namespace orv::ui {

std::filesystem::path DraftsStore::draftsRoot() const {
  const std::filesystem::path root = place_.namespaceDir(QStringLiteral("orv_canvas_drafts"));
  std::error_code ignored;
  std::filesystem::create_directories(root, ignored);
  return root;
}

std::filesystem::path DraftsStore::draftDirectory(const QString& id) const {
  return projectFolderUnder(draftsRoot(), id);
}

namespace {

const QString kDraftsKey = QString::fromLatin1(CloudIndexPrefs::kDraftsEntries);

}  // namespace

std::vector<Json> DraftsStore::loadEntries() const {
  return index().loadRows(kDraftsKey);
}

std::vector<Json> DraftsStore::loadEntriesVisibili() const {
  std::vector<Json> rows = loadEntries();
  std::erase_if(rows, [](const Json& row) { return !rowText(row, "unitoIn").isEmpty(); });
  return rows;
}

Status DraftsStore::changeRow(const QString& draftId, const std::function<void(Json&)>& change) {
  CloudIndexPrefs rows = index();
  return changeLiveRow(rows, kDraftsKey, draftId, change);
}

QFuture<Status> DraftsStore::writeDraftFiles(const QString& draftId, QByteArray projectJson) {
  return place_.bundles->writeProjectFilesRouted(draftDirectory(draftId), std::move(projectJson), {});
}

Status DraftsStore::toccaRiga(const QString& draftId) {
  return _upsertIndexRow(index(), draftId, std::nullopt);
}

Status DraftsStore::updateTitle(const QString& draftId, const QString& title) {
  const QString trimmed = title.trimmed();
  if (trimmed.isEmpty()) return Status::success();
  return changeRow(draftId, [&trimmed](Json& row) {
    row["title"] = trimmed.toStdString();
    row["titoloScelto"] = true;
    row["updatedAt"] = CloudIndexMerge::adessoIso().toStdString();
  });
}

Status DraftsStore::setClient(const QString& draftId, const QString& clientId, const QString& clientName) {
  return changeRow(draftId, [&](Json& row) {
    if (clientId.isEmpty()) {
      row.erase("clientId");
      row.erase("clientName");
    } else {
      row["clientId"] = clientId.toStdString();
      row["clientName"] = clientName.toStdString();
    }
  });
}

Status DraftsStore::setPile(const QString& draftId, const std::optional<QString>& pileId) {
  return changeRow(draftId, [&pileId](Json& row) {
    if (pileId && !pileId->isEmpty()) {
      row["pileId"] = pileId->toStdString();
    } else {
      row.erase("pileId");
    }
  });
}

Status DraftsStore::segnaUniti(const std::vector<QString>& draftIds, const std::optional<QString>& target) {
  const std::string stamp = CloudIndexMerge::adessoIso().toStdString();
  CloudIndexPrefs rows = index();
  std::vector<Json> list = rows.loadRows(kDraftsKey);
  for (Json& row : list) {
    if (std::find(draftIds.begin(), draftIds.end(), rowText(row, "id")) == draftIds.end()) continue;
    row["updatedAt"] = stamp;
    if (target) {
      row["unitoIn"] = target->toStdString();
    } else {
      row.erase("unitoIn");
    }
  }
  return saveAndMirror(rows, kDraftsKey, list);
}

QCoro::Task<Status> DraftsStore::removeDraft(QString draftId) {
  co_return co_await removeProjectRowAndFolder(index(), kDraftsKey, draftsRoot(), draftId);
}

std::vector<QString> DraftsStore::bozzeVuote() {
  std::vector<QString> empty;
  for (const Json& row : loadEntries()) {
    const auto id = row.find("id");
    if (id == row.end() || !id->is_string() || id->get<std::string>().empty()) continue;
    const auto hasProject = row.find("hasProject");
    if (hasProject != row.end() && hasProject->is_boolean() && !hasProject->get<bool>()) continue;
    const QString draftId = QString::fromStdString(id->get<std::string>());
    std::optional<QByteArray> project;
    try {
      project = loadProjectJson(draftId);
    } catch (const std::exception&) {
      project.reset();
    }
    if (progettoVuoto(project)) empty.push_back(draftId);
  }
  return empty;
}

QCoro::Task<int> DraftsStore::togliBozzeVuote(std::vector<QString> draftIds) {
  const std::vector<QString> stillEmpty = bozzeVuote();
  int removed = 0;
  for (const QString& id : draftIds) {
    if (std::find(stillEmpty.begin(), stillEmpty.end(), id) == stillEmpty.end()) continue;
    const Status gone = co_await removeDraft(id);
    if (!gone.ok()) throw std::runtime_error(gone.error().toStdString());
    ++removed;
  }
  co_return removed;
}

int DraftsStore::rescanDiskIntoIndex() {
  return orv::ui::rescanDiskIntoIndex(index(), kDraftsKey, draftsRoot());
}

std::optional<QByteArray> DraftsStore::loadProjectJson(const QString& id) {
  return place_.bundles->loadProjectJsonRouted(draftDirectory(id));
}

QFuture<Status> DraftsStore::upsertDraftEncoded(std::optional<QString> clientId, ProjectEncoder encode,
                                                const QString& draftId, QByteArray thumbPng) {
  ProjectBundleSessionIo io(*place_.bundles);
  return io.writeProjectEncodedRouted(draftDirectory(draftId), std::move(encode), std::move(thumbPng))
      .then(QCoreApplication::instance(), [index = index(), draftId, clientId](Status written) {
        if (!written.ok()) return written;
        return _upsertIndexRow(index, draftId, clientId);
      });
}

std::optional<ProjectDocSource> DraftsStore::loadProjectSource(const QString& id, JsonCheck check) {
  return ProjectBundleSessionIo(*place_.bundles).loadProjectSourceRouted(draftDirectory(id), check);
}

QString DraftsStore::_defaultTitle(const QString& localIso) {
  if (localIso.size() < 16) return QStringLiteral("Bozza");
  return QStringLiteral("Progetto ") + localIso.left(10) + ' ' + localIso.mid(11, 5);
}

Status DraftsStore::_upsertIndexRow(CloudIndexPrefs index, const QString& draftId,
                                    std::optional<QString> clientId) {
  const QString stamp = CloudIndexMerge::adessoIso();
  const QString local = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
  const QString client = clientId ? clientId->trimmed() : QString();
  std::vector<Json> rows = index.loadRows(kDraftsKey);
  const std::string id = draftId.toStdString();
  auto row =
      std::find_if(rows.begin(), rows.end(), [&](const Json& r) { return rowText(r, "id") == draftId; });
  if (row == rows.end()) {
    Json fresh = {{"id", id},
                  {"title", _defaultTitle(local).toStdString()},
                  {"createdAt", stamp.toStdString()},
                  {"updatedAt", stamp.toStdString()},
                  {"hasProject", true}};
    if (!client.isEmpty()) fresh["clientId"] = client.toStdString();
    rows.insert(rows.begin(), std::move(fresh));
  } else {
    (*row)["updatedAt"] = stamp.toStdString();
    (*row)["hasProject"] = true;
    if (!client.isEmpty()) (*row)["clientId"] = client.toStdString();
  }
  return saveAndMirror(index, kDraftsKey, rows);
}

}  // namespace orv::ui

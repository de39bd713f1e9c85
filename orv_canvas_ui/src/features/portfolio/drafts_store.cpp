#include "orv_canvas_ui/src/features/portfolio/drafts_store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>

#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "platform/src/json.h"

namespace orv::ui {

std::filesystem::path DraftsStore::draftsRoot() const {
  const std::filesystem::path root = place_.namespaceDir(QStringLiteral("orv_canvas_drafts"));
  std::error_code ignored;
  std::filesystem::create_directories(root, ignored);
  return root;
}

std::filesystem::path DraftsStore::draftDirectory(const QString& id) const {
  return draftsRoot() / id.toStdU16String();
}

namespace {

const QString kDraftsKey = QString::fromLatin1(CloudIndexPrefs::kDraftsEntries);

}  // namespace

std::vector<Json> DraftsStore::loadEntries() const {
  return index().loadRows(kDraftsKey);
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

std::optional<ProjectDocSource> DraftsStore::loadProjectSource(const QString& id) {
  return ProjectBundleSessionIo(*place_.bundles).loadProjectSourceRouted(draftDirectory(id));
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
  auto row = std::find_if(rows.begin(), rows.end(), [&](const Json& r) { return r.value("id", "") == id; });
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

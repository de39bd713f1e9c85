#include "orv_canvas_ui/src/features/portfolio/portfolio_store.h"

#include <QCoreApplication>
#include <algorithm>

#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "platform/src/json.h"

namespace orv::ui {
namespace {

const QString kPortfolioKey = QString::fromLatin1(CloudIndexPrefs::kPortfolioEntries);

// A row value as text: absent reads as empty, a non-text value by its JSON form.
QString textOf(const Json& row, const char* key) {
  const auto it = row.find(key);
  if (it == row.end() || it->is_null()) return {};
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  return QString::fromStdString(it->dump());
}

// Changes the project's live row in place and saves; nothing is saved without one.
template <typename Change>
Status changeRow(CloudIndexPrefs& index, const QString& id, Change change) {
  std::vector<Json> rows = index.loadRows(kPortfolioKey);
  const auto row =
      std::find_if(rows.begin(), rows.end(), [&](const Json& r) { return textOf(r, "id") == id; });
  if (row == rows.end()) return Status::success();
  (*row)["updatedAt"] = CloudIndexMerge::adessoIso().toStdString();
  change(*row);
  return saveAndMirror(index, kPortfolioKey, rows);
}

}  // namespace

std::filesystem::path PortfolioStore::projectDirectory(const QString& id) const {
  return place_.namespaceDir(QStringLiteral("orv_canvas_portfolio")) / id.toStdU16String();
}

std::vector<Json> PortfolioStore::loadEntries() const {
  return index().loadRows(kPortfolioKey);
}

QFuture<Status> PortfolioStore::saveExistingProjectEncoded(ProjectEncoder encode, const QString& id,
                                                           QByteArray thumbPng, QByteArray previewPng) {
  ProjectBundleSessionIo io(*place_.bundles);
  return io
      .writeProjectEncodedRouted(projectDirectory(id), std::move(encode), std::move(thumbPng),
                                 std::move(previewPng))
      .then(QCoreApplication::instance(), [index = index(), id](Status written) mutable {
        if (!written.ok()) return written;
        return changeRow(index, id, [](Json& row) { row["hasProject"] = true; });
      });
}

QFuture<Status> PortfolioStore::addProjectEntryEncoded(ProjectEncoder encode, const QString& id,
                                                       std::optional<QString> sourceDraftId,
                                                       QByteArray previewPng, QByteArray thumbPng,
                                                       const QString& title) {
  ProjectBundleSessionIo io(*place_.bundles);
  return io
      .writeProjectEncodedRouted(projectDirectory(id), std::move(encode), std::move(thumbPng),
                                 std::move(previewPng))
      .then(QCoreApplication::instance(),
            [index = index(), id, title,
             draft = sourceDraftId.value_or(QString()).trimmed()](Status written) mutable {
              if (!written.ok()) return written;
              const std::string now = CloudIndexMerge::adessoIso().toStdString();
              Json row = {{"id", id.toStdString()},
                          {"title", title.toStdString()},
                          {"createdAt", now},
                          {"updatedAt", now},
                          {"hasProject", true},
                          {"category", "portfolio"},
                          {"galleryCategory", "general"}};
              if (!draft.isEmpty()) row["origineBozza"] = draft.toStdString();
              std::vector<Json> rows = index.loadRows(kPortfolioKey);
              rows.insert(rows.begin(), std::move(row));
              return saveAndMirror(index, kPortfolioKey, rows);
            });
}

Status PortfolioStore::updateGalleryCategory(const QString& category, const QString& id) {
  CloudIndexPrefs rows = index();
  return changeRow(rows, id, [&category](Json& row) {
    row["galleryCategory"] = category.toStdString();
    row["category"] = "portfolio";
  });
}

std::optional<QString> PortfolioStore::galleriaDellaBozza(const QString& draftId) const {
  const QString wanted = draftId.trimmed();
  if (wanted.isEmpty()) return std::nullopt;
  for (const Json& row : index().loadRows(kPortfolioKey)) {
    if (textOf(row, "origineBozza").trimmed() != wanted) continue;
    const QString id = textOf(row, "id");
    if (!id.isEmpty()) return id;
  }
  return std::nullopt;
}

std::optional<ProjectDocSource> PortfolioStore::loadProjectSource(const QString& id) {
  return ProjectBundleSessionIo(*place_.bundles).loadProjectSourceRouted(projectDirectory(id));
}

}  // namespace orv::ui

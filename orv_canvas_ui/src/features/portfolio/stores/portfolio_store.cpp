#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_store.h"

#include <QCoreApplication>
#include <algorithm>

#include "orv_canvas_ui/src/features/portfolio/stores/rescan_disk_into_index.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

const QString kPortfolioKey = QString::fromLatin1(CloudIndexPrefs::kPortfolioEntries);

// Stamps the project's live row and changes it; nothing is saved without one.
Status changeRow(CloudIndexPrefs& index, const QString& id, const std::function<void(Json&)>& change) {
  return changeLiveRow(index, kPortfolioKey, id, [&change](Json& row) {
    row["updatedAt"] = CloudIndexMerge::adessoIso().toStdString();
    change(row);
  });
}

}  // namespace

std::filesystem::path PortfolioStore::portfolioRoot() const {
  const std::filesystem::path root = place_.namespaceDir(QStringLiteral("orv_canvas_portfolio"));
  std::error_code ignored;
  std::filesystem::create_directories(root, ignored);
  return root;
}

std::filesystem::path PortfolioStore::projectDirectory(const QString& id) const {
  return projectFolderUnder(place_.namespaceDir(QStringLiteral("orv_canvas_portfolio")), id);
}

std::vector<Json> PortfolioStore::loadEntries() const {
  return index().loadRows(kPortfolioKey);
}

std::vector<Json> PortfolioStore::galleryEntries(const std::vector<Json>& rows) {
  std::vector<Json> works;
  for (const Json& row : rows) {
    const auto hasProject = row.find("hasProject");
    if (rowText(row, "category") == QLatin1String("reference")) continue;
    if (hasProject == row.end() || !hasProject->is_boolean() || !hasProject->get<bool>()) continue;
    works.push_back(row);
  }
  return works;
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

Status PortfolioStore::updateGalleryShowAi(bool on, const QString& id) {
  CloudIndexPrefs rows = index();
  return changeRow(rows, id, [on](Json& row) {
    if (on) {
      row["galleryShowAi"] = true;
    } else {
      row.erase("galleryShowAi");
    }
  });
}

Status PortfolioStore::updateGallerySubtitle(const QString& subtitle, const QString& id) {
  CloudIndexPrefs rows = index();
  const QString trimmed = subtitle.trimmed();
  return changeRow(rows, id, [&trimmed](Json& row) {
    if (trimmed.isEmpty()) {
      row.erase("gallerySubtitle");
    } else {
      row["gallerySubtitle"] = trimmed.toStdString();
    }
  });
}

Status PortfolioStore::updateEntryTitle(const QString& id, const QString& title) {
  const QString trimmed = title.trimmed();
  if (trimmed.isEmpty()) return Status::success();
  CloudIndexPrefs rows = index();
  return changeRow(rows, id, [&trimmed](Json& row) { row["title"] = trimmed.toStdString(); });
}

Status PortfolioStore::updateAiAnalysis(const Json& analysis, const QString& id) {
  CloudIndexPrefs rows = index();
  return changeRow(rows, id, [&analysis](Json& row) { row["aiAnalysis"] = analysis; });
}

Status PortfolioStore::updateProposta(const QString& id, const Json& proposal) {
  CloudIndexPrefs rows = index();
  return changeRow(rows, id, [&proposal](Json& row) { row["proposta"] = proposal; });
}

QCoro::Task<Status> PortfolioStore::removeEntryAndFiles(QString id) {
  CloudIndexPrefs rows = index();
  co_return co_await removeProjectRowAndFolder(rows, kPortfolioKey, portfolioRoot(), id);
}

int PortfolioStore::rescanDiskIntoIndex() {
  return orv::ui::rescanDiskIntoIndex(index(), kPortfolioKey, portfolioRoot(), [](Json& row) {
    row["category"] = "portfolio";
    row["galleryCategory"] = "general";
  });
}

QFuture<Status> PortfolioStore::writePreviewPng(const QString& id, QByteArray png) {
  if (png.isEmpty()) return QtFuture::makeReadyFuture(Status::success());
  const std::filesystem::path folder = projectDirectory(id);
  ProjectBundleStore& bundles = *place_.bundles;
  QFuture<Status> written =
      bundles.queue().runInTurn<Status>(ProjectBundleStore::folderKey(folder), [folder, png]() -> Status {
        if (Status made = ProjectBundleStore::ensureBundleFolder(folder); !made.ok()) return made;
        return writeFileAtomic(folder / "preview.png", png);
      });
  return bundles.cloud().track(std::move(written));
}

std::optional<QByteArray> PortfolioStore::previewPngIfExists(const QString& id) {
  return localPicture(place_.bundles->cloud(), projectDirectory(id) / "preview.png", kPreviewWait);
}

std::optional<std::filesystem::path> PortfolioStore::thumbFileIfExists(const QString& id) {
  return localPictureFile(place_.bundles->cloud(), projectDirectory(id) / "thumb.png", kThumbWait);
}

std::optional<QByteArray> PortfolioStore::thumbPngIfExists(const QString& id) {
  return localPicture(place_.bundles->cloud(), projectDirectory(id) / "thumb.png", kThumbWait);
}

std::optional<QByteArray> PortfolioStore::loadProjectJson(const QString& id) {
  return place_.bundles->loadProjectJsonRouted(projectDirectory(id));
}

std::optional<QString> PortfolioStore::galleriaDellaBozza(const QString& draftId) const {
  const QString wanted = draftId.trimmed();
  if (wanted.isEmpty()) return std::nullopt;
  for (const Json& row : index().loadRows(kPortfolioKey)) {
    if (rowText(row, "origineBozza").trimmed() != wanted) continue;
    const QString id = rowText(row, "id");
    if (!id.isEmpty()) return id;
  }
  return std::nullopt;
}

std::optional<ProjectDocSource> PortfolioStore::loadProjectSource(const QString& id, JsonCheck check) {
  return ProjectBundleSessionIo(*place_.bundles).loadProjectSourceRouted(projectDirectory(id), check);
}

}  // namespace orv::ui

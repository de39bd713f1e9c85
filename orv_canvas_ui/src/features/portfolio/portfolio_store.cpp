#include "orv_canvas_ui/src/features/portfolio/portfolio_store.h"

#include <QCoreApplication>
#include <algorithm>

namespace orv::ui {

std::filesystem::path PortfolioStore::projectDirectory(const QString& id) const {
  return place_.namespaceDir(QStringLiteral("orv_canvas_portfolio")) / id.toStdU16String();
}

QFuture<Status> PortfolioStore::saveExistingProjectEncoded(ProjectEncoder encode, const QString& id,
                                                           QByteArray thumbPng, QByteArray previewPng) {
  ProjectBundleSessionIo io(*place_.bundles);
  return io
      .writeProjectEncodedRouted(projectDirectory(id), std::move(encode), std::move(thumbPng),
                                 std::move(previewPng))
      .then(QCoreApplication::instance(), [index = index(), id](Status written) mutable {
        if (!written.ok()) return written;
        std::vector<Json> rows = index.liveRows();
        const std::string key = id.toStdString();
        const auto row =
            std::find_if(rows.begin(), rows.end(), [&](const Json& r) { return r.value("id", "") == key; });
        if (row == rows.end()) return Status::success();
        (*row)["updatedAt"] = adessoIso().toStdString();
        (*row)["hasProject"] = true;
        return index.saveLiveRows(rows);
      });
}

std::optional<ProjectDocSource> PortfolioStore::loadProjectSource(const QString& id) {
  return ProjectBundleSessionIo(*place_.bundles).loadProjectSourceRouted(projectDirectory(id));
}

}  // namespace orv::ui

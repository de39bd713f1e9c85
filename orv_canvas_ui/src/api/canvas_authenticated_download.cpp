#include "orv_canvas_ui/src/api/canvas_authenticated_download.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <memory>
#include <stdexcept>

#include "orv_design_core/src/canvas_memory_budget.h"

namespace orv::ui {
namespace {

QString localPathOf(const QString& url) {
  const QUrl parsed(url);
  return parsed.isValid() && parsed.isLocalFile() ? parsed.toLocalFile() : url.mid(7);
}

// Symbolic links and ".." are resolved first, so no path reaches outside by spelling.
bool insideOneOf(const QString& file, const QStringList& folders) {
  const QString canonical = QFileInfo(file).canonicalFilePath();
  if (canonical.isEmpty()) return false;
  for (const QString& folder : folders) {
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (!root.isEmpty() && canonical.startsWith(QDir(root).absolutePath() + QLatin1Char('/'))) return true;
  }
  return false;
}

QByteArray readAllowedFile(const QString& url, const QStringList& allowedFolders) {
  const QString path = localPathOf(url);
  if (!insideOneOf(path, allowedFolders)) throw std::runtime_error("file_outside_app_folders");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(file.errorString().toStdString());
  if (file.size() > canvasDownloadByteLimit()) throw std::runtime_error("download_too_large");
  return file.readAll();
}

HttpRequest downloadRequest(const QString& url) {
  HttpRequest request = httpRequest("GET", url);
  request.maxBodyBytes = canvasDownloadByteLimit();
  return request;
}

}  // namespace

qint64 canvasDownloadByteLimit() {
  return CanvasMemoryBudget::forTier(kDefaultExportTier).bytes / 4;
}

std::unique_ptr<HttpSession> canvasSessionWithoutCredentials(const HttpSession& session) {
  HttpSessionOptions options = session.options();
  options.baseUrl.clear();
  options.defaultHeaders.clear();
  auto bare = std::make_unique<HttpSession>(std::move(options));
  bare->setSslConfiguration(session.sslConfiguration());
  return bare;
}

QStringList canvasAppOwnedFolders() {
  QStringList folders;
  for (const auto location : {QStandardPaths::AppDataLocation, QStandardPaths::AppLocalDataLocation,
                              QStandardPaths::CacheLocation}) {
    const QString folder = QStandardPaths::writableLocation(location);
    if (!folder.isEmpty() && !folders.contains(folder)) folders.append(folder);
  }
  return folders;
}

bool isCanvasBackendAddress(const HttpSession& session, const QString& url) {
  const QUrl target(url);
  if (target.isRelative() && target.host().isEmpty()) return true;
  const QUrl base(session.options().baseUrl);
  return base.isValid() && !base.host().isEmpty() &&
         target.scheme().compare(base.scheme(), Qt::CaseInsensitive) == 0 &&
         target.host().compare(base.host(), Qt::CaseInsensitive) == 0 &&
         target.port(base.scheme() == QLatin1String("https") ? 443 : 80) ==
             base.port(base.scheme() == QLatin1String("https") ? 443 : 80);
}

QCoro::Task<QByteArray> downloadCanvasAuthenticatedBytes(HttpSession& session, QString url) {
  co_return co_await downloadCanvasAuthenticatedBytes(session, std::move(url), canvasAppOwnedFolders());
}

QCoro::Task<QByteArray> downloadCanvasAuthenticatedBytes(HttpSession& session, QString url,
                                                         QStringList allowedFolders) {
  QByteArray bytes;
  if (url.startsWith(QLatin1String("file://"))) {
    bytes = readAllowedFile(url, allowedFolders);
  } else if (isCanvasBackendAddress(session, url)) {
    bytes = (co_await session.send(downloadRequest(url))).body;
  } else {
    const QUrl target(url);
    if (target.scheme() != QLatin1String("https") && target.scheme() != QLatin1String("http")) {
      throw std::runtime_error("unsupported_address");
    }
    std::unique_ptr<HttpSession> bare = canvasSessionWithoutCredentials(session);
    bytes = (co_await bare->send(downloadRequest(url))).body;
  }
  if (bytes.isEmpty()) throw std::runtime_error("empty_image");
  co_return bytes;
}

}  // namespace orv::ui

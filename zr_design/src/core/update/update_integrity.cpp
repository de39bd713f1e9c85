#include "zr_design/src/core/update/update_integrity.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <vector>

#include "platform/src/files/zip_archive.h"
#include "platform/src/json/json.h"

namespace zr {
namespace {

// What the entries of one release may inflate to, each and together.
constexpr orv::ZipLimits kReleaseLimits{1LL << 30, 4LL << 30};

}  // namespace

std::optional<QString> parseSha256(const orv::Json& value) {
  if (!value.is_string()) return std::nullopt;
  const QString text = QString::fromStdString(value.get<std::string>()).trimmed().toLower();
  static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
  if (!hex.match(text).hasMatch()) return std::nullopt;
  return text;
}

bool isAllowedUpdateUrl(const QString& address, const QString& downloadSite) {
  const QUrl url(address, QUrl::StrictMode);
  const QUrl site(downloadSite);
  constexpr int kHttpsPort = 443;
  return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() &&
         url.host().toLower() == site.host().toLower() && url.port(kHttpsPort) == site.port(kHttpsPort);
}

std::optional<QString> sha256OfFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return std::nullopt;
  return QString::fromLatin1(hash.result().toHex());
}

bool fileMatchesSha256(const QString& path, const QString& expected) {
  const std::optional<QString> wanted = parseSha256(orv::Json(expected.toStdString()));
  if (!wanted) return false;
  return sha256OfFile(path) == wanted;
}

std::optional<QString> safeArchivePath(const QString& stageFolder, const QString& entryName) {
  QString name = entryName;
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
  if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || drive.match(name).hasMatch())
    return std::nullopt;
  QStringList kept;
  for (const QString& part : name.split(QLatin1Char('/'))) {
    if (part == QLatin1String("..")) return std::nullopt;
    if (part.isEmpty() || part == QLatin1String(".")) continue;
    kept << part;
  }
  if (kept.isEmpty()) return std::nullopt;
  QString root = stageFolder;
  if (root.endsWith(QLatin1Char('/'))) root.chop(1);
  return root + QLatin1Char('/') + kept.join(QLatin1Char('/'));
}

bool extractUpdateArchive(const QByteArray& archive, const QString& stageFolder) {
  const std::optional<orv::ZipArchive> zip = orv::ZipArchive::open(archive, kReleaseLimits);
  if (!zip) return false;
  std::vector<QString> targets;
  for (int i = 0; i < zip->count(); ++i) {
    const std::optional<QString> target = safeArchivePath(stageFolder, zip->name(i));
    if (!target) return false;
    targets.push_back(*target);
  }
  for (int i = 0; i < zip->count(); ++i) {
    QString name = zip->name(i);
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.endsWith(QLatin1Char('/'))) {
      if (!QDir().mkpath(targets[i])) return false;
      continue;
    }
    if (!QDir().mkpath(QFileInfo(targets[i]).path())) return false;
    const std::optional<QByteArray> bytes = zip->read(i);
    if (!bytes) return false;
    QFile file(targets[i]);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(*bytes) != bytes->size())
      return false;
  }
  return true;
}

}  // namespace zr

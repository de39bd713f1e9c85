#include "zr_design/src/core/update/app_update.h"

#include <array>

namespace zr {
namespace {

std::array<std::int64_t, 3> threeParts(const QString& version) {
  std::array<std::int64_t, 3> parts{0, 0, 0};
  const QStringList split = version.split(QLatin1Char('.'));
  for (int i = 0; i < 3 && i < split.size(); ++i) {
    bool ok = false;
    const qlonglong value = split[i].toLongLong(&ok);
    parts[static_cast<std::size_t>(i)] = ok ? value : 0;
  }
  return parts;
}

}  // namespace

QString releaseKey(const QString& version, std::int64_t buildNumber) {
  return buildNumber < 1 ? version : version + QLatin1Char('+') + QString::number(buildNumber);
}

QString versionLabel(const AppUpdate& update) {
  return QLatin1Char('v') + releaseKey(update.version, update.buildNumber);
}

bool isNewerRelease(const QString& remoteVersion, const QString& localVersion, std::int64_t remoteBuild,
                    std::int64_t localBuild) {
  if (remoteBuild != localBuild) return remoteBuild > localBuild;
  const auto remote = threeParts(remoteVersion);
  const auto local = threeParts(localVersion);
  for (std::size_t i = 0; i < 3; ++i) {
    if (remote[i] != local[i]) return remote[i] > local[i];
  }
  return false;
}

}  // namespace zr

#pragma once

// A release the download site's manifest describes: its version and build, when it came
// out, the Windows archive (address, size, SHA-256) and its notes.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace zr {

struct AppUpdate {
  QString version = QStringLiteral("0.0.0");
  std::int64_t buildNumber = 0;
  QString releaseDate;
  std::optional<QString> downloadUrl;
  std::int64_t sizeMb = 0;
  QStringList changelog;
  // 64 lower-case hexadecimal digits.
  std::optional<QString> sha256;

  bool operator==(const AppUpdate&) const = default;
};

// The version alone for a build below 1, else "<version>+<build>": how the preferences
// name a release.
QString releaseKey(const QString& version, std::int64_t buildNumber);
// "v<version>", then "+<build>" from build 1 on.
QString versionLabel(const AppUpdate& update);
// Whether the remote release is newer: the build numbers decide when they differ, else
// the first three parts of the versions (a part that is not a number counts 0).
bool isNewerRelease(const QString& remoteVersion, const QString& localVersion, std::int64_t remoteBuild,
                    std::int64_t localBuild);

}  // namespace zr

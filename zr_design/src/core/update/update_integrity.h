#pragma once

// What an update must prove before any of it runs: the archive's address on the download
// site over https, its SHA-256 as the manifest gives it, and entry paths that stay inside
// the stage folder. An archive with one unsafe entry writes nothing at all.

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/src/json/json_fwd.h"

namespace zr {

// A text of 64 hexadecimal digits, blanks around it and capitals allowed, lower-cased.
std::optional<QString> parseSha256(const orv::Json& value);
// https on the download site's host and port only (the site is an origin, "https://" and
// its host, a port when it is not 443).
bool isAllowedUpdateUrl(const QString& address, const QString& downloadSite);
// The file's SHA-256 read as a stream; none when it cannot be read.
std::optional<QString> sha256OfFile(const QString& path);
bool fileMatchesSha256(const QString& path, const QString& expected);
// The target of an entry under the stage folder; none for an empty name, an absolute
// one, one with a drive letter or "..", or one that names nothing ("." or "./").
std::optional<QString> safeArchivePath(const QString& stageFolder, const QString& entryName);
// Every entry under the stage folder, or nothing written at all when one entry's path is
// unsafe or the bytes are no readable archive.
bool extractUpdateArchive(const QByteArray& archive, const QString& stageFolder);

}  // namespace zr

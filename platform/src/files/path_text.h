#pragma once

// File system paths as Qt text and back, the same on every platform (UTF-16, never the
// local code page, so a folder named outside it still opens).

#include <QString>
#include <filesystem>
#include <string>

namespace orv {

inline QString qPath(const std::filesystem::path& path) {
  return QString::fromStdU16String(path.u16string());
}

inline std::filesystem::path fsPath(const QString& text) {
  return std::filesystem::path(text.toStdU16String());
}

// A path in a message or a log line: UTF-8 on every platform.
inline std::string utf8Path(const std::filesystem::path& path) {
  return qPath(path).toStdString();
}

}  // namespace orv

#pragma once

// A file system path as Qt text, the same on every platform (UTF-16, no local code page).

#include <QString>
#include <filesystem>

namespace orv {

inline QString qPath(const std::filesystem::path& path) {
  return QString::fromStdU16String(path.u16string());
}

}  // namespace orv

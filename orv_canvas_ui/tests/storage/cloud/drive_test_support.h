#pragma once

// Small helpers the Drive tests share: project files written and read back, and time in
// microseconds.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <cstdint>
#include <filesystem>

#include "platform/src/files/path_text.h"

namespace orv::ui::drivetest {

inline constexpr std::int64_t kSecondo = 1'000'000;

inline void scriviFile(const std::filesystem::path& file, const QByteArray& bytes) {
  std::filesystem::create_directories(file.parent_path());
  QFile out(qPath(file));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(bytes);
}

inline QByteArray leggiFile(const std::filesystem::path& file) {
  QFile in(qPath(file));
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

}  // namespace orv::ui::drivetest

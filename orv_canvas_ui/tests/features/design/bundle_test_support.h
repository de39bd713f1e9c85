#pragma once

// Helpers for tests of project folders: waiting on futures, file ages, log capture.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QStringList>
#include <chrono>
#include <filesystem>

#include "platform/src/base/logger.h"

namespace orv::ui::testing {

// Spins the event loop until the future is done; the deadline only stops a hang.
template <typename T>
T waitResult(const QFuture<T>& future) {
  QDeadlineTimer deadline(30000);
  while (!future.isFinished() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  QCoreApplication::processEvents();
  return future.result();
}

inline void waitResult(const QFuture<void>& future) {
  QDeadlineTimer deadline(30000);
  while (!future.isFinished() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  QCoreApplication::processEvents();
}

inline void makeOld(const std::filesystem::path& file, std::chrono::seconds age) {
  std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - age);
}

class LogCapture {
 public:
  LogCapture() {
    Logger::instance().setSink([this](const QString& line) { lines.append(line); });
  }
  ~LogCapture() { Logger::instance().setSink({}); }
  bool has(const QString& prefix) const {
    for (const QString& line : lines) {
      if (line.startsWith(prefix)) return true;
    }
    return false;
  }
  QStringList lines;
};

}  // namespace orv::ui::testing

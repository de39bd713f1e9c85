#pragma once

// Collects the lines of the process logger while it lives.

#include <QStringList>

#include "platform/src/base/logger.h"

namespace orv::testing {

class LogCapture {
 public:
  LogCapture() {
    Logger::instance().setSink([this](const QString& line) { lines.push_back(line); });
  }
  ~LogCapture() { Logger::instance().setSink({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  QStringList lines;
};

}  // namespace orv::testing

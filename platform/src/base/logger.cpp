#include "platform/src/base/logger.h"

#include <QStringList>
#include <chrono>
#include <cstdio>
#include <exception>

namespace orv {

namespace {

void printToStderr(const QString& line) {
  const QByteArray utf8 = line.toUtf8();
  std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

qint64 monotonicMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

Logger& Logger::instance() {
  static Logger logger;
  return logger;
}

Logger::Logger(Sink sink, Clock clock, LogLimits limits)
    : sink_(sink ? std::move(sink) : Sink(printToStderr)),
      clock_(clock ? std::move(clock) : Clock(monotonicMicros)),
      limits_(limits) {}

void Logger::print(const QString& text) {
  std::lock_guard lock(mutex_);
  const qint64 now = clock_();
  QStringList lines = text.split(QLatin1Char('\n'));
  if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
  for (const QString& line : lines) printLine(line, now);
}

void Logger::print(QStringView prefix, const QString& message) {
  print(prefix.toString() + message);
}

void Logger::printLine(const QString& line, qint64 now) {
  if (!windowOpen_ || now - windowStart_ >= limits_.windowMicros || now < windowStart_) {
    reportSuppressed();
    windowOpen_ = true;
    windowStart_ = now;
    printedInWindow_ = 0;
  }
  if (printedInWindow_ >= limits_.linesPerWindow) {
    ++suppressed_;
    return;
  }
  ++printedInWindow_;
  sink_(line);
}

void Logger::reportSuppressed() {
  if (suppressed_ == 0) return;
  sink_(QStringLiteral("… %1 log lines suppressed").arg(suppressed_));
  suppressed_ = 0;
}

void Logger::flush() {
  std::lock_guard lock(mutex_);
  reportSuppressed();
}

void Logger::setSink(Sink sink) {
  std::lock_guard lock(mutex_);
  sink_ = sink ? std::move(sink) : Sink(printToStderr);
  windowOpen_ = false;
  suppressed_ = 0;
}

void Logger::setClock(Clock clock) {
  std::lock_guard lock(mutex_);
  clock_ = clock ? std::move(clock) : Clock(monotonicMicros);
  windowOpen_ = false;
}

void Logger::setLimits(LogLimits limits) {
  std::lock_guard lock(mutex_);
  limits_ = limits;
  windowOpen_ = false;
}

void logLine(QStringView prefix, const QString& message) {
  Logger::instance().print(prefix, message);
}

QString caughtText(const QString& fallback) {
  if (const std::exception_ptr caught = std::current_exception()) {
    try {
      std::rethrow_exception(caught);
    } catch (const std::exception& error) {
      return QString::fromUtf8(error.what());
    } catch (...) {
      // Not a std::exception: it has no text, and the fallback says so.
    }
  }
  return fallback;
}

void logCaught(QStringView prefix, const QString& what) {
  logLine(prefix, what + QStringLiteral(": ") + caughtText(QStringLiteral("unknown error")));
}

}  // namespace orv

#pragma once

// The process's one debug print: plain text lines, each starting with the prefix of its
// area ("ZR Design: ", "impronta: ", "[store] "). A burst is cut to a fixed number of
// lines per time window; the lines dropped are counted in one line once the window ends.

#include <QString>
#include <functional>
#include <mutex>

namespace orv {

// How many lines one time window lets through.
struct LogLimits {
  int linesPerWindow = 40;
  qint64 windowMicros = 1'000'000;
};

class Logger {
 public:
  using Sink = std::function<void(const QString& line)>;
  // Microseconds from any fixed origin.
  using Clock = std::function<qint64()>;

  // The process-wide logger, writing to the standard error stream.
  static Logger& instance();

  // An empty sink writes to the standard error stream; an empty clock is the
  // system's monotonic clock.
  explicit Logger(Sink sink = {}, Clock clock = {}, LogLimits limits = {});
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  // Each line of the text counts on its own; callable from any thread. The sink runs
  // under the logger's lock, so it must not log.
  void print(const QString& text);
  void print(QStringView prefix, const QString& message);

  // Writes the count of lines dropped in the current window now instead of later.
  void flush();

  // For tests; these also start a fresh window.
  void setSink(Sink sink);
  void setClock(Clock clock);
  void setLimits(LogLimits limits);

 private:
  void printLine(const QString& line, qint64 now);
  void reportSuppressed();

  std::mutex mutex_;
  Sink sink_;
  Clock clock_;
  LogLimits limits_;
  qint64 windowStart_ = 0;
  int printedInWindow_ = 0;
  qint64 suppressed_ = 0;
  bool windowOpen_ = false;
};

// Logger::instance().print(prefix + message).
void logLine(QStringView prefix, const QString& message);

// Inside a catch block: the text of the exception being handled, or `fallback` when it is
// no std::exception (or nothing is being handled).
QString caughtText(const QString& fallback);

// Inside a catch block: logs "<what>: <the caught exception's text>", or "<what>: unknown
// error" when the exception is no std::exception (or nothing is being handled).
void logCaught(QStringView prefix, const QString& what);

}  // namespace orv

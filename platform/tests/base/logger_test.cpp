#include "platform/src/base/logger.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/testing/log_capture.h"

namespace orv {
namespace {

// A logger writing into a list, on a clock the test moves by hand.
struct LoggerRig {
  explicit LoggerRig(LogLimits limits = {3, 1'000'000})
      : logger([this](const QString& line) { lines.append(line); }, [this] { return now; }, limits) {}
  QStringList lines;
  qint64 now = 5'000'000;
  Logger logger;
};

TEST(Logger, PrintsPlainLinesWithTheAreaPrefix) {
  LoggerRig rig;
  rig.logger.print(u"ZR Design: ", QStringLiteral("API init failed (avvia orv-canvas-api?): timeout"));
  rig.logger.print(QStringLiteral("[store] recupero da backup: /p/manifest.json.bak"));
  EXPECT_EQ(rig.lines,
            (QStringList{QStringLiteral("ZR Design: API init failed (avvia orv-canvas-api?): timeout"),
                         QStringLiteral("[store] recupero da backup: /p/manifest.json.bak")}));
}

TEST(Logger, ABurstIsCutAndTheDroppedLinesAreCountedWhenTheWindowEnds) {
  LoggerRig rig;
  for (int i = 0; i < 10; ++i) rig.logger.print(QStringLiteral("line %1").arg(i));
  EXPECT_EQ(rig.lines, (QStringList{"line 0", "line 1", "line 2"}));

  rig.now += 999'999;  // still the same window
  rig.logger.print(QStringLiteral("late"));
  EXPECT_EQ(rig.lines.size(), 3);

  rig.now += 1;
  rig.logger.print(QStringLiteral("next"));
  EXPECT_EQ(rig.lines.mid(3), (QStringList{QStringLiteral("… 8 log lines suppressed"), "next"}));
}

TEST(Logger, LinesWithinTheLimitAreNeverHeldBack) {
  LoggerRig rig;
  for (int second = 0; second < 5; ++second) {
    for (int i = 0; i < 3; ++i) rig.logger.print(QStringLiteral("s%1 l%2").arg(second).arg(i));
    rig.now += 1'000'000;
  }
  EXPECT_EQ(rig.lines.size(), 15);
  EXPECT_FALSE(rig.lines.join('|').contains(QStringLiteral("suppressed")));
}

TEST(Logger, EachLineOfAMultiLineTextCounts) {
  LoggerRig rig;
  rig.logger.print(QStringLiteral("a\nb\n"));
  rig.logger.print(QStringLiteral("c\nd\ne"));
  EXPECT_EQ(rig.lines, (QStringList{"a", "b", "c"}));
  rig.logger.flush();
  EXPECT_EQ(rig.lines.last(), QStringLiteral("… 2 log lines suppressed"));
  rig.logger.flush();
  EXPECT_EQ(rig.lines.size(), 4);  // counted once only
}

TEST(Logger, AClockThatGoesBackOpensANewWindow) {
  LoggerRig rig;
  for (int i = 0; i < 4; ++i) rig.logger.print(QStringLiteral("x"));
  rig.now -= 10'000'000;
  rig.logger.print(QStringLiteral("after reset"));
  EXPECT_EQ(rig.lines.mid(3), (QStringList{QStringLiteral("… 1 log lines suppressed"), "after reset"}));
}

TEST(Logger, LinesFromManyThreadsAreAllDeliveredWhole) {
  LoggerRig rig({1'000'000, 1'000'000});
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&rig, t] {
      for (int i = 0; i < 500; ++i) rig.logger.print(QStringLiteral("thread %1 line %2").arg(t).arg(i));
    });
  }
  for (std::thread& thread : threads) thread.join();
  ASSERT_EQ(rig.lines.size(), 2000);
  for (const QString& line : rig.lines)
    EXPECT_TRUE(line.startsWith(QStringLiteral("thread "))) << line.toStdString();
}

TEST(Logger, ACaughtFailureIsLoggedWithItsTextOrAsUnknown) {
  testing::LogCapture log;
  try {
    throw std::runtime_error("disk full");
  } catch (...) {
    logCaught(u"[store] ", QStringLiteral("write failed"));
  }
  try {
    throw 7;
  } catch (...) {
    logCaught(u"[store] ", QStringLiteral("write failed"));
  }
  logCaught(u"[store] ", QStringLiteral("nothing caught"));
  EXPECT_EQ(log.lines, (QStringList{QStringLiteral("[store] write failed: disk full"),
                                    QStringLiteral("[store] write failed: unknown error"),
                                    QStringLiteral("[store] nothing caught: unknown error")}));
}

}  // namespace
}  // namespace orv

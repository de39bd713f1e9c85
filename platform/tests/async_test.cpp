#include "platform/src/async.h"

#include <gtest/gtest.h>

#include <QPromise>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/src/base/alive_token.h"
#include "platform/src/frame_scheduler.h"
#include "platform/testing/living_copies.h"
#include "platform/testing/log_capture.h"

namespace orv {
namespace {

TEST(RunOnWorker, RunsOffTheUiThreadAndResumesOnIt) {
  QThread* const ui = QThread::currentThread();
  QThread* workerThread = nullptr;
  QThread* resumedOn = nullptr;
  // Named, so the closure the coroutine refers to outlives its suspensions.
  auto body = [&]() -> QCoro::Task<int> {
    const int value = co_await runOnWorker([&workerThread] {
      workerThread = QThread::currentThread();
      return 41;
    });
    resumedOn = QThread::currentThread();
    co_return value + 1;
  };
  auto task = body();
  EXPECT_EQ(QCoro::waitFor(task), 42);
  EXPECT_NE(workerThread, nullptr);
  EXPECT_NE(workerThread, ui);
  EXPECT_EQ(resumedOn, ui);
}

TEST(RunOnWorker, VoidWorkAndTheWorkersOwnExceptionReachTheCaller) {
  std::atomic<int> ran = 0;
  QCoro::waitFor(runOnWorker([&ran] { ++ran; }));
  EXPECT_EQ(ran, 1);

  auto failing = []() -> QCoro::Task<bool> {
    try {
      co_await runOnWorker([]() -> int { throw std::out_of_range("bad index"); });
    } catch (const std::out_of_range& e) {
      co_return std::string(e.what()) == "bad index";
    }
    co_return false;
  };
  EXPECT_TRUE(QCoro::waitFor(failing()));
}

TEST(WaitForTask, HandsBackTheResultOrTheExceptionOfATaskThatWaited) {
  auto answer = []() -> QCoro::Task<int> { co_return co_await runOnWorker([] { return 42; }); };
  EXPECT_EQ(waitForTask(answer()), 42);
  // Thrown after a suspension, where QCoro::waitFor alone would wait for ever.
  auto failing = []() -> QCoro::Task<> {
    co_await runOnWorker([] {});
    throw std::logic_error("late");
  };
  EXPECT_THROW(waitForTask(failing()), std::logic_error);
  auto throwsAnything = []() -> QCoro::Task<int> {
    co_await runOnWorker([] {});
    if (true) throw 7;
    co_return 0;
  };
  EXPECT_THROW(waitForTask(throwsAnything()), int);
}

using testing::LivingCopies;
using Bytes = std::vector<std::uint8_t>;

struct Tile {
  Bytes pixels;
  LivingCopies copies;
};

// Jobs that own heap buffers (captured by value) and results that own them: each crosses
// once and is freed once, whether the caller waits on the task directly or a coroutine
// awaits it.
TEST(RunOnWorker, OwnedBuffersInTheJobAndTheResultCrossOnce) {
  {
    const Bytes input(4096, 7);
    const LivingCopies copies;
    const Tile direct = QCoro::waitFor(runOnWorker([input, copies] {
      Tile out{input, {}};
      out.pixels.push_back(1);
      return out;
    }));
    EXPECT_EQ(direct.pixels.size(), 4097u);
    EXPECT_EQ(direct.pixels.front(), 7);

    // Inverts, then doubles the length with the first inverted value.
    auto body = [](Bytes pixels) -> QCoro::Task<Bytes> {
      auto invert = [pixels = std::move(pixels), copies = LivingCopies{}]() mutable {
        for (auto& v : pixels) v = std::uint8_t(255 - v);
        return Tile{std::move(pixels), {}};
      };
      const Tile inverted = co_await runOnWorker(std::move(invert));
      auto grow = [inverted] { return Bytes(inverted.pixels.size() * 2, inverted.pixels.front()); };
      co_return co_await runOnWorker(std::move(grow));
    };
    EXPECT_EQ(QCoro::waitFor(body(input)), Bytes(8192, 248));
    auto task = body(Bytes(3, 0));
    EXPECT_EQ(QCoro::waitFor(task), Bytes(6, 255));
  }
  // The pool drops each finished job on its own thread, just after the wait ends.
  QThreadPool::globalInstance()->waitForDone();
  EXPECT_EQ(LivingCopies::living, 0);
}

TEST(RunOnWorker, MoveOnlyResultsAndJobsAreMovedNotCopied) {
  auto owned = std::make_unique<std::string>("layer");
  auto body = [](std::unique_ptr<std::string> name) -> QCoro::Task<std::string> {
    auto job = [name = std::move(name)]() mutable {
      name->append(" 2");
      return std::move(name);
    };
    std::unique_ptr<std::string> back = co_await runOnWorker(std::move(job));
    co_return *back;
  };
  EXPECT_EQ(QCoro::waitFor(body(std::move(owned))), "layer 2");
}

// An owner that starts work and applies its result when the work comes back.
class Loader {
 public:
  explicit Loader(QSemaphore& gate, int& applied) : gate_(gate), applied_(applied) {}

  QCoro::Task<> load(bool& finished) {
    const AliveToken alive = alive_.token();
    QSemaphore& gate = gate_;
    const int result = co_await runOnWorker([&gate] {
      gate.acquire();  // held until the test lets it go
      return 7;
    });
    finished = true;
    if (!alive.isAlive()) co_return;
    applied_ += result;  // touches the owner: only allowed while alive
  }

 private:
  QSemaphore& gate_;
  int& applied_;
  AliveFlag alive_;
};

TEST(AliveToken, ACoroutineWhoseOwnerDiedWhileItAwaitedDoesNothing) {
  QSemaphore gate;
  int applied = 0;
  bool finished = false;
  auto loader = std::make_unique<Loader>(gate, applied);
  { auto dropped = loader->load(finished); }  // the task runs on without its Task
  loader.reset();                             // the owner goes while the worker runs
  gate.release();
  EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
  EXPECT_EQ(applied, 0);

  // The same path with a living owner applies the result.
  bool finishedAlive = false;
  Loader living(gate, applied);
  gate.release();
  QCoro::waitFor(living.load(finishedAlive));
  EXPECT_TRUE(finishedAlive);
  EXPECT_EQ(applied, 7);
}

TEST(Delay, ManualTimersDriveCoroutinesWithoutWaiting) {
  ManualTimerService timers(1'000'000);
  std::vector<std::int64_t> steps;
  auto body = [&]() -> QCoro::Task<> {
    steps.push_back(timers.nowMicros());
    co_await delay(timers, 4'000'000);
    steps.push_back(timers.nowMicros());
    co_await delay(timers, 800'000);
    steps.push_back(timers.nowMicros());
  };
  auto task = body();
  EXPECT_EQ(steps.size(), 1u);
  timers.advance(3'999'999);
  EXPECT_EQ(steps.size(), 1u);
  // One advance covers both waits: the second is armed while the first resumes.
  timers.advance(2'000'000);
  EXPECT_EQ(steps, (std::vector<std::int64_t>{1'000'000, 5'000'000, 5'800'000}));
  EXPECT_TRUE(task.isReady());
}

TEST(Delay, ZeroDelayStillWaitsForTheTimerAndQtTimersResumeToo) {
  ManualTimerService manual;
  bool resumed = false;
  auto body = [&]() -> QCoro::Task<> {
    co_await delay(manual, 0);
    resumed = true;
  };
  auto task = body();
  EXPECT_FALSE(resumed);  // nothing runs inside the caller's turn
  manual.flush();
  EXPECT_TRUE(resumed);

  QtTimerService qt;
  auto onQt = [&]() -> QCoro::Task<int> {
    co_await delay(qt, 1000);
    co_return 3;
  };
  EXPECT_EQ(QCoro::waitFor(onQt()), 3);
}

TEST(EndOfFrame, ResumesAfterTheNextFrameWhichItRequests) {
  ManualFrameScheduler frames;
  std::vector<std::string> log;
  auto body = [&]() -> QCoro::Task<> {
    log.push_back("start");
    const bool ended = co_await endOfFrame(frames);
    log.push_back(ended ? "after frame" : "timed out");
  };
  frames.addPostFrameCallback([&] { log.push_back("earlier callback"); });
  auto task = body();
  EXPECT_TRUE(frames.hasScheduledFrame());
  frames.pumpFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"start", "earlier callback", "after frame"}));
}

TEST(EndOfFrame, TheTimeOutWinsWhenNoFrameComesAndNothingResumesTwice) {
  ManualFrameScheduler frames;
  ManualTimerService timers;
  std::vector<bool> results;
  auto body = [&]() -> QCoro::Task<> { results.push_back(co_await endOfFrame(frames, timers, 3'000'000)); };

  auto first = body();
  timers.advance(3'000'000);
  EXPECT_EQ(results, (std::vector<bool>{false}));
  frames.pumpFrame();  // the frame that comes late resumes nothing
  EXPECT_EQ(results.size(), 1u);

  auto second = body();
  frames.pumpFrame();
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
  EXPECT_EQ(timers.pendingCount(), 0);  // the time-out was cancelled
  timers.advance(5'000'000);
  EXPECT_EQ(results.size(), 2u);
}

// The source's own outcome comes out of thenAwait after `after` has seen it: a result, the
// work's exception (which `after` sees as none), or a cancellation.
TEST(ThenAwait, ForwardsAResultAFailureOrACancellationAfterTheFollowUp) {
  std::vector<std::optional<int>> seen;
  auto after = [&seen](std::optional<int> value) -> QCoro::Task<void> {
    seen.push_back(value);
    co_return;
  };
  QFuture<int> good = thenAwait(QtConcurrent::run([] { return 5; }), after);
  auto broken = [] {
    throw std::runtime_error("worker broke");
    return 0;
  };
  QFuture<int> failed = thenAwait(QtConcurrent::run(broken), after);
  QPromise<int> dropped;
  QFuture<int> source = dropped.future();
  dropped.start();
  source.cancel();
  dropped.finish();
  QFuture<int> cancelled = thenAwait(source, after);

  for (QFuture<int>* each : {&good, &failed, &cancelled}) {
    ASSERT_TRUE(QTest::qWaitFor([each] { return each->isFinished(); }, 10'000));
  }
  EXPECT_EQ(good.result(), 5);
  EXPECT_ANY_THROW(failed.waitForFinished());
  EXPECT_TRUE(cancelled.isCanceled());
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::optional<int>>{std::nullopt, std::nullopt, 5}));
}

// What each unawaited task or future leaves in the log: the area, the place it was started
// and the exception's text when it fails; nothing when it ends well or is cancelled.
TEST(StartUnawaited, AFailingTaskOrFutureReachesTheLogWithItsAreaAndPlace) {
  testing::LogCapture log;
  auto late = []() -> QCoro::Task<int> {
    co_await runOnWorker([] {});
    throw std::runtime_error("disk full");
  };
  auto atOnce = []() -> QCoro::Task<> {
    throw std::logic_error("bad state");
    co_return;
  };
  auto fine = []() -> QCoro::Task<> { co_await runOnWorker([] {}); };
  auto odd = []() -> QCoro::Task<> {
    co_await runOnWorker([] {});
    throw 7;
  };
  auto failingWork = [] { throw std::runtime_error("worker broke"); };
  QPromise<void> dropped;
  QFuture<void> cancelled = dropped.future();
  dropped.start();
  cancelled.cancel();
  dropped.finish();

  const int first = __LINE__ + 1;
  startUnawaited(u"ZR Design: ", late());
  startUnawaited(u"ZR Design: ", atOnce());
  startUnawaited(u"ZR Design: ", fine());
  startUnawaited(u"impronta: ", odd());
  startUnawaited(u"[store] ", QtConcurrent::run(failingWork));
  startUnawaited(u"[store] ", cancelled);
  startUnawaited(u"[store] ", QtConcurrent::run([] { return 3; }));

  const auto line = [](const char* area, int at, const char* text) {
    return QStringLiteral("%1task started at async_test.cpp:%2: %3")
        .arg(QLatin1String(area))
        .arg(at)
        .arg(QLatin1String(text));
  };
  const QStringList expected{
      line("ZR Design: ", first + 1, "bad state"),
      line("ZR Design: ", first, "disk full"),
      line("impronta: ", first + 3, "unknown error"),
      line("[store] ", first + 4, ""),
  };
  // The failures come in whichever order their workers end.
  ASSERT_TRUE(QTest::qWaitFor([&] { return log.lines.size() >= expected.size(); }, 10'000))
      << log.lines.join('\n').toStdString();
  QTest::qWait(50);  // nothing else follows
  ASSERT_EQ(log.lines.size(), expected.size()) << log.lines.join('\n').toStdString();
  for (const QString& wanted : expected) {
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(),
                            [&](const QString& got) { return got.startsWith(wanted); }))
        << wanted.toStdString() << " not in\n"
        << log.lines.join('\n').toStdString();
  }
}

}  // namespace
}  // namespace orv

// The editor's typed history: 1,000 commits, each written to the bundle's command log as
// the editor's log writer does it (appending the new line), beside rewriting the whole log
// after every commit. Each run reads both logs back: each must hold, line for line, the last
// of the commits, the appended one as many lines as its writer counted and at least the
// history's tail and at most twice its limit, the rewritten one the tail alone.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_commands.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/history/canvas_history_store.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"

namespace {

namespace fs = std::filesystem;
using orv::ui::CanvasCommandPtr;
using orv::ui::CanvasHistoryStore;
using orv::ui::DesignScreenTypedHistory;
constexpr int kCommits = 1000;

template <typename T>
T await(QFuture<T> future) {
  while (!future.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  return future.result();
}

void finish(const orv::ui::DesignScreenState& state) {
  while (state._historyLogFlushing) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

struct Folder {
  explicit Folder(const char* name) {
    path =
        fs::temp_directory_path() / (std::string(name) + std::to_string(QCoreApplication::applicationPid()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
  fs::path path;
};

// The command of commit i.
CanvasCommandPtr commit(int i) {
  return orv::ui::CanvasCommands::layerMove(0, i % 7, i % 5);
}

// The number of lines of a log when they are, in order, the last of the kCommits commits;
// -1 for a log that cannot be read or holds anything else.
int linesOfTheLastCommits(const fs::path& folder) {
  const std::optional<std::vector<CanvasCommandPtr>> loaded =
      await(CanvasHistoryStore(orv::AtomicWriteQueue::instance()).loadLog(folder));
  if (!loaded || loaded->empty() || loaded->size() > size_t(kCommits)) return -1;
  const int first = kCommits - static_cast<int>(loaded->size());
  for (size_t i = 0; i < loaded->size(); ++i) {
    if (!(*loaded)[i] || (*loaded)[i]->toJsonText() != commit(first + int(i))->toJsonText()) return -1;
  }
  return static_cast<int>(loaded->size());
}

struct AppendRun {
  double seconds = 0;
  // The lines the writer counts in its log, the commands of the history's tail and its limit.
  int countedLines = 0;
  int tail = 0;
  int limit = 0;
};

// The editor's commits, each followed by its log write.
AppendRun appendRun(const fs::path& folder) {
  orv::ManualTimerService timers{1'000'000'000};
  orv::ui::DesignScreenState state{orv::ui::DesignScreenServices{.timers = &timers}};
  state._typedHistoryOn = true;
  state._bundleFolder = folder;
  state._history.impostaLimite(orv::ui::CanvasHistoryManager::kMaxLimit);
  DesignScreenTypedHistory history(state);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kCommits; ++i) {
    history._commitTyped(
        commit(i), [] {}, [] {});
    state._historyLogTimer.cancel();
    history._flushHistoryLog();
    finish(state);
  }
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          state._historyLogCount, static_cast<int>(state._history.typedTailForPersistence().size()),
          state._history.limite()};
}

// The same commits with the whole tail rewritten after each.
double rewriteRun(const fs::path& folder) {
  orv::ui::CanvasHistoryManager manager;
  manager.impostaLimite(orv::ui::CanvasHistoryManager::kMaxLimit);
  CanvasHistoryStore store(orv::AtomicWriteQueue::instance());
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kCommits; ++i) {
    manager.commitCommand(commit(i));
    await(store.writeLog(folder, manager.typedTailForPersistence()));
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ThousandCommitsLogAppendVsRewrite(benchmark::State& state) {
  orv::bench::SideBySide sides;
  int appendedLines = 0;
  for (auto _ : state) {
    Folder appended("typed_history_bench_append_");
    Folder rewritten("typed_history_bench_rewrite_");
    const AppendRun subject = appendRun(appended.path);
    const double peer = rewriteRun(rewritten.path);
    const int lines = linesOfTheLastCommits(appended.path);
    const bool done = lines == subject.countedLines && lines >= subject.tail && subject.tail > 0 &&
                      lines <= 2 * subject.limit &&
                      linesOfTheLastCommits(rewritten.path) == orv::ui::CanvasHistoryManager::kMaxLimit;
    if (!orv::bench::didWork(state, done, "a log does not hold, line for line, the last commits")) break;
    appendedLines = lines;
    sides.add(state, subject.seconds, peer);
  }
  state.counters["appended_log_lines"] = appendedLines;
  sides.report(state, "append", "rewrite");
}
BENCHMARK(BM_ThousandCommitsLogAppendVsRewrite)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarksIn<QCoreApplication>(argc, argv);
}

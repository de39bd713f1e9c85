// The editor's typed history: 1,000 commits, each written to the bundle's command log as
// the editor's log writer does it (appending the new line), beside rewriting the whole log
// after every commit.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>

#include "bench/bench_work_check.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/canvas_commands.h"
#include "orv_canvas_ui/src/features/design/canvas_history_store.h"
#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_typed_history.h"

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

int logLines(const fs::path& folder) {
  const std::optional<std::vector<CanvasCommandPtr>> loaded =
      await(CanvasHistoryStore(orv::AtomicWriteQueue::instance()).loadLog(folder));
  return loaded ? static_cast<int>(loaded->size()) : -1;
}

// The editor's commits, each followed by its log write.
double appendRun(const fs::path& folder) {
  orv::ManualTimerService timers{1'000'000'000};
  orv::ui::DesignScreenState state{orv::ui::DesignScreenServices{.timers = &timers}};
  state._typedHistoryOn = true;
  state._bundleFolder = folder;
  state._history.impostaLimite(orv::ui::CanvasHistoryManager::kMaxLimit);
  DesignScreenTypedHistory history(state);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kCommits; ++i) {
    history._commitTyped(
        orv::ui::CanvasCommands::layerMove(0, i % 7, i % 5), [] {}, [] {});
    state._historyLogTimer.cancel();
    history._flushHistoryLog();
    finish(state);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same commits with the whole tail rewritten after each.
double rewriteRun(const fs::path& folder) {
  orv::ui::CanvasHistoryManager manager;
  manager.impostaLimite(orv::ui::CanvasHistoryManager::kMaxLimit);
  CanvasHistoryStore store(orv::AtomicWriteQueue::instance());
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kCommits; ++i) {
    manager.commitCommand(orv::ui::CanvasCommands::layerMove(0, i % 7, i % 5));
    await(store.writeLog(folder, manager.typedTailForPersistence()));
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ThousandCommitsLogAppendVsRewrite(benchmark::State& state) {
  orv::bench::SideBySide sides;
  for (auto _ : state) {
    Folder appended("typed_history_bench_append_");
    Folder rewritten("typed_history_bench_rewrite_");
    const double subject = appendRun(appended.path);
    const double peer = rewriteRun(rewritten.path);
    // The log keeps at most twice the limit lines, rewritten to the tail when it would grow past.
    const bool done =
        logLines(appended.path) > 0 && logLines(rewritten.path) == orv::ui::CanvasHistoryManager::kMaxLimit;
    if (!orv::bench::didWork(state, done, "a log was not written")) break;
    sides.add(state, subject, peer);
  }
  sides.report(state, "append", "rewrite");
}
BENCHMARK(BM_ThousandCommitsLogAppendVsRewrite)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

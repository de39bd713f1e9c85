// Undo history and command log: committing and undoing many stroke commands, appending
// to the log line by line and restoring a long log.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <chrono>
#include <filesystem>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_command_codec.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_command_executor.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_commands.h"
#include "orv_canvas_ui/src/features/design/history/canvas_history_manager.h"
#include "orv_canvas_ui/src/features/design/history/canvas_history_store.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/json/json.h"

namespace {

namespace fs = std::filesystem;
using orv::Json;
using orv::ui::CanvasCommand;
using orv::ui::CanvasCommandPtr;

// A "stroke.add" of one stroke of `points` samples, as a pen commit makes it.
CanvasCommandPtr strokeCommand(int serial, int points) {
  Json samples = Json::array();
  for (int i = 0; i < points; ++i) {
    samples.push_back(Json::array({100.0 + i * 0.75, 200.0 + (i % 17) * 0.5, 0.62, 0.1, 1.2}));
  }
  Json stroke = {{"points", std::move(samples)},
                 {"color", "#ff101010"},
                 {"width", 4.0},
                 {"isEraser", false},
                 {"penSpeedOpacity", true},
                 {"pressureWidth", true},
                 {"brushId", "vector.classic"},
                 {"smoothness", 0.5},
                 {"widthScale", 1.0},
                 {"opacityScale", 1.0},
                 {"seed", 100000 + serial}};
  const QString layerId = QStringLiteral("layer_%1").arg(serial % 8);
  Json p = {{"sheet", 0},
            {"layerId", layerId},
            {"createdLayer", false},
            {"strokes", Json::array({std::move(stroke)})},
            {"machine", Json::array()}};
  return std::make_shared<const CanvasCommand>(orv::ui::CanvasCommandKind::strokeAdd, layerId, std::move(p));
}

std::vector<CanvasCommandPtr> strokeCommands(int count, int points) {
  std::vector<CanvasCommandPtr> out;
  out.reserve(size_t(count));
  for (int i = 0; i < count; ++i) out.push_back(strokeCommand(i, points));
  return out;
}

template <typename T>
T await(QFuture<T> future) {
  while (!future.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  if constexpr (!std::is_void_v<T>) return future.result();
}

void BM_CommitAndUndo10000StrokeCommands(benchmark::State& state) {
  const std::vector<CanvasCommandPtr> commands = strokeCommands(10000, 50);
  for (auto _ : state) {
    orv::ui::CanvasHistoryManager manager;
    manager.impostaLimite(400);
    for (const CanvasCommandPtr& command : commands) manager.commitCommand(command);
    int undone = 0;
    while (manager.undo()) ++undone;
    while (manager.redo()) {
    }
    if (!orv::bench::didWork(state, undone == 400, "the history was not undone")) break;
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CommitAndUndo10000StrokeCommands)->Unit(benchmark::kMillisecond);

// One sheet of layers, as the editor would hold it, without caches to refresh.
class BenchDocument : public orv::ui::CanvasCommandHost {
 public:
  BenchDocument() {
    for (int i = 0; i < 8; ++i) {
      auto layer = std::make_shared<orv::DesignLayer>();
      layer->id = QStringLiteral("layer_%1").arg(i);
      layers.add(layer);
    }
  }
  void mutate(const std::function<void()>& change) override { change(); }
  orv::DesignLayerPtr findLayerById(const QString& id) override {
    for (const auto& layer : layers) {
      if (layer->id == id) return layer;
    }
    return nullptr;
  }
  orv::ImageElementPtr findImageById(const QString&) override { return nullptr; }
  orv::DesignLayerList* layersForSheet(int sheet) override { return sheet == 0 ? &layers : nullptr; }
  orv::DesignLayerList& activeLayers() override { return layers; }
  void invalidateLayer(const QString&, bool) override {}
  void invalidateImageOnlyLayer(const QString&) override {}
  void invalidateAllLayers() override {}
  int bumpImageHandles() override { return 0; }
  void setActiveLayerIndex(int, int) override {}
  void clampActiveLayerIndex() override {}
  void setSelectedImage(const std::optional<QString>&, bool) override {}
  void deselectImage(const QString&) override {}
  void rehydrateImagePixels(const orv::ImageElementPtr&, const Json&, const QString&) override {}
  void releaseImagePixels(const QImage&) override {}

  orv::DesignLayerList layers;
};

// Every stroke is applied and committed as the pen commit does it; then the whole
// history (the newest 400) is undone through the executor, each undo checking that the
// layer still ends with the command's own strokes.
void BM_ApplyCommitAndUndo10000StrokesOnADocument(benchmark::State& state) {
  const std::vector<CanvasCommandPtr> commands = strokeCommands(10000, 50);
  for (auto _ : state) {
    BenchDocument document;
    orv::ui::CanvasCommandExecutor executor(document);
    orv::ui::CanvasHistoryManager manager;
    manager.impostaLimite(400);
    for (const CanvasCommandPtr& command : commands) {
      executor.apply(*command);
      manager.commitCommand(command);
    }
    int undone = 0;
    while (const auto entry = manager.undo()) undone += executor.revert(*entry->command) ? 1 : 0;
    if (!orv::bench::didWork(state, undone == 400, "the history was not undone")) break;
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ApplyCommitAndUndo10000StrokesOnADocument)->Unit(benchmark::kMillisecond);

struct LogFolder {
  LogFolder() {
    folder = fs::temp_directory_path() /
             ("canvas_history_bench_" + std::to_string(QCoreApplication::applicationPid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~LogFolder() { fs::remove_all(folder); }
  fs::path folder;
};

// Appends one line at a time, each handed to the system before the next (the store flushes
// the file to disk later, once for a burst), after a first whole write of the header and
// the first line. Its peer writes the same bytes the plainest way: the same whole write
// first, then an open, a write and a flush to the system a line, so the ratio is what the
// store's checks and turns cost. Each run reads the log back (every line, in order) and
// finds the peer's file byte for byte the same.
void BM_Append5000LogLinesOneByOne(benchmark::State& state) {
  const std::vector<CanvasCommandPtr> commands = strokeCommands(5000, 200);
  LogFolder dir;
  orv::AtomicWriteQueue queue;
  orv::ui::CanvasHistoryStore store(queue);
  const fs::path log = orv::ui::CanvasHistoryStore::_logPath(dir.folder);
  const fs::path peerFile = dir.folder / "peer.jsonl";
  orv::AtomicWriteOptions whole;
  whole.keepBackup = false;
  whole.inside = dir.folder;
  orv::bench::SideBySide times;
  for (auto _ : state) {
    bool written = true;
    const auto start = std::chrono::steady_clock::now();
    written = await(store.writeLog(dir.folder, {commands.front()})).status.ok();
    std::vector<CanvasCommandPtr> tail = {commands.front()};
    for (size_t i = 1; i < commands.size(); ++i) {
      tail.push_back(commands[i]);
      written = await(store.appendCommands(dir.folder, tail, {commands[i]})).status.ok() && written;
    }
    const double ours = orv::bench::secondsSince(start);
    const auto lastAppend = std::chrono::steady_clock::now();
    fs::remove(peerFile);
    const auto peerStart = std::chrono::steady_clock::now();
    written =
        orv::writeFileAtomic(
            peerFile, QByteArray::fromStdString(orv::ui::CanvasCommandCodec::encodeLog({commands.front()})),
            whole)
            .ok() &&
        written;
    for (size_t i = 1; i < commands.size(); ++i) {
      const QByteArray line = QByteArray::fromStdString(commands[i]->toJsonText() + '\n');
      QFile file(QString::fromStdString(peerFile.string()));
      written = file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(line) == line.size() &&
                file.flush() && written;
    }
    times.add(state, ours, orv::bench::secondsSince(peerStart));
    const auto loaded = await(store.loadLog(dir.folder));
    const bool readBack = loaded && loaded->size() == commands.size() &&
                          loaded->back()->toJsonText() == commands.back()->toJsonText() &&
                          orv::readWholeFile(log) == orv::readWholeFile(peerFile);
    if (!orv::bench::didWork(state, written && readBack,
                             "the log does not hold every appended line, as its peer's file does"))
      break;
    // The store's flush to disk, a second after the burst, is left out of the next run's time.
    const QString key = orv::AtomicWriteQueue::keyFor(dir.folder);
    while (orv::bench::secondsSince(lastAppend) <
               1.2 * std::chrono::duration<double>(queue.syncDelay).count() ||
           queue.isPending(key)) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
  }
  state.SetItemsProcessed(state.iterations() * 5000);
  state.counters["file_MB"] = double(fs::file_size(log)) / 1048576.0;
  times.report(state, "append", "write");
}
BENCHMARK(BM_Append5000LogLinesOneByOne)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Restore5000LineLog(benchmark::State& state) {
  const std::vector<CanvasCommandPtr> commands = strokeCommands(5000, 200);
  LogFolder dir;
  orv::AtomicWriteQueue queue;
  orv::ui::CanvasHistoryStore store(queue);
  await(store.writeLog(dir.folder, commands));
  for (auto _ : state) {
    const orv::ui::CanvasHistoryStore::Loaded loaded = await(store.loadLog(dir.folder));
    orv::ui::CanvasHistoryManager manager;
    manager.impostaLimite(400);
    manager.hydrateTypedTail(*loaded);
    if (!orv::bench::didWork(state, manager.canUndo(), "the log restored no history")) break;
  }
  const double bytes = double(fs::file_size(orv::ui::CanvasHistoryStore::_logPath(dir.folder)));
  state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
  state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_Restore5000LineLog)->Unit(benchmark::kMillisecond);

void BM_Decode5000LineLogText(benchmark::State& state) {
  const std::string text = orv::ui::CanvasCommandCodec::encodeLog(strokeCommands(5000, 200));
  for (auto _ : state) {
    const auto decoded = orv::ui::CanvasCommandCodec::decodeLog(text);
    if (!orv::bench::didWork(state, decoded && decoded->size() == 5000, "the log was not decoded")) break;
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
}
BENCHMARK(BM_Decode5000LineLogText)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarksIn<QCoreApplication>(argc, argv);
}

// Blob collection of one bundle save: a manifest naming 2,500 images, a command log of
// 800 large lines and 5,000 blob files, of which the 2,500 unnamed are past the grace time
// and 500 of those still held in memory, so every run deletes 2,000 and keeps the rest (each
// run checks both, and the deleted blobs come back between runs, untimed); and the undo and
// redo steps' live refs.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <filesystem>
#include <fstream>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "orv_canvas_ui/src/features/design/bundle/project_bundle_gc.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_image_commands.h"
#include "orv_canvas_ui/src/features/design/history/canvas_history_manager.h"
#include "platform/src/json/json.h"

namespace {

namespace fs = std::filesystem;
using orv::Json;
using orv::ui::CanvasCommand;
using orv::ui::ProjectBundleGc;

void writeText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// A stroke payload of `points` samples, about 40 bytes each as a log line.
Json strokePayload(int points) {
  Json samples = Json::array();
  for (int i = 0; i < points; ++i) samples.push_back(Json::array({100.0 + i * 0.75, 200.5, 0.62, 0.1, 1.2}));
  return {{"sheet", 0}, {"layerId", "L1"}, {"strokes", Json::array({Json{{"points", std::move(samples)}}})}};
}

constexpr int kBlobs = 5000;

std::string imageName(int i) {
  return "img_" + std::to_string(i) + "-0123456789ab.png";
}

// Even blobs are named by the manifest; odd ones by nothing, and one odd blob in five is
// held in memory.
bool named(int i) {
  return i % 2 == 0;
}
bool held(int i) {
  return i % 10 == 1;
}

struct BundleFolder {
  BundleFolder() {
    folder = fs::temp_directory_path() /
             ("project_bundle_gc_bench_" + std::to_string(QCoreApplication::applicationPid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "images");
    fs::create_directories(folder / "history" / "blobs");
    Json images = Json::array();
    for (int i = 0; i < kBlobs; ++i) {
      if (named(i))
        images.push_back({{"id", "img_" + std::to_string(i)}, {"file", "images/" + imageName(i)}});
      if (held(i)) heldInMemory.insert(QString::fromStdString("images/" + imageName(i)));
    }
    restoreBlobs();
    Json manifest = {{"v", 3}, {"format", "bundle"}, {"layers", Json::array({Json{{"images", images}}})}};
    writeText(folder / "manifest.json", manifest.dump());
    std::string log = "{\"hv\":2}\n";
    const std::string line = Json{{"t", "stroke.add"}, {"p", strokePayload(1000)}}.dump() + "\n";
    for (int i = 0; i < 800; ++i) log += line;
    writeText(folder / "history" / "log.jsonl", log);
  }
  ~BundleFolder() { fs::remove_all(folder); }

  // Writes every blob that is missing; the unnamed ones dated past the grace time.
  void restoreBlobs() const {
    const auto old = fs::file_time_type::clock::now() - 2 * ProjectBundleGc::gcGraceWindow;
    for (int i = 0; i < kBlobs; ++i) {
      const fs::path file = folder / "images" / imageName(i);
      if (fs::exists(file)) continue;
      writeText(file, "png");
      if (!named(i)) fs::last_write_time(file, old);
    }
  }

  // True when exactly the named and the held blobs are left.
  bool keptWhatIsNeeded() const {
    for (int i = 0; i < kBlobs; ++i) {
      if (fs::exists(folder / "images" / imageName(i)) != (named(i) || held(i))) return false;
    }
    return true;
  }

  int collectable() const {
    int n = 0;
    for (int i = 0; i < kBlobs; ++i) n += named(i) || held(i) ? 0 : 1;
    return n;
  }

  fs::path folder;
  QSet<QString> heldInMemory;
};

void BM_CollectAfterASave(benchmark::State& state) {
  BundleFolder bundle;
  const auto logBytes = fs::file_size(bundle.folder / "history" / "log.jsonl");
  for (auto _ : state) {
    const int deleted = ProjectBundleGc::collect(bundle.folder, bundle.heldInMemory);
    state.PauseTiming();
    const bool done = deleted == bundle.collectable() && bundle.keptWhatIsNeeded();
    bundle.restoreBlobs();
    state.ResumeTiming();
    if (!orv::bench::didWork(state, done, "the collection did not delete exactly the unneeded blobs")) break;
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * logBytes));
  state.counters["log_MB"] = double(logBytes) / 1048576.0;
  state.counters["deleted"] = bundle.collectable();
}
BENCHMARK(BM_CollectAfterASave)->Unit(benchmark::kMillisecond);

// A full undo stack of image edits and strokes, half of it undone onto the redo stack.
void BM_LiveRefsOfAFullHistory(benchmark::State& state) {
  orv::ui::CanvasHistoryManager manager;
  manager.impostaLimite(400);
  for (int i = 0; i < 400; ++i) {
    if (i % 4 == 0) {
      Json before = orv::ui::CanvasImageCommands::rasterSide(Json{{"x", 0}}, "tk");
      Json after = before;
      orv::ui::CanvasImageCommands::bindBlob(before, QStringLiteral("history/blobs/i-%1.png").arg(i), 64, 64);
      orv::ui::CanvasImageCommands::bindBlob(after, QStringLiteral("images/i-%1.png").arg(i), 64, 64);
      manager.commitCommand(orv::ui::CanvasImageCommands::raster("i", "L1", before, after));
    } else {
      manager.commitCommand(std::make_shared<const CanvasCommand>(orv::ui::CanvasCommandKind::strokeAdd,
                                                                  QStringLiteral("L1"), strokePayload(600)));
    }
  }
  for (int i = 0; i < 200; ++i) manager.undo();
  for (auto _ : state) {
    if (!orv::bench::didWork(state, !ProjectBundleGc::liveRefs().isEmpty(), "no live refs were gathered"))
      break;
  }
  state.counters["refs"] = double(manager.blobRefsInUse().size());
}
BENCHMARK(BM_LiveRefsOfAFullHistory)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarksIn<QCoreApplication>(argc, argv);
}

// The editor's autosave of a large project through its real road (encode, bundle, atomic
// writes, index row): the first save of 50 layers × 500 strokes × 200 points with 20 images
// beside writing the same files with writeFileAtomic; a save with nothing changed (target:
// 5 ms); and opening the draft again beside reading its files, with the longest time the
// user-interface thread did not answer during the open (target: 100 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/bundle/project_bundle_gc.h"
#include "orv_canvas_ui/src/features/design/bundle/project_bundle_store.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/src/features/portfolio/stores/drafts_store.h"
#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_store.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/atomic_write_queue.h"
#include "platform/src/preferences.h"

namespace {

namespace fs = std::filesystem;
using namespace orv;
using namespace orv::ui;

constexpr int kLayers = 50;
constexpr int kStrokes = 500;
constexpr int kPoints = 200;
constexpr int kImages = 20;

double secondsOf(const auto& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void waitDone(const QFuture<void>& future) {
  QDeadlineTimer deadline(600000);
  while (!future.isFinished() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  QCoreApplication::processEvents();
}

// The stores of one storage namespace in a data root of its own, removed at the end.
struct Stores {
  Stores() : root(freshRoot()) { ProjectBundleGc::clearRefCache(); }
  static fs::path freshRoot() {
    const fs::path root = fs::temp_directory_path() /
                          ("editor_save_bench_" + std::to_string(QCoreApplication::applicationPid()));
    fs::remove_all(root);
    fs::create_directories(root);
    return root;
  }
  ~Stores() { fs::remove_all(root); }
  void attach(DesignScreenState& s) {
    s._draftsStore = &drafts;
    s._portfolioStore = &portfolio;
    s._bundleStore = &bundles;
  }
  // Declared first: the stores below are made on it.
  fs::path root;
  MemoryPreferences prefs;
  TenantPrefs tenant{prefs, [] { return std::optional<QString>("ns"); }};
  AtomicWriteQueue queue;
  ProjectBundleStore bundles{queue, Cloud::instance(), &tenant};
  DraftsStore drafts{{root, QStringLiteral("ns"), &prefs, &bundles}};
  PortfolioStore portfolio{{root, QStringLiteral("ns"), &prefs, &bundles}};
};

std::vector<DesignLayerPtr> bigLayers() {
  std::vector<DesignLayerPtr> layers;
  for (int l = 0; l < kLayers; ++l) {
    auto layer = std::make_shared<DesignLayer>();
    layer->name = QStringLiteral("L%1").arg(l);
    for (int s = 0; s < kStrokes; ++s) {
      auto stroke = std::make_shared<DrawStroke>();
      stroke->brushId = QStringLiteral("stamp.inker");
      stroke->seed = l * 100000 + s;
      std::vector<StrokePoint> points;
      points.reserve(kPoints);
      for (int p = 0; p < kPoints; ++p)
        points.emplace_back(QPointF(s * 0.5 + p * 1.25, l + p * 0.75), 0.3 + p % 7 * 0.1, 0.1, 0.2);
      stroke->points = std::move(points);
      layer->strokes.push_back(std::move(stroke));
    }
    if (l < kImages) {
      QImage pixels(512, 512, QImage::Format_ARGB32_Premultiplied);
      for (int y = 0; y < pixels.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
          row[x] = qRgba((x * 7 + l) & 255, (y * 3) & 255, (x ^ y) & 255, 255);
      }
      auto image = std::make_shared<ImageElement>();
      image->position = QPointF(20 * l, 10 * l);
      image->size = QSizeF(512, 512);
      image->image = pixels;
      layer->images.push_back(std::move(image));
    }
    layers.push_back(std::move(layer));
  }
  return layers;
}

// An editor on one draft, saving through the stores; its timers are never advanced, so only
// the saves the benchmark asks for run.
struct Editor {
  Editor(Stores& stores, const QString& draft, bool open) {
    DesignScreenServices services;
    services.timers = &timers;
    state = std::make_unique<DesignScreenState>(std::move(services));
    stores.attach(*state);
    state->_exportThumbnail = [](int) { return QtFuture::makeReadyFuture(QByteArray()); };
    state->_onSaveOutcome = [this](const std::optional<Status>& failure) { goodSaves += !failure; };
    if (open) {
      state->draftId = draft;
      state->_loadPending = true;
      opened = QCoro::waitFor(DesignScreenDrafts(*state)._loadDraftProjectIfNeeded());
    } else {
      state->_draftId = draft;
      CanvasStateAccessors a(*state);
      a._docLayers()->clear();
      a._docLayers()->addAll(bigLayers());
      a._docActiveLayerIdx(0);
    }
  }
  void save() {
    DesignScreenDrafts drafts(*state);
    drafts.scheduleDraftAutoSave();
    waitDone(drafts._flushDraftAutoSave());
    for (int i = 0; i < 50 && (state->_runningSave || state->_queuedSave); ++i) {
      if (state->_runningSave) waitDone(*state->_runningSave);
      if (state->_queuedSave) waitDone(*state->_queuedSave);
    }
  }
  std::size_t strokes() {
    std::size_t n = 0;
    for (const DesignLayerPtr& layer : *state->_doc().activeSheetLayers()) n += layer->strokes.size();
    return n;
  }
  ManualTimerService timers;
  std::unique_ptr<DesignScreenState> state;
  int goodSaves = 0;
  bool opened = false;
};

struct FileBytes {
  fs::path relative;
  QByteArray bytes;
};

std::vector<FileBytes> filesUnder(const fs::path& folder) {
  std::vector<FileBytes> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    QFile f(QString::fromStdString(entry.path().string()));
    if (!f.open(QIODevice::ReadOnly)) continue;
    files.push_back({fs::relative(entry.path(), folder), f.readAll()});
  }
  return files;
}

std::size_t totalBytes(const std::vector<FileBytes>& files) {
  std::size_t n = 0;
  for (const FileBytes& f : files) n += std::size_t(f.bytes.size());
  return n;
}

// The peer of a save: the same files written one by one, each atomically.
bool writeAtomically(const fs::path& folder, const std::vector<FileBytes>& files) {
  for (const FileBytes& f : files) {
    fs::create_directories((folder / f.relative).parent_path());
    if (!writeFileAtomic(folder / f.relative, f.bytes).ok()) return false;
  }
  return true;
}

void BM_FirstAutosave(benchmark::State& state) {
  Stores stores;
  orv::bench::SideBySide times;
  std::size_t bytes = 0;
  int round = 0;
  for (auto _ : state) {
    const QString draft = QStringLiteral("17650000000%1").arg(round++, 5, 10, QChar('0'));
    Editor editor(stores, draft, false);  // new strokes and images: nothing cached
    const double ours = secondsOf([&] { editor.save(); });
    const std::vector<FileBytes> files = filesUnder(stores.drafts.draftDirectory(draft));
    bytes = totalBytes(files);
    bool written = false;
    const double peer =
        secondsOf([&] { written = writeAtomically(stores.root / "peer" / draft.toStdString(), files); });
    times.add(state, ours, peer);
    if (!orv::bench::didWork(state, editor.goodSaves == 1 && written && bytes > 50u * 500 * 200 * 10,
                             "the draft was not saved"))
      break;
  }
  state.counters["MB"] = double(bytes) / 1048576.0;
  state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
  times.report(state, "autosave", "write_file_atomic");
}
BENCHMARK(BM_FirstAutosave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_UnchangedResave(benchmark::State& state) {
  Stores stores;
  const QString draft = QStringLiteral("1765000000000000");
  Editor editor(stores, draft, false);
  editor.save();
  for (auto _ : state) {
    const int before = editor.goodSaves;
    editor.save();
    if (!orv::bench::didWork(state, editor.goodSaves == before + 1, "the save did not run")) break;
  }
  state.counters["target_ms"] = 5;
}
BENCHMARK(BM_UnchangedResave)->Unit(benchmark::kMillisecond)->Iterations(10);

// The longest wait between two turns of the user-interface thread's event loop while it
// lives: how long a click or a key would have waited.
class LongestStall {
 public:
  LongestStall() {
    clock_.start();
    ticks_.setInterval(1);
    QObject::connect(&ticks_, &QTimer::timeout, [this] {
      const qint64 now = clock_.nsecsElapsed();
      longest_ = std::max(longest_, now - last_);
      last_ = now;
    });
    ticks_.start();
  }
  double ms() const { return double(std::max(longest_, clock_.nsecsElapsed() - last_)) / 1e6; }

 private:
  QElapsedTimer clock_;
  QTimer ticks_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
};

void BM_OpenAndRestore(benchmark::State& state) {
  Stores stores;
  const QString draft = QStringLiteral("1765000000000000");
  // The brushes are loaded once a process, by the first editor, which here is the one that
  // saves the draft (as when a user closes a project and opens it again): each open then
  // does what reading the files compares with. The first load's time prints on its own.
  double registryMs = 0;
  {
    Editor first(stores, draft, false);
    registryMs = 1000 * secondsOf([&] {
                   QCoro::waitFor(DesignScreenSettingsBrushes(*first.state)._initBrushRegistry());
                 });
    first.save();
  }
  state.counters["brush_registry_first_ms"] = registryMs;
  orv::bench::SideBySide times;
  double stallMs = 0;
  for (auto _ : state) {
    std::unique_ptr<Editor> editor;
    double stall = 0;
    const double ours = secondsOf([&] {
      const LongestStall watch;
      editor = std::make_unique<Editor>(stores, draft, true);
      stall = watch.ms();
    });
    stallMs = std::max(stallMs, stall);
    std::size_t read = 0;
    const double peer =
        secondsOf([&] { read = totalBytes(filesUnder(stores.drafts.draftDirectory(draft))); });
    times.add(state, ours, peer);
    if (!orv::bench::didWork(
            state, editor->opened && editor->strokes() == std::size_t(kLayers) * kStrokes && read > 0,
            "the draft did not open whole"))
      break;
    state.PauseTiming();
    editor.reset();
    state.ResumeTiming();
  }
  times.report(state, "open", "read_files");
  state.counters["ui_longest_stall_ms"] = stallMs;
  state.counters["target_stall_ms"] = 100;
}
BENCHMARK(BM_OpenAndRestore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

// The editor's saves post continuations to the event loop and draw with widgets' fonts.
int main(int argc, char** argv) {
  return runBenchmarksIn<QApplication>(argc, argv);
}

// The document painter on the CPU: a full paint pass of a large sheet, the same pass from
// baked bitmaps beside copying those bitmaps' bytes, and a long machine stroke.

#include <benchmark/benchmark.h>

#include <time.h>

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/side_by_side.h"
#include "bench/wavy_stroke.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/canvas/canvas_render_strokes.h"
#include "orv_design_core/src/gpu/motore/vista_filtrata_gpu.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace {

using orv::bench::wavyStroke;

// True when the pass painted the white sheet (somewhere on its middle row, which the
// strokes do not cover whole) and the first stroke (seed 0, from the top-left corner).
bool sheetAndFirstStrokePainted(const QImage& target) {
  const auto* middle = reinterpret_cast<const QRgb*>(target.constScanLine(target.height() / 2));
  if (std::find(middle, middle + target.width(), 0xFFFFFFFFu) == middle + target.width()) return false;
  for (int x = 0; x < 140; ++x) {
    for (int y = 0; y < 12; ++y) {
      if (qRed(target.pixel(x, y)) < 128) return true;
    }
  }
  return false;
}

// 20 layers of 500 strokes on an A4 sheet at 300 dpi, drawn from vectors.
void BM_PaintPass20x500(benchmark::State& state) {
  const QSizeF sheet(2480, 3508);
  std::vector<orv::DesignLayerPtr> layers;
  for (int l = 0; l < 20; ++l) {
    auto layer = std::make_shared<orv::DesignLayer>();
    for (int s = 0; s < 500; ++s)
      layer->strokes.push_back(wavyStroke(l * 500 + s, sheet.width(), sheet.height()));
    layers.push_back(layer);
  }
  orv::DesignCanvasPainterInputs inputs;
  inputs.flatStampLayerPaint = true;
  const orv::DesignCanvasPainter painter(0, 0xFFFFFFFF, layers, 118.0, inputs);
  QImage target(sheet.toSize(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    state.PauseTiming();
    target.fill(0);
    state.ResumeTiming();
    orv::QPainterCanvas canvas(target);
    painter.paint(canvas, sheet);
    canvas.flush();
    if (!orv::bench::didWork(state, sheetAndFirstStrokePainted(target), "the sheet was not painted")) break;
  }
}
BENCHMARK(BM_PaintPass20x500)->Unit(benchmark::kMillisecond)->Iterations(1);

// Seconds of process CPU time: over the wall time of a run, the cores the run kept busy.
double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// While alive, holds every thread of the process, and every thread they start, on the
// core the caller runs on, so work that Qt spreads over its pool runs on one core as the
// caller's own does. Linux only; elsewhere pinned() is false and nothing changes.
class OnOneCore {
 public:
  OnOneCore() {
#ifdef __linux__
    const int cpu = sched_getcpu();
    if (cpu < 0 || sched_getaffinity(0, sizeof saved_, &saved_) != 0) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    pinned_ = everyThreadOn(one);
#endif
  }
  ~OnOneCore() {
#ifdef __linux__
    if (pinned_) everyThreadOn(saved_);
#endif
  }
  OnOneCore(const OnOneCore&) = delete;
  OnOneCore& operator=(const OnOneCore&) = delete;
  bool pinned() const {
    return pinned_;
  }

 private:
#ifdef __linux__
  static bool everyThreadOn(const cpu_set_t& cores) {
    bool all = true;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
      const pid_t id = static_cast<pid_t>(std::stol(task.path().filename().string()));
      all = sched_setaffinity(id, sizeof cores, &cores) == 0 && all;
    }
    return all && !error;
  }
  cpu_set_t saved_{};
#endif
  bool pinned_ = false;
};

// The same sheet while a stroke is drawn: every layer comes from its baked bitmap and only
// the live stroke, one point longer each frame, is drawn as a vector. Beside it, the least
// such a pass can cost: copying each of the 20 bitmaps' bytes over the frame with memcpy.
// The pass spreads large blends over a pool of worker threads, memcpy runs on the caller's:
// both run with the whole process held on one core, and the cores each side kept busy
// (process CPU time over wall time) are printed beside them. On a shared machine the one
// core is also lent to other programs, which stretches either side's wall time; the CPU
// time each side spent, with the process on that one core, is the work itself, and its
// ratio prints last.
void BM_PaintPass20x500CachedWithLiveStroke(benchmark::State& state) {
  const QSizeF sheet(2480, 3508);
  std::vector<orv::DesignLayerPtr> layers;
  auto cache = std::make_shared<std::map<QString, QImage>>();
  auto cursors = std::make_shared<std::map<QString, orv::LayerRasterBakeCursor>>();
  QImage baked(sheet.toSize(), QImage::Format_ARGB32_Premultiplied);
  baked.fill(0x10000000);
  for (int l = 0; l < 20; ++l) {
    auto layer = std::make_shared<orv::DesignLayer>();
    for (int s = 0; s < 500; ++s)
      layer->strokes.push_back(wavyStroke(l * 500 + s, sheet.width(), sheet.height()));
    // A bitmap of its own per layer, as each baked layer has: 20 of them are read.
    QImage own = baked.copy();
    own.setPixel(l, 0, qRgba(0, 0, 0, 0x20));
    (*cache)[layer->id] = own;
    (*cursors)[layer->id] = orv::LayerRasterBakeCursor{0, 500, 0};
    layers.push_back(layer);
  }
  orv::DesignCanvasPainterInputs inputs;
  inputs.flatStampLayerPaint = true;
  inputs.layerRasterCache = cache;
  inputs.layerRasterBakeCursor = cursors;
  inputs.activeStroke = wavyStroke(7, sheet.width(), sheet.height());
  QImage target(sheet.toSize(), QImage::Format_ARGB32_Premultiplied);
  QImage copy(sheet.toSize(), QImage::Format_ARGB32_Premultiplied);
  const auto bytes = static_cast<std::size_t>(copy.sizeInBytes());
  orv::bench::SideBySide times;
  double paintCpu = 0, copyCpu = 0, paintWall = 0, copyWall = 0;
  const OnOneCore oneCore;
  for (auto _ : state) {
    inputs.activeStroke->points.emplace_back(QPointF(400 + inputs.activeStroke->points.size(), 600), 0.7);
    target.fill(0);
    copy.fill(0);
    auto start = std::chrono::steady_clock::now();
    double cpuStart = cpuSeconds();
    {
      const orv::DesignCanvasPainter painter(0, 0xFFFFFFFF, layers, 118.0, inputs);
      orv::QPainterCanvas canvas(target);
      painter.paint(canvas, sheet);
      canvas.flush();
    }
    const double paint = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    paintCpu += cpuSeconds() - cpuStart;
    start = std::chrono::steady_clock::now();
    cpuStart = cpuSeconds();
    uchar* const to = copy.bits();
    for (const orv::DesignLayerPtr& layer : layers) std::memcpy(to, cache->at(layer->id).constBits(), bytes);
    benchmark::DoNotOptimize(to);
    const double copied = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    copyCpu += cpuSeconds() - cpuStart;
    // The baked layers darken the white sheet a little; an unpainted pass leaves it clear.
    const QRgb middle = target.pixel(target.width() / 2, target.height() / 2);
    if (!orv::bench::didWork(state, qAlpha(middle) == 255 && qRed(middle) < 255, "the sheet was not painted"))
      break;
    if (!orv::bench::didWork(state, qAlpha(copy.pixel(19, 0)) == 0x20, "the last bitmap was not copied"))
      break;
    times.add(state, paint, copied);
    paintWall += paint;
    copyWall += copied;
  }
  state.counters["paint_cores"] = paintWall > 0 ? paintCpu / paintWall : 0;
  state.counters["memcpy_cores"] = copyWall > 0 ? copyCpu / copyWall : 0;
  times.report(state, "paint", "memcpy_20_bitmaps");
  state.counters["zz_cpu_ratio"] = copyCpu > 0 ? paintCpu / copyCpu : 0;
  if (!oneCore.pinned()) state.SetLabel("not held on one core: each side on the threads it chose");
}
BENCHMARK(BM_PaintPass20x500CachedWithLiveStroke)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Box-averaging a 4096 x 4096 baked layer for a zoomed-out view (a new side each time).
void BM_FilteredViewOfALargeBitmap(benchmark::State& state) {
  QImage bitmap(4096, 4096, QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(0x80402010);
  double side = 1.5;
  for (auto _ : state) {
    const orv::MediaDellImmagine media(bitmap, QPointF(0, 0), side);
    if (!orv::bench::didWork(state, !media.media().isNull() && qAlpha(media.media().pixel(0, 0)) == 0x80,
                             "no filtered view was made"))
      break;
    side += 0.01;
  }
}
BENCHMARK(BM_FilteredViewOfALargeBitmap)->Unit(benchmark::kMillisecond);

// One machine stroke of 5000 needle hits, some with blowout.
void BM_MachineStroke5000(benchmark::State& state) {
  std::vector<orv::MachineDot> dots;
  for (int i = 0; i < 5000; ++i) {
    dots.push_back(orv::MachineDot{QPointF(20 + (i % 500) * 2.0, 20 + (i / 500) * 40.0), 2.5, 0.8,
                                   i % 97 == 0, 1.0 + (i % 3) * 0.3, double(i % 500), 0.3 * (i % 7)});
  }
  const orv::MachineStroke stroke(dots, 0xFF101010);
  const orv::DesignCanvasPainter painter(0, 0, {}, 37.8);
  QImage target(1100, 460, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    target.fill(0);
    orv::QPainterCanvas canvas(target);
    orv::CanvasRenderStrokes(painter)._drawMachineStroke(canvas, stroke);
    canvas.flush();
    if (!orv::bench::didWork(state, qAlpha(target.pixel(20, 20)) > 0, "the machine stroke was not drawn"))
      break;
  }
}
BENCHMARK(BM_MachineStroke5000)->Unit(benchmark::kMillisecond);

}  // namespace

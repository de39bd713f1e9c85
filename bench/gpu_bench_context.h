#pragma once

// The engine's OpenGL context for a benchmark: a GUI application made once (sharing
// contexts, as the studio does) and the asset root at the source tree, so the brush
// programs load. Run GPU benchmarks under a display (xvfb-run on a machine without one).

#include <QCoreApplication>
#include <QGuiApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "platform/src/asset_store.h"

namespace orv::bench {

// The engine context, or none when the system gives no OpenGL 3.3.
inline ContestoGpu* contestoPerBenchmark() {
  static int argc = 1;
  static char name[] = "gpu_bench";
  static char* argv[] = {name, nullptr};
  // A benchmark that shows widgets makes its widgets application first.
  static QCoreApplication* app = [] {
    if (QCoreApplication* made = QCoreApplication::instance()) return made;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return static_cast<QCoreApplication*>(new QGuiApplication(argc, argv));
  }();
  (void)app;
  const char* dir = std::getenv("ORV_SOURCE_DIR");
  AssetStore::instance().setRoot(std::filesystem::path(dir ? dir : ORV_BENCH_SOURCE_ROOT) / "assets");
  return ContestoGpu::instance();
}

// Seconds of a run that waits for the GPU to finish the work it started. Work queued
// before it (set-up, an earlier side, a picture dropped since) is finished first, so the
// driver cannot make this run pay for it.
inline double glSecondsOf(const auto& run) {
  ContestoGpu* gpu = ContestoGpu::instance();
  if (gpu) gpu->gl().glFinish();
  const auto start = std::chrono::steady_clock::now();
  run();
  if (gpu) gpu->gl().glFinish();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace orv::bench

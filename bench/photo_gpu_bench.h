#pragma once

// The photo shaders for a benchmark: a GUI application of the benchmark's own and the
// asset root at the source tree. Run photo GPU benchmarks under a display (xvfb-run on a
// machine without one).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>

#include "orv_design_core/src/photo/photo_gpu.h"
#include "platform/src/asset_store.h"

namespace orv::bench {

// True once the photo shaders are loaded; otherwise the benchmark is skipped with the reason.
inline bool photoGpuPerBenchmark(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "photo_bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = [] {
    if (QCoreApplication* made = QCoreApplication::instance()) return made;
    return static_cast<QCoreApplication*>(new QGuiApplication(argc, argv));
  }();
  (void)app;
  const char* dir = std::getenv("ORV_SOURCE_DIR");
  AssetStore::instance().setRoot(std::filesystem::path(dir ? dir : ORV_BENCH_SOURCE_ROOT) / "assets");
  PhotoGpu::ensureLoaded();
  if (PhotoGpu::ready()) return true;
  state.SkipWithError("no OpenGL or no photo shaders (run under a display)");
  return false;
}

}  // namespace orv::bench

#pragma once

// What the engine benchmarks share: an application object for the engine's OpenGL
// context, and timings that wait for the GPU to finish the work they started.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>

#include "orv_design_core/src/gpu/motore/contesto_gpu.h"

namespace orv::bench {

inline double glSecondsOf(const auto& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  if (ContestoGpu* gpu = ContestoGpu::instance()) gpu->gl().glFinish();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline int runGlBenchmarks(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace orv::bench

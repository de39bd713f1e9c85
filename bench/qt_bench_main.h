#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <type_traits>

// The main of a benchmark that needs a Qt application: `App` over the arguments (windows
// offscreen, unless the environment names a platform), then every benchmark asked for.
template <class App>
int runBenchmarksIn(int argc, char** argv) {
  if constexpr (!std::is_same_v<App, QCoreApplication>) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  App app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

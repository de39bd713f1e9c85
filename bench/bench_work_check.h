#pragma once

// Stops a benchmark whose iteration did not do its work, so a figure never times an empty pass.

#include <benchmark/benchmark.h>

namespace orv::bench {

// Returns done; when false the benchmark is marked failed with the reason, and the caller
// leaves its loop.
inline bool didWork(benchmark::State& state, bool done, const char* what) {
  if (!done) state.SkipWithError(what);
  return done;
}

}  // namespace orv::bench

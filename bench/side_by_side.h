#pragma once

// Times a subject and its peer in the same iterations: the subject's seconds are the
// iteration time, and the means of both and their ratio become the benchmark's counters.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace orv::bench {

// Seconds from `since` until now, on the clock the benchmarks time with.
inline double secondsSince(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

class SideBySide {
 public:
  void add(benchmark::State& state, double subjectSeconds, double peerSeconds) {
    state.SetIterationTime(subjectSeconds);
    subject_ += subjectSeconds;
    peer_ += peerSeconds;
  }

  // Writes "<subject>_us", "peer_<peer>_us" and "ratio" (subject over peer).
  void report(benchmark::State& state, const std::string& subject, const std::string& peer) const {
    const double n = static_cast<double>(state.iterations());
    state.counters[subject + "_us"] = subject_ / n * 1e6;
    state.counters["peer_" + peer + "_us"] = peer_ / n * 1e6;
    state.counters["ratio"] = subject_ / peer_;
  }

 private:
  double subject_ = 0;
  double peer_ = 0;
};

}  // namespace orv::bench

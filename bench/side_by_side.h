#pragma once

// Times a subject and its peer in the same iterations: the subject's seconds are the
// iteration time, and the means of both and their ratio become the benchmark's counters;
// with each side's process CPU too where the work spreads over threads.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace orv::bench {

// Seconds from `since` until now, on the clock the benchmarks time with.
inline double secondsSince(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The CPU seconds the calling thread has used.
inline double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The CPU seconds every thread of the process has used: with Qt's painter, which hands
// large fills to its pool of threads, the work a paint costs wherever it ran.
inline double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The wall seconds a piece of work takes and the CPU seconds `cpuSeconds` counts meanwhile.
template <typename Work>
std::pair<double, double> wallAndCpuOf(double (*cpuSeconds)(), Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = cpuSeconds();
  work();
  return {secondsSince(start), cpuSeconds() - cpuStart};
}

// The wall seconds a piece of work takes and the CPU seconds the calling thread spends in it.
struct WallAndThread {
  double wall = 0;
  double thread = 0;
};
template <typename Work>
WallAndThread wallAndThreadOf(Work&& work) {
  const auto [wall, cpu] = wallAndCpuOf(threadCpuSeconds, std::forward<Work>(work));
  return {wall, cpu};
}

// The wall seconds a piece of work takes and the CPU seconds every thread of the process
// spends meanwhile.
struct WallAndProcess {
  double wall = 0;
  double process = 0;
};
template <typename Work>
WallAndProcess wallAndProcessOf(Work&& work) {
  const auto [wall, cpu] = wallAndCpuOf(processCpuSeconds, std::forward<Work>(work));
  return {wall, cpu};
}

class SideBySide {
 public:
  void add(benchmark::State& state, double subjectSeconds, double peerSeconds) {
    state.SetIterationTime(subjectSeconds);
    subject_ += subjectSeconds;
    peer_ += peerSeconds;
    subjects_.push_back(subjectSeconds);
    peers_.push_back(peerSeconds);
  }

  // Writes "<subject>_us", "peer_<peer>_us" and "ratio" (subject over peer).
  void report(benchmark::State& state, const std::string& subject, const std::string& peer) const {
    const double n = static_cast<double>(state.iterations());
    state.counters[subject + "_us"] = subject_ / n * 1e6;
    state.counters["peer_" + peer + "_us"] = peer_ / n * 1e6;
    state.counters["ratio"] = subject_ / peer_;
  }

  // Writes, beside report's means, the figures one slow iteration does not move: each side's
  // fastest and median iteration ("<subject>_min_us", "<subject>_median_us", "peer_<peer>_min_us",
  // "peer_<peer>_median_us") and the ratio of the medians ("ratio_median").
  void reportSpread(benchmark::State& state, const std::string& subject, const std::string& peer) const {
    report(state, subject, peer);
    if (subjects_.empty()) return;
    const double subjectMedian = median(subjects_);
    const double peerMedian = median(peers_);
    state.counters[subject + "_min_us"] = *std::min_element(subjects_.begin(), subjects_.end()) * 1e6;
    state.counters[subject + "_median_us"] = subjectMedian * 1e6;
    state.counters["peer_" + peer + "_min_us"] = *std::min_element(peers_.begin(), peers_.end()) * 1e6;
    state.counters["peer_" + peer + "_median_us"] = peerMedian * 1e6;
    state.counters["ratio_median"] = peerMedian > 0 ? subjectMedian / peerMedian : 0;
  }

 private:
  static double median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
  }

  double subject_ = 0;
  double peer_ = 0;
  std::vector<double> subjects_;
  std::vector<double> peers_;
};

// SideBySide of the wall times, with the process CPU of each side beside them: the CPU a
// loaded machine does not stretch.
class SideBySideWithCpu {
 public:
  void add(benchmark::State& state, WallAndProcess subject, WallAndProcess peer) {
    wall_.add(state, subject.wall, peer.wall);
    subjectCpu_ += subject.process;
    peerCpu_ += peer.process;
  }

  // SideBySide's counters, and "<subject>_cpu_us", "peer_cpu_us" and "cpu_ratio".
  void report(benchmark::State& state, const std::string& subject, const std::string& peer) const {
    wall_.report(state, subject, peer);
    const double n = static_cast<double>(state.iterations());
    state.counters[subject + "_cpu_us"] = subjectCpu_ / n * 1e6;
    state.counters["peer_cpu_us"] = peerCpu_ / n * 1e6;
    state.counters["cpu_ratio"] = peerCpu_ > 0 ? subjectCpu_ / peerCpu_ : 0;
  }

 private:
  SideBySide wall_;
  double subjectCpu_ = 0;
  double peerCpu_ = 0;
};

}  // namespace orv::bench

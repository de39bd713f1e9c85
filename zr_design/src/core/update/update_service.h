#pragma once

// The studio's update check: a refresh now and then, and the periodic check every 600 s.
// No update manifest is published for this studio yet, so a check finds nothing and
// publishes nothing; it only counts that it ran.

#include "platform/src/timer_service.h"

namespace zr {

class UpdateService {
 public:
  static constexpr std::int64_t kPeriodMicros = 600'000'000;

  // The process's service, on Qt timers until a test hands it others.
  static UpdateService& instance();

  // For tests: the timers the periodic check runs on (none: Qt timers).
  void setTimers(orv::TimerService* timers);
  orv::TimerService& timers();

  void refreshUpdateState();
  // (Re)starts the timer of refreshUpdateState.
  void startPeriodicCheck();
  void stopPeriodicCheck();

  int checksRun() const { return checksRun_; }
  bool periodicRunning() const { return periodic_.isActive(); }
  // For tests: no checks run, no timer.
  void resetForTest();

 private:
  UpdateService() = default;

  orv::TimerService* timers_ = nullptr;
  orv::TimerHandle periodic_;
  int checksRun_ = 0;
};

}  // namespace zr

#include "zr_design/src/core/update/update_service.h"

namespace zr {

UpdateService& UpdateService::instance() {
  static UpdateService service;
  return service;
}

void UpdateService::setTimers(orv::TimerService* timers) {
  periodic_.cancel();
  timers_ = timers;
}

orv::TimerService& UpdateService::timers() {
  static orv::QtTimerService qtTimers;
  return timers_ ? *timers_ : qtTimers;
}

void UpdateService::refreshUpdateState() {
  ++checksRun_;
}

void UpdateService::startPeriodicCheck() {
  periodic_ = timers().periodic(kPeriodMicros, [this] { refreshUpdateState(); });
}

void UpdateService::stopPeriodicCheck() {
  periodic_.cancel();
}

void UpdateService::resetForTest() {
  periodic_.cancel();
  checksRun_ = 0;
}

}  // namespace zr

#pragma once

// The user's settings of every registered brush, kept between runs as one JSON list in
// the library's preferences (and copied to a cloud that is switched on). Nothing here
// fails outward: a storage error leaves the registry and the preference as they were.
//
// Saves wait for a load: a save goes only into the library (storage namespace) whose stored
// settings a load read (or cleared) last, and not after a load whose read failed, since
// writing the registry anywhere else would put defaults, or the settings of the library
// used before a switch, over settings that are still stored. A delayed save goes into the
// library that was open when it was asked for.

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>

namespace orv {
class Preferences;
class TimerService;
}  // namespace orv

namespace orv::ui {

class UserBrushPrefs {
 public:
  // The delay from the last request to the save it asks for.
  static constexpr std::int64_t kSaveDelayMicros = 450'000;

  // Applies the stored settings to the brushes already registered; an empty preference
  // takes the cloud's "brushes.json", written into the preference first. Anything that is
  // not a list of objects applies nothing, and settings of unregistered ids are skipped.
  // After a switch of library the brushes first get back their factory settings, so none
  // of the library used before stays in them.
  static QCoro::Task<void> loadAndApply(Preferences& store);
  // Every registered brush's settings, in registry order, as compact JSON.
  static QCoro::Task<void> saveFromRegistry(Preferences& store);
  // A save 450 ms after the last request; a new request replaces the pending one.
  static void scheduleSaveFromRegistry(std::shared_ptr<Preferences> store);
  // Cancels the pending save and saves now, pending or not.
  static QCoro::Task<void> flushPendingSave(Preferences& store);
  // Cancels the pending save and removes the saved settings; the cloud copy stays until the
  // next save overwrites it.
  static QCoro::Task<void> clearSaved(Preferences& store);

  // Whether a save is waiting for its timer.
  static bool _savePending();
  // The timers the delayed save runs on (the Qt ones when none); for tests.
  static void _useTimers(TimerService* timers);
  // Forgets every load and cancels the pending save; for tests.
  static void _reset();
};

}  // namespace orv::ui

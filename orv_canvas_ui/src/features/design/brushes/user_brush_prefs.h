#pragma once

// The user's settings of every registered brush, kept between runs as one JSON list in
// the library's preferences (and copied to a cloud that is switched on). Nothing here
// fails outward: a storage error leaves the registry and the preference as they were.

#include <qcoro/qcorotask.h>

namespace orv {
class Preferences;
}

namespace orv::ui {

class UserBrushPrefs {
 public:
  // Every registered brush's settings, in registry order, as compact JSON.
  static QCoro::Task<void> saveFromRegistry(Preferences& store);
  // No save is ever delayed here yet, so this saves at once.
  static QCoro::Task<void> flushPendingSave(Preferences& store);
  // Removes the saved settings; the cloud copy stays until the next save overwrites it.
  static QCoro::Task<void> clearSaved(Preferences& store);
};

}  // namespace orv::ui

#pragma once

// The one-popup-at-a-time registry of the application: each screen state registers one
// close callback; closing everything closes the movable popups, then the veiled ones,
// then runs every registered callback.

#include <functional>

namespace orv::ui {

class UnPopupAllaVolta {
 public:
  // Registers or replaces the owner's close callback.
  static void iscrivi(const void* owner, std::function<void()> close);
  static void cancella(const void* owner);
  // A veiled popup's close while it is open; registered under its own widget.
  static void iscriviVelato(const void* popup, std::function<void()> close);
  static void cancellaVelato(const void* popup);
  // The callbacks run over a copy, so one that changes the registry does not disturb the run.
  static void chiudiTutti();
};

}  // namespace orv::ui

#pragma once

// The one-popup-at-a-time registry of the application: each screen state registers one
// closer; closing everything closes the movable popups, then every popup under a veil,
// then runs every registered closer, in the order they were registered.

#include <functional>

namespace orv::ui {

class UnPopupAllaVolta {
 public:
  using Closer = std::function<void()>;

  // Registers the owner's closer, replacing its earlier one in place, and answers it.
  static Closer iscrivi(const void* owner, Closer close);
  // Removes the owner's closer and answers it; none when it had none.
  static Closer cancella(const void* owner);
  // Closers run over a copy and stay registered, so one that unregisters disturbs nothing.
  static void chiudiTutti();
};

}  // namespace orv::ui

#pragma once

// The mannequin section's saved session, kept for the section across editor screens and
// saved with the project. The editor only carries it: the object is kept as it was
// written, and the section reads what it knows of it.

#include <memory>

#include "platform/src/base/state_notifier.h"
#include "platform/src/json/json_fwd.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

class ManichinoSessionState {
 public:
  // The empty session.
  ManichinoSessionState();

  Json toJson() const;
  // Anything but an object reads as the empty session.
  static ManichinoSessionState fromJson(const Json& value);

  bool isEmpty() const;

  friend bool operator==(const ManichinoSessionState& a, const ManichinoSessionState& b);

 private:
  std::shared_ptr<const Json> json_;
};

class ManichinoSessionController : public StateNotifier<ManichinoSessionState> {
 public:
  ManichinoSessionController() : StateNotifier(ManichinoSessionState()) {}
};

extern const NotifierProvider<ManichinoSessionController> manichinoSessionProvider;

}  // namespace orv::ui

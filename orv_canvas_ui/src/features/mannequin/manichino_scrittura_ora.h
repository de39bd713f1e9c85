#pragma once

// Writes the open mannequin section's session at once. The section installs it while it is
// open, so whoever takes the session for a last save (the editor as it closes) gets the
// section's last change instead of what the snapshot still waiting for its pause, or still
// encoding on its worker, would write too late. User-interface thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/src/provider_container.h"

namespace orv::ui {

class ManichinoScritturaOra {
 public:
  // Answers the installation's number; a later installation takes the place.
  std::uint64_t installa(std::function<void()> scrivi);
  // Only the installation of that number goes.
  void togli(std::uint64_t numero);
  // Nothing without an installation.
  void scrivi() const;

 private:
  std::function<void()> scrivi_;
  std::uint64_t numero_ = 0;
  std::uint64_t ultimo_ = 0;
};

extern const Provider<std::shared_ptr<ManichinoScritturaOra>> manichinoScritturaOraProvider;

}  // namespace orv::ui

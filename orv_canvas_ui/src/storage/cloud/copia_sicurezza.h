#pragma once

// Where a backup copy of the library goes besides the chosen provider, "none" when off.
// No backup destination is supported on this platform yet, so "none" is the only choice
// that can be stored; a stored id this platform does not know reads as "none".

#include <qcoro/qcorotask.h>

#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/src/change_notifier.h"

namespace orv {
class Preferences;
}

namespace orv::ui {

class CopiaSicurezza {
 public:
  static constexpr const char* kCopiaKey = "orv_canvas_cloud_copia_v1";

  static CopiaSicurezza& instance();

  // The destinations supported here, other than the active provider's id.
  std::vector<QString> offribili(const QString& activeProviderId) const;
  // Cached once read.
  QString scelta(const Preferences& store);
  // Stores the choice ("none" for an unknown id) and clears the notice; a failed write is
  // logged.
  void imposta(const QString& id, Preferences& store);
  // Schedules a backup run; with no destination there is nothing to run.
  void pianificaGiro() {}
  // A saved project folder for the next backup run; with no destination, nothing.
  QCoro::Task<void> alSalvataggio(std::filesystem::path) { co_return; }
  void dimenticaScelta() { cached_.reset(); }

  // The code of the last backup problem, none while all is well.
  ValueNotifier<std::optional<QString>> avviso{std::nullopt};

  static bool supportata(const QString& id);

 private:
  std::optional<QString> cached_;
};

}  // namespace orv::ui

#pragma once

// Which development namespaces this device may offer to move into the signed-in owner's
// library: only those it registered itself, and only while it holds a device token. The
// namespace migration asks through one process-wide hook that start-up installs.

#include <qcoro/qcorotask.h>

#include <QString>
#include <functional>

namespace orv {
class Preferences;
}

namespace orv::ui {

class NamespaceMigration {
 public:
  using PossessionProof = std::function<QCoro::Task<bool>(QString ns)>;

  static void setPossessionProof(PossessionProof hook);
  static bool hasPossessionProof();
  // Whether the namespace may be proposed for migration: namespaces beginning "dev." only
  // when the hook says so (a failing hook, or none, says no); every other one may.
  static QCoro::Task<bool> puoProporre(QString ns);
};

// The plain preference listing the namespaces this device registered.
inline constexpr const char* kNamespacePossessionsKey = "orv_canvas_ns_possessi_v1";

// False without a device token; else whether the namespace is in the device's registered
// possessions (an unreadable list is logged and counts as none).
QCoro::Task<bool> provaPossessoDispositivo(bool hasDeviceToken, QString ns, const Preferences& store);

}  // namespace orv::ui

#pragma once

// CorpoDelClientePopup: the small dialog in which the artist says how the client's body is
// captured, by a 3D scan with the camera or by hand from four measured photos. It only
// reports the choice ("scansiona" or "manuale"); the editor closes the dialog and acts.

#include <QString>
#include <QWidget>
#include <functional>

namespace orv {
class Haptics;
}

namespace orv::ui {

class CorpoDelClientePopup : public QWidget {
 public:
  static constexpr const char* kScansiona = "scansiona";
  static constexpr const char* kManuale = "manuale";

  // Without haptics nothing is felt on a tap.
  CorpoDelClientePopup(std::function<void(const QString&)> sceglie, Haptics* haptics = nullptr,
                       QWidget* parent = nullptr);
};

}  // namespace orv::ui

#pragma once

// The veil under a popup card: it fills its parent (the screen) and sees every press that
// lands on it, that is anywhere except on what is stacked above it (the card it protects,
// a dialog). The press closes the popup and still reaches what lies under the veil.

#include <QWidget>
#include <functional>
#include <optional>

namespace orv::ui {

class VeloPopup final : public QWidget {
  Q_OBJECT

 public:
  // Registered from construction to destruction; stack it under the card it protects.
  VeloPopup(std::function<void()> onClose, QWidget* parent);
  ~VeloPopup() override;

  // Closes every popup that has a veil, in the order the veils came; the registry is empty
  // before the first close handler runs.
  static void chiudiTutti();

  // The press that last closed a popup through a veil, until a press of another pointer.
  // A toggle button of the popup's tool ignores the tap this press makes on it, so that the
  // press that closed the popup does not open it again.
  static std::optional<quint64> puntatoreChiusura();

  // How many veils are registered.
  static int aperti();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class VeloPopupRoute;
  void _premuto(quint64 pointer);

  std::function<void()> onClose_;
};

}  // namespace orv::ui

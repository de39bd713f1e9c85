#pragma once

// The shell of the workspace's settings popups: a movable card centred on the screen
// (leaving a band on the right of a wide one) or opened next to the button that opened
// it. A tap outside the card may close it and still reaches what lies under it.

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

namespace orv::ui {

class CartaPopup;
class SpostaCarta;

struct SettingsPopupShellOptions {
  QString title;
  QIcon icon;
  std::function<void()> onClose;
  double maxWidth = 336;
  double heightFraction = 0.76;
  double rightInset = 52;
  bool closeOnOutsideTap = true;
  QPointer<QWidget> anchor;  // the button; centred without one
};

class SettingsPopupShell final : public QWidget {
 public:
  // Covers the screen widget; the child is the card's body.
  SettingsPopupShell(QWidget* screen, QWidget* child, SettingsPopupShellOptions options);
  ~SettingsPopupShell() override;

  CartaPopup* card() const { return card_; }
  SpostaCarta* mover() const { return mover_; }

  // Left and right margins of a centred card on a screen of the given width.
  static std::pair<double, double> _centeredPadding(double screenWidth, double maxWidth, double rightInset);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void layoutCard();
  void followMover();

  SettingsPopupShellOptions options_;
  CartaPopup* card_;
  SpostaCarta* mover_;
  bool closed_ = false;
};

}  // namespace orv::ui

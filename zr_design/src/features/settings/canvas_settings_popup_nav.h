#pragma once

// The one settings panel of the whole application: a row of a settings section opens its
// panel (the version card, the server settings, the account link) as a movable card over
// every screen and popup of the window, the settings popup staying open underneath. A new
// panel first closes the open one; a press outside leaves it open.

#include <QIcon>
#include <QString>

class QWidget;

namespace orv::ui {
class SettingsPopupShell;
}

namespace zr {

class CanvasSettingsPopupNav {
 public:
  static constexpr int kWidth = 320;
  static constexpr double kHeightFraction = 0.82;
  static constexpr int kRightReserve = 400;

  // Takes the content over; the panel goes on the window of the context.
  static void show(const QWidget* context, QWidget* content, const QIcon& icon, const QString& title);
  // Removes the open panel, disposing its content; nothing when none is open.
  static void close();
  static orv::ui::SettingsPopupShell* shell();
  // The open panel's content, none while no panel is open.
  static QWidget* content();
};

}  // namespace zr

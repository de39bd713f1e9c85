#pragma once

// Drives a running program from outside, as a user's desktop does: controls found by
// their accessible name on the accessibility bus, the pointer moved and pressed with X
// test events, the screen read back, a window asked to close.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace e2e {

class DesktopDriver {
 public:
  // Opens the X display of DISPLAY and joins the accessibility bus of the session bus in
  // DBUS_SESSION_BUS_ADDRESS; both must be set before.
  DesktopDriver();
  ~DesktopDriver();
  DesktopDriver(const DesktopDriver&) = delete;
  DesktopDriver& operator=(const DesktopDriver&) = delete;

  bool ready() const { return display_ != nullptr && accessibility_; }

  // The screen rectangle of the first showing control with this name and role name
  // ("push button", "list item", "frame"), searched depth first in every application.
  std::optional<QRect> findControl(const QString& name, const QString& role) const;
  std::optional<QRect> findControl(const std::function<bool(const QString& name)>& nameMatches,
                                   const QString& role) const;

  void click(QPoint at, int clicks = 1);
  // Presses at the first point, moves through the others one every stepMs, releases at the
  // last.
  void drag(const std::vector<QPoint>& path, int stepMs = 16);
  // Moves through the points one every stepMs with no button held.
  void hover(const std::vector<QPoint>& path, int stepMs = 16);
  // Drags as drag does, on a steady clock, reading the screen meanwhile: for each point
  // after the first, the milliseconds from the move there to the first read in which the
  // darkest pixel of the 5 x 5 box around it is at least `darker` grey levels darker than
  // before the drag; none when it did not darken within 250 ms.
  std::vector<std::optional<double>> dragWatchingInk(const std::vector<QPoint>& path, int stepMs,
                                                     int darker = 40);
  // Presses and releases the key of this X key name ("e", "Return"), with "ctrl+" in front
  // while Control is held.
  bool key(const QString& name);
  QImage grab(const QRect& area) const;
  // The whole screen.
  QRect screen() const;
  // Sends the window manager's close request to the top-level window of this title.
  bool closeWindow(const QString& title);
  // Pings the top-level window of this title as a window manager does (_NET_WM_PING, which
  // the program answers on the thread that handles its input) for `seconds`, a new ping
  // every `everyMs` once the last was answered; with `clickAt`, a click there 300 ms after
  // the first ping. For each ping: when it was sent, in ms since the click's release (or
  // since the first ping), and how long its answer took (a ping still unanswered at the end
  // counts until then). Empty when there is no such window.
  // With `watch`, the screen there is read meanwhile, about every 5 ms, on a connection of
  // its own: when each read began (ms since the click, as the pings) and a digest of what
  // it showed.
  struct PingAnswer {
    double sentMs = 0;
    double waitedMs = 0;
  };
  struct ScreenRead {
    double ms = 0;
    std::uint64_t digest = 0;
  };
  std::vector<PingAnswer> pingWindow(const QString& title, double seconds, int everyMs = 5,
                                     std::optional<QPoint> clickAt = std::nullopt,
                                     std::optional<QRect> watch = std::nullopt,
                                     std::vector<ScreenRead>* reads = nullptr);

 private:
  void* display_ = nullptr;
  bool accessibility_ = false;
};

}  // namespace e2e

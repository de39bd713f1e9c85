#pragma once

// The text size the desktop asks for, from its own setting: Windows' "make text bigger"
// (text only), or GNOME's text scaling factor, which on an X11 session its settings daemon
// also folds into the screen's font resolution, and so Qt into the scale of whole windows.

#include <QByteArray>
#include <optional>

namespace orv {

struct DesktopTextScale {
  double factor = 1.0;
  // The part of the factor that already reaches the program as the screen's scale, so
  // every window, its text included, is drawn that much bigger without asking.
  double onScreen = 1.0;
};

// Read once per process; none where the desktop has no text size setting of its own. The
// first call waits for the read the start began, or begins it.
std::optional<DesktopTextScale> desktopTextScale();
// Begins reading the desktop's setting on a worker (on GNOME it runs `gsettings`, a process
// of its own), so that the first window does not wait for it; later calls do nothing.
void startReadingDesktopTextScale();

// GNOME's setting as `gsettings get` prints it ("1.25\n"); none for anything but a
// positive finite number.
std::optional<double> textScaleFromGsettings(const QByteArray& printed);

}  // namespace orv

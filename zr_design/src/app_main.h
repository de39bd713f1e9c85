#pragma once

#include <QStringList>
#include <QUrl>
#include <optional>

namespace zr {

// Starts the studio: the Qt application, the main window and its event loop.
// argv[0] is the program; the rest are the user's arguments. Returns the exit code.
int appMain(int argc, char** argv);

// Options of a start-up read from the user's arguments.
struct StartOptions {
  // Write a picture of the main window here after its first frame, then quit.
  QString screenshotPath;
  // A "zrdesign:" link the system started the program with.
  std::optional<QUrl> link;
};

StartOptions parseStartOptions(const QStringList& arguments);

}  // namespace zr

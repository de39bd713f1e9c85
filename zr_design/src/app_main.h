#pragma once

#include <qcoro/qcorotask.h>

#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>

namespace orv {
class DeepLinkSource;
class ProviderContainer;
}  // namespace orv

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

// What a start-up hands the window that shows the studio.
struct AvvioStudio {
  StartOptions options;
  std::shared_ptr<orv::DeepLinkSource> links;
  std::unique_ptr<orv::ProviderContainer> container;
};

// Runs the studio's start-up inside a running Qt application, without its event loop.
// None when the arguments' link went to a studio already running; no container when the
// start-up failed.
std::optional<AvvioStudio> avviaLoStudio(const QStringList& userArguments);

// Blocks until the start-up ends; one that fails is logged ("ZR Design: start-up failed: "
// and the error) and gives no container, so the program ends instead of waiting for ever.
std::unique_ptr<orv::ProviderContainer> attendiAvvio(
    QCoro::Task<std::unique_ptr<orv::ProviderContainer>> avvio);

}  // namespace zr

#include "platform/src/url_launcher.h"

#include <QDesktopServices>

namespace orv {

namespace {

UrlLauncher::Opener& opener() {
  static UrlLauncher::Opener current;
  return current;
}

}  // namespace

bool UrlLauncher::open(const QUrl& url) {
  if (opener()) return opener()(url);
  return QDesktopServices::openUrl(url);
}

void UrlLauncher::setOpenerForTest(Opener replacement) {
  opener() = std::move(replacement);
}

}  // namespace orv

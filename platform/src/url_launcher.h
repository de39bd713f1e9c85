#pragma once

// Opens an address in the system's browser; tests put their own opener in its place.

#include <QUrl>
#include <functional>

namespace orv {

class UrlLauncher {
 public:
  using Opener = std::function<bool(const QUrl&)>;

  // False when the system refused the address.
  static bool open(const QUrl& url);
  // None puts the system's opener back.
  static void setOpenerForTest(Opener opener);
};

}  // namespace orv

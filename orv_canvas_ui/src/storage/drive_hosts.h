#pragma once

// Where Google's sign-in and Drive services are, a host setting: runs and tests point
// them at local stand-ins.

#include <QString>

namespace orv::ui {

// Where Google's services are, and how long a request may wait for them.
struct DriveHosts {
  QString autorizzazione = QStringLiteral("https://accounts.google.com");
  QString token = QStringLiteral("https://oauth2.googleapis.com");
  QString api = QStringLiteral("https://www.googleapis.com");
  // A stalled socket ends as a transport failure instead of holding every later call.
  int connectTimeoutMs = 15'000;
  int idleTimeoutMs = 60'000;

  bool operator==(const DriveHosts&) const = default;
};

}  // namespace orv::ui

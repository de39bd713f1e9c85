#pragma once

// Google's sign-in and Drive hosts of a developer run, and its OAuth client id, taken from
// the environment ("ZR_DESIGN_DRIVE_BASE_URL", "ZR_DESIGN_DRIVE_CLIENT_ID") in place of
// the build settings, so the studio can sign in to a local stand-in of Drive.

#include <QProcessEnvironment>
#include <QString>
#include <optional>

#include "orv_canvas_ui/src/storage/drive_hosts.h"

namespace zr {

struct DriveDiSviluppo {
  // All three hosts at this root.
  orv::ui::DriveHosts hosts;
  // Empty: the build's client id.
  QString clientId;
};

// None without a usable root: https with a host, or http on the loopback address only
// (tokens travel there). Every decision is logged, the address included.
std::optional<DriveDiSviluppo> driveDallAmbiente(const QProcessEnvironment& environment);

}  // namespace zr

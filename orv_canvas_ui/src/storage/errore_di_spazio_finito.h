#pragma once

// Whether a failed write failed because the disk (or the browser store) is full.

#include <exception>
#include <system_error>

#include "platform/src/base/status.h"

namespace orv::ui {

// Whether the system's error code says the disk is full: ENOSPC (28); on Windows also
// ERROR_HANDLE_DISK_FULL (39) and ERROR_DISK_FULL (112).
bool codiceDiSpazioFinito(const std::error_code& code);
// A file-system error whose code says the disk is full; any other error whose text names
// an exceeded quota ("QuotaExceededError").
bool erroreDiSpazioFinito(const std::exception& error);
// A failure carrying the system's text of a full-disk code, or naming an exceeded quota.
bool erroreDiSpazioFinito(const Status& status);

}  // namespace orv::ui

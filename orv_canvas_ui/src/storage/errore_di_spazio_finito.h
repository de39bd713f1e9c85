#pragma once

// Whether a failed write failed because the disk (or the browser store) is full.

#include "platform/src/status.h"

namespace orv::ui {

// The system's texts of error codes 28 (no space left), 39 and 112 (disk full on
// Windows), or a failure whose text names an exceeded quota.
bool erroreDiSpazioFinito(const Status& status);

}  // namespace orv::ui

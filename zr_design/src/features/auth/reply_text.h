#pragma once

// Reads one text field of a back-end reply for the login screen.

#include <QString>

#include "platform/src/json/json_fwd.h"

namespace zr {

// The trimmed string under `key`; empty when the field is missing or not a string.
QString replyTextOf(const orv::Json& reply, const char* key);

}  // namespace zr

#pragma once

// Small readers of back-end reply bodies shared by the client's routes.

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/src/json_fwd.h"

namespace zr {

QByteArray jsonBodyOf(const orv::Json& value);
// The body decoded as a JSON object; an empty object for anything else.
orv::Json jsonObjectOf(const QByteArray& body);
// The value as text (a non-text value as its JSON text); nothing when absent or null.
std::optional<QString> jsonTextOf(const orv::Json& map, const char* key);
// The value as text, or an empty text.
QString jsonTextOr(const orv::Json& map, const char* key);
// True only for the boolean true.
bool jsonTrue(const orv::Json& map, const char* key);

}  // namespace zr

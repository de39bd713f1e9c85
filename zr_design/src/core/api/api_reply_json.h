#pragma once

// Small readers of back-end reply bodies shared by the client's routes.

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/src/json/json_fwd.h"

namespace zr {

QByteArray jsonBodyOf(const orv::Json& value);
// The body decoded as a JSON object; an empty object for anything else, a tree nested
// deeper than a reply may be included.
orv::Json jsonObjectOf(const QByteArray& body);
// The value as text (a non-text value as its JSON text); nothing when absent or null.
std::optional<QString> jsonTextOf(const orv::Json& map, const char* key);
// The value as text, or an empty text.
QString jsonTextOr(const orv::Json& map, const char* key);
// True only for the boolean true.
bool jsonTrue(const orv::Json& map, const char* key);

// A token the back end may hand out as a credential: a non-empty text of visible ASCII
// only, so it rides in a header as it is and can never end the header's line.
bool isCredentialToken(const QString& token);
// The reply's "token" when it is a text that passes isCredentialToken.
std::optional<QString> credentialTokenOf(const orv::Json& reply);

}  // namespace zr

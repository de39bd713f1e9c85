#pragma once

// Reading back-end replies and turning failed calls into words for the user.

#include <QString>
#include <exception>
#include <functional>

#include "platform/src/json/json_fwd.h"

namespace orv::ui {

// Answers a key's text, or the key itself when the table has none (S::t of the editor).
using CanvasTranslate = std::function<QString(const QString& key)>;

// A reply body as a map; "ok" exactly false throws CanvasApiException with its "error"
// ("error" when absent) and "hint".
Json parseCanvasApiResponse(const Json& body);

// Matches ^[a-z][a-z0-9_.:-]*$.
bool sembraCodiceErrore(const QString& text);

// The user text for a failed call: a CanvasApiException, an HttpFailure, or any other
// error by its text.
QString formatCanvasApiError(const std::exception& error, const CanvasTranslate& translate);
// The same for an error given as text (a job's error code, or a message).
QString formatCanvasApiError(const QString& error, const CanvasTranslate& translate);
// A request the client cancelled (the user declined it, or its caller went): no failure
// to tell the user of.
bool richiestaAnnullata(const std::exception& error);

}  // namespace orv::ui

#pragma once

// Whether a stored project holds anything the artist made, read from its JSON text without
// building the document. Every doubt answers "not empty", so a clean-up never deletes a
// project it could not read.

#include <QByteArray>
#include <optional>

#include "platform/src/json/json_fwd.h"

namespace orv::ui {

bool progettoVuoto(const std::optional<QByteArray>& projectJson);
bool _haContenuto(const Json& value);
bool _riferimentoFattoAMano(const Json& reference);

}  // namespace orv::ui

#pragma once

// The titles of projects the studio names itself: a restored folder's title, and an
// automatic "Progetto <date> <time>" title shown with the word for project of the user's
// language (the stored title never changes).

#include <QString>
#include <cstdint>
#include <optional>

namespace orv::ui {

// The client name when it is not blank, else "Progetto YYYY-MM-DD HH:MM" of the time
// (microseconds since the epoch) in local time.
QString titoloRecuperato(const std::optional<QString>& clientName, std::int64_t micros);

// An automatic title in the language's word for project; any other title trimmed or as it is.
QString titoloDaMostrare(const std::optional<QString>& title);

}  // namespace orv::ui

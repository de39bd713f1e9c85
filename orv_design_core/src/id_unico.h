#pragma once

// Unique ids of sheets, layers, images and texts: a prefix, "_" and a number from one
// process-wide counter that follows the clock in milliseconds and never repeats in a run.

#include <QString>
#include <cstdint>
#include <optional>

namespace orv {

// The prefix, "_" and the next number, at the current time.
QString idUnico(const QString& prefix);

// As idUnico, at the given milliseconds since the epoch.
QString idUnicoAlle(const QString& prefix, std::int64_t nowMs);

// The number after the last "_" of an id, when it is a plain decimal number.
std::optional<std::int64_t> numeroDiIdUnico(const QString& id);

// Raises the counter so later ids get numbers above the id's own; ids that do not end in a
// number, or whose number no clock would give, change nothing. Loading a document calls it
// for every loaded id, so ids made afterwards never repeat a loaded one.
void idUnicoDopo(const QString& id);

}  // namespace orv

#pragma once

// The number keys of the timing records, by record kind, in their delivery order, and the
// one unit change every record uses.

#include <QString>
#include <cstdint>
#include <vector>

namespace orv::ui {

// The stroke measurement.
inline constexpr const char* kMisuraTratto = "misura.tratto";
// The layer move, scale or rotate measurement.
inline constexpr const char* kMisuraSpostamento = "misura.spostamento";
// The image import and the view measurements.
inline constexpr const char* kMisuraImmagine = "misura.immagine";
inline constexpr const char* kMisuraVista = "misura.vista";
// The sheet's figures delivered before each measurement.
inline constexpr const char* kMisuraFoglio = "misura.foglio";

// The keys of a record of this kind, in order (a measurement starts with each at 0); none
// for other kinds.
const std::vector<const char*>& chiaviDi(const QString& tipo);

// Microseconds as milliseconds with two decimals: round(µs / 10) / 100.
double msDaMicro(std::int64_t micros);

}  // namespace orv::ui

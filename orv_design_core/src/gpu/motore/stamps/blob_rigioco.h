#pragma once

// The stroke replay blob as the engine reads and writes it: little-endian, an 8-byte header
// (version 1, reserved, header float count N, stroke count S), S stroke records of N brush
// floats and their samples, and a zone table when N is 30 or 31 (31 adds the pen's speed
// opacity unit).

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "orv_design_core/src/gpu/motore/stamps/config_pennello.h"
#include "orv_design_core/src/gpu/motore/stamps/timbri_del_tratto.h"

namespace orv {

struct TrattoDaRigiocare {
  std::vector<GpuPointerSample> campioni;
  ConfigPennello config;
};

// A blob whose brush kind or footprint is not a finite number: it cannot be rounded, so the
// read fails as an error rather than as an invalid blob.
class ErroreBlobRigioco : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::uint32_t kMassimoTrattiNelBlob = 1048576;

// The strokes in blob order, or none for anything malformed; never a partial result.
// Throws ErroreBlobRigioco for a non-finite kind or footprint.
std::optional<std::vector<TrattoDaRigiocare>> leggiBlobRigioco(const std::vector<std::uint8_t>& blob);

std::vector<std::uint8_t> scriviBlobRigioco(const std::vector<TrattoDaRigiocare>& tratti);

// The config as a replay of a stroke drawn with it reads it back.
ConfigPennello configComeNelBlob(const ConfigPennello& config);

}  // namespace orv

#pragma once

// A stroke's brush adjustments applied to the stamp of a brush the engine draws from its
// tuned preset, and which brushes take adjustments at all.

#include <QString>
#include <optional>

#include "orv_design_core/src/brushes/regolazioni_tratto.h"
#include "orv_metal_canvas/src/metal_canvas_types.h"

namespace orv::ui {

// The stamp moved by the adjustments; unchanged for none or neutral ones.
metal::MetalStampParams conRegolazioni(const metal::MetalStampParams& stamp,
                                       const std::optional<RegolazioniTratto>& regolazioni);
// The registered brush against its factory copy; none when either is missing or they agree.
std::optional<RegolazioniTratto> regolazioniDelPennello(const QString& brushId);
// Brushes with a tuned engine preset, needles and machine brushes excepted.
bool regolazioniColTratto(const QString& brushId);
// Whether the brush's spacing setting changes what the engine draws.
bool spaziaturaAgisce(const QString& brushId);

}  // namespace orv::ui

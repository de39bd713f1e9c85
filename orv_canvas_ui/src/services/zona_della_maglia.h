#pragma once

// Writing the zone of a body mesh chosen between two tape rings beside its source mesh, so
// the editor's body layer can reopen it by path. User-interface thread only.

#include <qcoro/qcorotask.h>
#include <QString>
#include <optional>

#include "orv_design_core/src/corpo/geometria_metro.h"
#include "orv_design_core/src/corpo/maglia_glb.h"

namespace orv::ui {

// Cuts the mesh between the two rings and writes it beside the source (an in-memory source
// gives an in-memory zone). Answers the zone's path; the source path unchanged, writing
// nothing, when the zone is the whole mesh; none when no cut can be made or the write fails.
// The first cut goes to base + "-zona.glb". When that file already holds other bytes (an
// earlier cut, which another body may show), the next free "-zona-N.glb" from 2 is used
// instead; a file holding the same bytes is reused as it is. The source is never changed.
QCoro::Task<std::optional<QString>> tagliaEScriviLaZona(MagliaGlbPtr maglia, GeometriaMetro metro,
                                                        std::int64_t anelloA, std::int64_t anelloB,
                                                        QString sorgente);

}  // namespace orv::ui

#pragma once

// Which image of a layer a rectangle selection stands for, so image tools can act on it.

#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo.h"

namespace orv::ui {

// Its only image when it took exactly one, else the preferred one when it took it; none
// when the selection is of another layer.
std::optional<QString> immagineDellaSelezioneALayer(const SelezioneRettangolo& selezione,
                                                    const DesignLayer& layer,
                                                    const std::optional<QString>& preferita);

}  // namespace orv::ui

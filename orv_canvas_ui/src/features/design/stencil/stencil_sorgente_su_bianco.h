#pragma once

// A stencil source flattened onto white, as every AI stencil upload sends it: transparent
// pixels become white and partly transparent ones are blended onto it.

#include <QImage>
#include <optional>

namespace orv::ui {

// A new opaque picture of `larghezza` x `altezza` (the source's own size by default) with
// the whole source stretched over it; an empty picture for a size below one pixel.
QImage stencilSorgenteSuBianco(const QImage& sorgente, std::optional<int> larghezza = std::nullopt,
                               std::optional<int> altezza = std::nullopt);

}  // namespace orv::ui

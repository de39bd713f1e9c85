#pragma once

// Whether keyboard input belongs to typing, so shortcuts and escape handling stand aside,
// and whether a pointer lands inside the in-canvas text editor.

#include <QPointF>
#include <optional>

#include "orv_design_core/src/surface/scatola_orientata.h"

namespace orv::ui {

bool tastieraCedutaAllaScrittura();
bool puntatoreDentroEditor(const std::optional<ScatolaOrientata>& editorBox, QPointF point);

}  // namespace orv::ui

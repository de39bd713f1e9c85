#pragma once

// A text's alignment as Qt lays lines out with it; start and end read as left and right.

#include <Qt>

#include "orv_design_core/src/text/text_align.h"

namespace orv {

Qt::Alignment allineamentoQt(TextAlign align);

}  // namespace orv

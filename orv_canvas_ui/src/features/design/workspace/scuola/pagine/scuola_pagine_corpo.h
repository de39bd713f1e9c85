#pragma once

// The body stage of the course (pages 2.1 to 2.8): finding zones, placing and turning
// designs on the body, sizes, ageing, sleeves, and tracing a stencil round a limb.

#include <QString>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_contenuto.h"

namespace orv::ui {

std::vector<std::pair<QString, ContenutoPagina>> catalogoCorpo();

}  // namespace orv::ui

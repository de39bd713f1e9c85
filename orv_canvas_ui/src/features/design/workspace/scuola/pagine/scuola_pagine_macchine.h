#pragma once

// The machine pages of the course (3.2 to 3.4): the coil, rotary and pen machines, each with
// four parts to find on its drawing and four questions to choose from.

#include <QString>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_contenuto.h"

namespace orv::ui {

std::vector<std::pair<QString, ContenutoPagina>> catalogoMacchine();

}  // namespace orv::ui

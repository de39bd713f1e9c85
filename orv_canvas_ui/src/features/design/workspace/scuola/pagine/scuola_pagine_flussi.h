#pragma once

// The workflow stage of the course (pages 5.1 to 5.6): from the design to the aftercare,
// five questions to choose from on each page.

#include <QString>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_contenuto.h"

namespace orv::ui {

std::vector<std::pair<QString, ContenutoPagina>> catalogoFlussi();

}  // namespace orv::ui

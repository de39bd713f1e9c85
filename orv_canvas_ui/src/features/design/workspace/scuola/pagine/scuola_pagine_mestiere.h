#pragma once

// The trade stage of the course (pages 6.1 to 6.6): portfolio, social media, prices,
// booking, custom designs and the studio, five questions to choose from on each page.

#include <QString>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_contenuto.h"

namespace orv::ui {

std::vector<std::pair<QString, ContenutoPagina>> catalogoMestiere();

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_pagine_contenuto.h"

namespace orv::ui {

const ContenutoPagina* contenutoPagina(const QString&) {
  // No page of the course has its content written yet: every page opens in preparation.
  return nullptr;
}

}  // namespace orv::ui

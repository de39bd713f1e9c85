#pragma once

// How an in-place project switch ended.

#include <QString>

namespace orv::ui {

enum class EsitoCambioProgetto {
  completato,  // the new project is mounted
  giaInCorso,  // another switch was running; nothing was done
  giaMontato,  // the project asked for is the mounted one; the full-screen sections closed
  smontato,    // the workspace went away before the mount
  // The last save of the mounted project failed: nothing was unmounted, so the unsaved
  // work stays on screen.
  salvataggioFallito,
};

// "EsitoCambioProgetto." + the value's name.
QString esitoCambioProgettoText(EsitoCambioProgetto esito);

}  // namespace orv::ui

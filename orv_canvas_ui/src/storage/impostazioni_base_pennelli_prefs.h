#pragma once

// Where the brush base settings live between runs: one JSON text in the library's
// preferences, read into the process-wide settings and written whole after every change.

#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_design_core/src/impostazioni_base_pennello.h"

namespace orv::ui {

inline constexpr const char* kImpostazioniBasePennelliKey = "zr_design_impostazioni_base_pennelli";

// Replaces the settings with the stored ones. A missing or empty value keeps them; an
// unreadable one is logged and changes nothing.
void caricaImpostazioniBasePennelli(ImpostazioniBasePennello& settings, TenantPrefs& prefs);
// Writes the whole state as plain JSON; a failure is logged, and the next change writes again.
Status salvaImpostazioniBasePennelli(const ImpostazioniBasePennello& settings, TenantPrefs& prefs);

}  // namespace orv::ui

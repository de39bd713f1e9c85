#pragma once

// Where the brush base settings live between runs: one JSON text in the library's
// preferences, read into the process-wide settings and written whole after every change.

#include <functional>

#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_design_core/src/brushes/impostazioni_base_pennello.h"

namespace orv::ui {

inline constexpr const char* kImpostazioniBasePennelliKey = "zr_design_impostazioni_base_pennelli";

// Replaces the settings with the stored ones. A missing or empty value keeps them, unless
// they were read from another library: those are emptied first. An unreadable one is
// logged and changes nothing.
void caricaImpostazioniBasePennelli(ImpostazioniBasePennello& settings, TenantPrefs& prefs);
// Writes the whole state as plain JSON; a failure is logged, and the next change writes again.
// Refused while the last load could not read the stored value, and into a library other
// than the one the settings were read from.
Status salvaImpostazioniBasePennelli(const ImpostazioniBasePennello& settings, TenantPrefs& prefs);
// Forgets what the loads of the process read; for tests.
void _dimenticaLetturaImpostazioniBase();
// Has every later change of the process-wide settings written to the preferences `prefs`
// answers (none: not written), whether an editor is open or not.
void installaSalvataggioImpostazioniBase(std::function<TenantPrefs*()> prefs);

}  // namespace orv::ui

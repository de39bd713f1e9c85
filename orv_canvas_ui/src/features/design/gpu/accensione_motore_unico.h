#pragma once

// The start-up of the process-wide in-process engine host: made once, when the editor
// starts after the application asked for it, and routed in as the engine channel.

#include <functional>
#include <memory>

#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"

namespace orv::ui {

// Set by the application start-up.
void richiediAccensioneMotore(bool richiesta = true);
bool accensioneRichiesta();
// Whether the editors' canvas areas show the engine's view (and so hand it the document);
// set by the application start-up, off until then.
void richiediVistaMotore(bool richiesta);
// The same, decided when an editor first asks: `scelta` runs once then, on the thread that
// asks (the user-interface thread), so a start that shows other pages first does not wait
// for the engine's OpenGL context (on a software rasteriser, loading its code generator).
void richiediVistaMotoreAllUso(std::function<bool()> scelta);
bool vistaMotoreRichiesta();
// The process-wide host (made at the first call) routed in as the engine channel.
std::shared_ptr<NativoMotoreUnico> accendiMotoreUnico();
// accendiMotoreUnico when the start-up asked for it; none otherwise.
std::shared_ptr<NativoMotoreUnico> accendiMotoreUnicoSeRichiesto();
// The process's frame-timing probe, fed by the engine views' frames.
const std::shared_ptr<MisuraFotogrammiTratto>& _misuraRegistrata();
// The host, or none while it was never started.
const std::shared_ptr<NativoMotoreUnico>& motoreUnicoAcceso();

}  // namespace orv::ui

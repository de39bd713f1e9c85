#pragma once

// What the hand stencil session does: opening and closing on a photo, the setters that
// notify only for a change, the choice of a mode with its preset, and the black and white
// points that keep 0.05 apart.

#include <QString>

#include "orv_canvas_ui/src/features/design/foto_pro/stencil_mano_session.h"

namespace orv::ui {

// The stencil's lines and shadows can go on two layers.
bool separaPossibile(const StencilManoSession& s);
bool canCreate(const StencilManoSession& s);

void apri(StencilManoSession& s, const QString& immagineId);
// Nothing when closed.
void chiudi(StencilManoSession& s);
void setParams(StencilManoSession& s, const StencilManualeParams& value);
void setBusy(StencilManoSession& s, bool value);
void setFotoSotto(StencilManoSession& s, bool value);
void setSepara(StencilManoSession& s, bool value);
// The mode with its preset (colours keep the parameters). The current mode chosen again
// puts its preset back after the sliders moved, and with nothing moved changes nothing.
void scegliModo(StencilManoSession& s, StencilModo modo);

// The black point stops 0.05 under the white one, the white point 0.05 over the black.
StencilManualeParams conNero(const StencilManualeParams& p, double value);
StencilManualeParams conBianco(const StencilManualeParams& p, double value);

}  // namespace orv::ui

#pragma once

// What the photo-pro session does: the live stack and whether it can be applied, opening
// and closing, going back, the zone switch, the setters that notify only for a change, and
// the user's own presets. The session itself holds the values.

#include <QString>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_session.h"

namespace orv::ui {

class TenantPrefs;

inline constexpr const char* kFotoProPresetKey = "orv_canvas_foto_pro_preset_v1";
inline constexpr int kFotoProMaxPreset = 12;

// The stack with the live step in its place, or after it once it adjusts something: a
// zone alone makes no step.
std::vector<FotoRegolazione> pilaViva(const FotoProSession& s);
bool cambiata(const FotoProSession& s);
bool canApply(const FotoProSession& s);
bool puoTornare(const FotoProSession& s);

// Opens on a stack; its last step is the one edited.
void apri(FotoProSession& s, bool suImmagine, std::vector<FotoRegolazione> stack,
          std::optional<QString> label);
void chiudi(FotoProSession& s);
// The live step back to identity over the whole photo; the stack stays.
void reimposta(FotoProSession& s);
// The photo goes back to its base once applied.
void tornaComEra(FotoProSession& s);
void reimpostaCanale(FotoProSession& s);
void usaZona(FotoProSession& s, bool on);

// Each notifies only when the value changed; choosing the current tool turns it off.
void setAdjustments(FotoProSession& s, const PhotoAdjustments& value);
void setZona(FotoProSession& s, const std::optional<ZonaMaschera>& value);
void setFilters(FotoProSession& s, const PhotoFilters& filters);
void setStrumento(FotoProSession& s, ZonaStrumento value);
void setRaggio(FotoProSession& s, double value);
void setCanale(FotoProSession& s, ToneChannel value);
void setSelettivo(FotoProSession& s, ColoreSelettivo value);
void setPiuControlli(FotoProSession& s, bool value);
void setBusy(FotoProSession& s, bool value);
void setMappaColori(FotoProSession& s, bool value);
// Always notifies.
void setIstogramma(FotoProSession& s, std::optional<ImageHistogram> value);

// The presets kept under kFotoProPresetKey; without a store the list is kept in memory
// only. Entries that are not JSON objects are skipped.
void caricaPreset(FotoProSession& s, TenantPrefs* prefs);
// The live adjustments go first (an equal entry moves there), the 13th drops; identity is
// never saved.
void salvaPreset(FotoProSession& s, TenantPrefs* prefs);
void eliminaPreset(FotoProSession& s, TenantPrefs* prefs, int index);

}  // namespace orv::ui

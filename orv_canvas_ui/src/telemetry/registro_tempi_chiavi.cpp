#include "orv_canvas_ui/src/telemetry/registro_tempi_chiavi.h"

#include <cmath>

namespace orv::ui {

const std::vector<const char*>& chiaviDi(const QString& tipo) {
  static const std::vector<const char*> kTratto = {
      "durata_ms",
      "tela_w",
      "tela_h",
      "fotogrammi",
      "costruzione_peggiore_ms",
      "disegno_peggiore_ms",
      "fotogrammi_oltre_8ms",
      "fotogrammi_oltre_16ms",
      "salvataggi",
      "salvataggio_ms",
      "dopo_fotogrammi",
      "dopo_costruzione_peggiore_ms",
      "dopo_disegno_peggiore_ms",
      "dopo_comandi_ms",
      "dopo_comando_peggiore_ms",
      "dopo_ridisegni",
      "dopo_ridisegno_ms",
      "gomma",
      "campioni",
      "lotti",
      "lotti_ms",
      "lotto_peggiore_ms",
      "mostra_peggiore_ms",
      "cadenza_medio_ms",
      "cadenza_p95_ms",
      "cadenza_peggiore_ms",
      "cadenza_lenti",
      "hz",
      "ritardo_extra_medio_ms",
      "ritardo_extra_p95_ms",
      "ritardo_extra_peggiore_ms",
  };
  // Every kind starts with the first 17 keys of the stroke's.
  const auto common = [](std::initializer_list<const char*> own) {
    std::vector<const char*> keys(kTratto.begin(), kTratto.begin() + 17);
    keys.insert(keys.end(), own);
    return keys;
  };
  static const std::vector<const char*> kSpostamento =
      common({"intero", "maniglia", "tratti", "mosse", "mosse_ms", "mossa_peggiore_ms", "inizio_ms",
              "rilascio_ms", "pose", "posa_peggiore_ms", "mostra_peggiore_ms", "cotture_ms", "ridisegni",
              "ridisegno_ms", "immagini"});
  static const std::vector<const char*> kImmagine =
      common({"byte_kb", "larghezza", "altezza", "lettura_ms", "decodifica_ms", "posa_ms", "livello_nuovo",
              "comandi", "comandi_ms", "comando_peggiore_ms", "mostra_peggiore_ms"});
  static const std::vector<const char*> kVista =
      common({"zoom_inizio_x100", "zoom_fine_x100", "cambi", "comandi", "comandi_ms", "comando_peggiore_ms",
              "mostra_peggiore_ms"});
  static const std::vector<const char*> kFoglio = {"livelli",
                                                   "tratti",
                                                   "immagini",
                                                   "immagini_mpx",
                                                   "immagine_maggiore_mpx",
                                                   "immagini_scaricate",
                                                   "zoom_x100",
                                                   "finestra",
                                                   "grigio",
                                                   "memoria_app_mb",
                                                   "memoria_immagini_mb",
                                                   "memoria_scheda_grafica_mb",
                                                   "memoria_tetto_mb",
                                                   "motore_mb",
                                                   "motore_inchiostro_mb",
                                                   "motore_immagini_mb",
                                                   "motore_istantanee_mb",
                                                   "livelli_uniti",
                                                   "motore_uniti_mb",
                                                   "fogli_fermi_mb"};
  static const std::vector<const char*> kNessuna;
  if (tipo == QLatin1String(kMisuraTratto)) return kTratto;
  if (tipo == QLatin1String(kMisuraSpostamento)) return kSpostamento;
  if (tipo == QLatin1String(kMisuraImmagine)) return kImmagine;
  if (tipo == QLatin1String(kMisuraVista)) return kVista;
  return tipo == QLatin1String(kMisuraFoglio) ? kFoglio : kNessuna;
}

double msDaMicro(std::int64_t micros) {
  return std::round(double(micros) / 10.0) / 100.0;
}

}  // namespace orv::ui

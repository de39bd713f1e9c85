#pragma once

// The machine practice of a lesson page: its missions, the needle and voltage chosen, the
// practice layer with its finished strokes and the stroke being drawn, the good strokes
// counted per mission, and how a finished stroke is judged against the current mission.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_contenuto.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_aghi.h"
#include "orv_design_core/src/brushes/tattoo_machine_settings.h"
#include "orv_design_core/src/model/design_layer.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/model/machine_stroke.h"
#include "platform/src/base/change_notifier.h"

namespace orv::ui {

// Pixels of the practice skin in one millimetre.
inline constexpr double kPixelPerMm = 3.78;
// Shorter strokes never count, whatever the mission.
inline constexpr double kTrattoMinimoPx = 120;

// What a finished stroke lacked, in the order it is looked for.
enum class MancanzaMissione { ago, volt, corto, lenta, veloce };

// One finished stroke: the needle and voltage it was pulled with, its path length in
// pixels and the time from pointer down to pointer up in microseconds.
struct TrattoFatto {
  AgoScuola ago = AgoScuola::rl7;
  double volt = 7.5;
  double lunghezza = 0;
  std::int64_t durata = 0;
};

// The hand speed of a stroke in mm/s; 0 for a duration that is not positive.
double velocitaTratto(double lunghezzaPx, std::int64_t durataUs);
// The first lack of the stroke against the mission; none for a good stroke.
std::optional<MancanzaMissione> mancanzaMissione(const MissioneMacchinetta& missione,
                                                 const TrattoFatto& tratto);

// The machine preset of a school needle (the one of the same name).
TattooNeedlePreset presetDellAgo(AgoScuola ago);

class StatoMacchinetta : public ChangeNotifier {
 public:
  static constexpr double kVoltMin = 5;
  static constexpr double kVoltMax = 10;

  explicit StatoMacchinetta(std::vector<MissioneMacchinetta> missioni = {}, std::set<int> fatte = {});

  const std::vector<MissioneMacchinetta>& missioni() const { return missioni_; }
  int indice() const { return indice_; }
  AgoScuola ago() const { return ago_; }
  double volt() const { return volt_; }
  const std::set<int>& fatte() const { return fatte_; }
  const std::map<int, int>& riusciti() const { return riusciti_; }
  // Good strokes counted on a mission so far.
  int riuscitiDi(int indice) const;
  const std::optional<MancanzaMissione>& manca() const { return manca_; }
  bool riuscita() const { return riuscita_; }
  bool chiuso() const { return chiuso_; }
  // Grows whenever the practice layer's strokes change (not the stroke being drawn).
  int versioneLivello() const { return versioneLivello_; }

  // Clamped to 5..10; notifies only on a change.
  void setVolt(double volt);
  void setAgo(AgoScuola ago);

  void iniziaTratto(DrawStrokePtr tratto);
  void aggiorna() { _bump(); }
  // Keeps the stroke being drawn (and the lift's hits, when there are any) on the practice
  // layer and judges it; the index of a mission it completes, else none.
  std::optional<int> finisciTratto(const std::vector<MachineDot>& colpi, std::int64_t durata,
                                   double lunghezza);
  // Drops the stroke being drawn without keeping or judging it.
  void annullaTratto();
  std::optional<int> registra(const TrattoFatto& tratto);
  void vai(int indice);
  void pulisci();
  // Good strokes the current mission still needs, 0..999.
  int ancora() const;
  TattooMachineSettings macchina() const;

  void dispose();

  // The practice layer "scuola" and the stroke on it now; the repaint counter of the skin.
  const DesignLayerPtr livello = _nuovoLivello();
  DrawStrokePtr vivo;
  ValueNotifier<int> disegno{0};

 private:
  static DesignLayerPtr _nuovoLivello();
  void _bump() { disegno.setValue(disegno.value() + 1); }
  void _notifica();

  std::vector<MissioneMacchinetta> missioni_;
  int indice_ = 0;
  AgoScuola ago_ = AgoScuola::rl7;
  double volt_ = 7.5;
  std::set<int> fatte_;
  std::map<int, int> riusciti_;
  std::optional<MancanzaMissione> manca_;
  bool riuscita_ = false;
  bool chiuso_ = false;
  int versioneLivello_ = 0;
};

}  // namespace orv::ui

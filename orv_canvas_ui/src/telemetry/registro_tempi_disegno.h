#pragma once

// The drawing timing recorder: measures editor gestures once the host allows it. One
// measurement is open at a time; a closed one waits 2.5 s (for the frames and commands that
// follow it) and is then delivered, after the sheet's figures taken at its closing, to the
// remote design trace.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/src/json/json_box.h"
#include "platform/src/json/json_fwd.h"

namespace orv {
class TimerService;
}

namespace orv::ui {

struct MisuraDiTempi {
  QString nome;
  JsonBox valori = JsonBox::object();
};

class RegistroTempiDisegno {
 public:
  using Figure = std::function<Json()>;
  using Uscita = std::function<void(const MisuraDiTempi&)>;

  // How long a closed measurement waits before it is delivered; 0 delivers at closing.
  static inline int attesaMs = 2500;

  // Sets the global allowance and the callback that answers the sheet's figures. The first
  // allowance of the process delivers the screen record "misura.accesa".
  static void concedi(bool allowed, Figure figures = {});
  // The next allowance delivers the screen record again (tests).
  static void _schermoDaRegistrare();
  static bool concesso();

  // The canvas size in pixels that the engine host writes before each timed command; every
  // measurement takes it as "tela_w" and "tela_h" when it closes.
  static inline int telaW = 0;
  static inline int telaH = 0;

  // Opens the stroke measurement "misura.tratto", every key at 0 and "gomma" from the flag,
  // forgetting the open one; opens nothing without the allowance.
  static void trattoInizia(bool gomma);
  // Adds one engine command's time to the open measurement as its kind counts it; with none
  // open, to the "dopo_" keys of the measurement that closed last, until another opens.
  static void comando(const std::string& metodo, std::int64_t micros, int campioni);
  // The stroke's frame cadence (intervals in milliseconds, absent values as 0) and its
  // pointer samples' delays stored in the open stroke measurement, which then closes;
  // nothing when no stroke is open.
  static void trattoFinisce(std::optional<double> hz, std::optional<int> lenti, std::optional<double> medioMs,
                            std::optional<double> p95Ms, std::optional<double> peggioreMs);

  // Opens the layer move measurement "misura.spostamento" with what the gesture moves, its
  // handle code and the time its start took, forgetting the open one; nothing without the
  // allowance.
  static void spostamentoInizia(int immagini, std::int64_t inizioMicros, bool intero, int maniglia,
                                int tratti);
  // Counts one move of the open move measurement, its time and the worst one.
  static void spostamentoMossa(std::int64_t micros);
  // Starts the release stopwatch of the open move measurement unless it runs.
  static void spostamentoRilasciato();
  // Closes the open move measurement with its release time; a gesture that never moved and
  // was no turn is dropped instead. Nothing before the release.
  static void spostamentoFinisce();

  // A frame starts, numbered in order: the open measurement spans it; with none open, the
  // measurement that closed last and still listens takes it as a frame after its closing.
  static void fotogramma(std::int64_t numero);
  // The frame's times: counted in every measurement whose frames span it ("fotogrammi", the
  // worst times, those over 1000/120 and 1000/60 ms), or in the "dopo_" keys of one that
  // took it after closing. While a measurement is open or waits, the studio's windows
  // report each of their updates as a frame, timed from painting to flush.
  static void tempiDelFotogramma(std::int64_t numero, std::int64_t costruzioneMicros,
                                 std::int64_t disegnoMicros);

  // The open measurement, or none.
  static std::optional<MisuraDiTempi>& aperta();
  // The save hook: a save starts (true) or ends (false). A save that starts while a
  // measurement is open counts in it, and its time in "salvataggio_ms" when it ends.
  static void salvataggio(bool starting);

  // Closes the open measurement: its duration, the canvas size and the sheet's figures now,
  // delivered after the wait.
  static void _chiudi();
  // Closed measurements waiting for delivery, oldest first.
  static int _inAttesa();
  // Every value that is not an integer with two decimals, then to the output.
  static void _consegna(const QString& kind, Json record);
  // Forgets the open measurement without sending it.
  static void lascia();

  // Where records go; none restores the remote design trace.
  static void setUscita(Uscita uscita);
  // The timers of the delivery wait; the process's Qt timers when none.
  static void setTimers(TimerService* timers);
};

// The sheet's part of the recorder: pointer samples, image imports, the view's measurement
// "misura.vista" (from the first view gesture to the view coming to rest, counting the
// distinct views seen on the way) and the memory ladder's runs.
class RegistroTempiFoglio {
 public:
  // A pointer move of the editor, with its event's time: while a stroke is open, how late
  // the sample reached the recorder (only differences between samples count).
  static void campione(std::int64_t timestampMicros);

  // The image import measurement "misura.immagine", opened only while nothing is open:
  // the file's size and read time, then its decoding and size, then its placing, which
  // closes it. A failed decoding forgets it.
  static void immagineInizia(std::int64_t fileBytes, std::int64_t letturaMicros);
  static void immagineDecodificata(std::int64_t decodificaMicros, int altezza, int larghezza);
  static void immagineFinisce(bool livelloNuovo, std::int64_t posaMicros);
  static void immagineLascia();

  static constexpr const char* kVista = "misura.vista";

  static void vistaInizia(int zoomX100);
  static void vistaCambia(double fingerprint);
  // A gesture that never changed the view is dropped, not recorded.
  static void vistaFinisce(int zoomX100);

  static constexpr const char* kMemoria = "misura.memoria";
  // One run of the memory ladder, delivered at once while recording is allowed: the mask of
  // its steps, how long it took, whether the system asked for it, whether it reached its
  // target, what it freed and what the GPU engine holds, both in MiB.
  static void memoria(int gradini, std::int64_t durataMicros, bool pressioneDelSistema, bool sottoIlBersaglio,
                      double liberatiMb, double motoreMb);
  // The process's resident memory in MiB; 0 where it cannot be read.
  static double memoriaDellApp();
};

// The fallback counter: each time the editor leaves the engine for the CPU at a numbered
// place. While recording is allowed the first fallback at a place is reported at once as
// "misura.ripiego" and later ones at most every 10 s, carrying the count since the last report.
class RegistroDelRipiego {
 public:
  static constexpr std::int64_t kIntervalloMicros = 10'000'000;

  static void segna(int posto);
  // Where "now" comes from, in microseconds; none restores the steady clock.
  static void setOrologio(std::function<std::int64_t()> orologio);
  // Forgets every count and report time.
  static void azzera();
};

}  // namespace orv::ui

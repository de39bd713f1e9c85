#pragma once

// The editor's side of the drawing timing recorder: whether it may measure, and the sheet
// figures it sends with every measurement.

#include <QString>
#include <cstdint>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/gpu/motore/istantanee_gpu.h"
#include "platform/src/json/json_fwd.h"

namespace orv {
struct CanvasMemoryLadderRun;
}

namespace orv::ui {

class DesignScreenMisuraFoglio {
 public:
  explicit DesignScreenMisuraFoglio(DesignScreenState& state) : s_(state) {}

  // Lets the recorder measure as the developer-tools switch says, with these figures.
  void _concediIlRegistro(bool strumentiSviluppo);
  // The same, with the host's developer-tools switch (off without a host): at every pointer
  // press and before every image import.
  void _concediSecondoLOspite();
  // None once the editor is gone.
  std::optional<Json> _numeriDelFoglio();
  std::int64_t _byteDeiFogliFermi() const;
  static double _mbColDecimo(std::int64_t bytes);
  int _zoomPerCento() const;
  // What the canvas's GPU engine holds, in bytes; all 0 without an engine.
  MemoriaDelMotore _memoriaDelMotore() const;
  // The pieces the engine's merged-layer cache keeps; 0 without an engine.
  int _pezziUniti() const;
  // Hands the recorder one run of the memory ladder: its steps as a mask, how long it took
  // and the bytes its steps reported freed.
  void _memoriaMisurata(const QString& reason, const CanvasMemoryLadderRun& run, std::int64_t durataMicros,
                        std::int64_t freedBytes) const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui

#pragma once

// What the editor keeps while retouch is open: the working copy and its bytes, the stroke
// being painted with its pointer, the smudge's own bytes and brush, the smudge preview's
// conversion, and the panel. Work done on a worker carries the serial of what it started
// from and is dropped when that is gone by the time it ends.

#include <QImage>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_panel.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"
#include "orv_design_core/src/photo/ritocco_in_corso.h"
#include "orv_design_core/src/photo/ritocco_sfumino.h"
#include "orv_design_core/src/photo/zona_maschera.h"

namespace orv::ui {

struct RitoccoRecord {
  // The live preview works on a copy this long at most, a stroke is applied on at most
  // kLatoMassimo.
  static constexpr int kLatoLavoro = 2560;
  static constexpr int kLatoMassimo = 8192;
  // Points closer than this share of the radius to the last one are dropped.
  static constexpr double kPassoMinimo = 0.2;

  std::optional<QImage> lavoro{};
  // The working copy's serial: a new one with every copy, none while closed.
  std::uint64_t lavoroSerie = 0;
  // Its bytes, once read on a worker.
  std::optional<RgbaBytes> sorgente{};
  std::optional<ZonaTratto> tratto{};
  // The live picture of the stroke, kept from its first point so a move redraws its box.
  std::shared_ptr<RitoccoInCorso> inCorso{};
  std::optional<int> puntatore{};
  bool penna = false;
  std::optional<RgbaBytes> sfumino{};
  // The smudge bytes' serial: a new one at every pointer down, none without them.
  std::uint64_t sfuminoSerie = 0;
  std::optional<RitoccoSfumino> pennelloSfumino{};
  // The smudge preview's conversion running (its serial, none when idle), and whether
  // another was asked for meanwhile.
  std::uint64_t conversione = 0;
  bool conversioneVoluta = false;
  QPointer<FotoPannelloSpostabile> pannello{};
};

}  // namespace orv::ui

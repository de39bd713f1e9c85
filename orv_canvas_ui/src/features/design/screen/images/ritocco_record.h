#pragma once

// What the editor keeps while retouch is open: the working copy and its bytes, the stroke
// being painted with its pointer, the smudge's own bytes and brush, and the panel.

#include <QImage>
#include <QPointer>
#include <optional>

#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_panel.h"
#include "orv_design_core/src/design_raster_tools.h"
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
  std::optional<RgbaBytes> sorgente{};
  std::optional<ZonaTratto> tratto{};
  std::optional<int> puntatore{};
  bool penna = false;
  std::optional<RgbaBytes> sfumino{};
  std::optional<RitoccoSfumino> pennelloSfumino{};
  QPointer<FotoPannelloSpostabile> pannello{};
};

}  // namespace orv::ui

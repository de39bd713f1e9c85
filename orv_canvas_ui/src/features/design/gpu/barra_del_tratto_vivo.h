#pragma once

// The needle stroke being drawn, fed the stroke's points as they come: a needle lays one
// print per point, as the CPU painter draws it, each turned with the hand's bar there, the
// angle the stroke's replay from its points gives that point.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/painter_rules/barra_del_polso.h"

namespace orv::ui {

struct PuntoDellAgo {
  StrokePoint punto;
  // None until a segment has length.
  std::optional<double> barra;
};

class BarraDelTrattoVivo {
 public:
  // The points added to the stroke since the last call, each with the bar angle there. A
  // stroke other than the last one followed (or one whose points were taken back) starts
  // again from its first point.
  std::vector<PuntoDellAgo> nuovi(const DrawStroke& stroke);

 private:
  std::uint64_t tratto_ = 0;
  std::size_t letti_ = 0;
  BarraDelPolso barra_;
  std::optional<double> angolo_;
};

}  // namespace orv::ui

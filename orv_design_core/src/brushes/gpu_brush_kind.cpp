#include "orv_design_core/src/brushes/gpu_brush_kind.h"

#include <array>

namespace orv {

std::string toString(GpuBrushKind kind) {
  static constexpr std::array<const char*, kGpuBrushKindCount> kNames = {
      "technicalPen",    "pencil",         "airbrush",   "roundLiner",      "eraser",
      "texturedStamp",   "lavaggio",       "pennarello", "pennarelloPelle", "pennino",
      "puntini",         "frusta",         "schizzi",    "graffio",         "sumi",
      "riempimento",     "motivo",         "sfumino",    "acquerello",      "carboncino",
      "inchiostroSecco", "inchiostratore", "bagnato"};
  return std::string("GpuBrushKind.") + kNames[static_cast<std::size_t>(nativeValue(kind))];
}

}  // namespace orv

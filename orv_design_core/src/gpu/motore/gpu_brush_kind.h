#pragma once

// The GPU engine's brush kinds. Only the kinds whose stamp geometry is shared with the CPU
// painter are listed so far; the engine adds its own (technical pen, round liner, ...).

namespace orv {

enum class GpuBrushKind {
  pencil,
  airbrush,
  lavaggio,
  pennarello,
  pennarelloPelle,
  pennino,
  puntini,
  frusta,
  schizzi,
  graffio,
  sumi,
  motivo,
  sfumino,
  acquerello,
  carboncino,
  inchiostroSecco,
  inchiostratore,
  bagnato,
};

}  // namespace orv

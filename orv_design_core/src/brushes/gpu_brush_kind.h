#pragma once

// The GPU engine's 23 brush kinds. A kind's native integer, the one the engine channel and
// the replay blob carry, is its position in this list.

#include <optional>
#include <string>

namespace orv {

enum class GpuBrushKind {
  technicalPen,
  pencil,
  airbrush,
  roundLiner,
  eraser,
  texturedStamp,
  lavaggio,
  pennarello,
  pennarelloPelle,
  pennino,
  puntini,
  frusta,
  schizzi,
  graffio,
  sumi,
  riempimento,
  motivo,
  sfumino,
  acquerello,
  carboncino,
  inchiostroSecco,
  inchiostratore,
  bagnato,
};

inline constexpr int kGpuBrushKindCount = 23;

inline constexpr int nativeValue(GpuBrushKind kind) {
  return static_cast<int>(kind);
}

// The kind whose native integer is the value, or none.
inline std::optional<GpuBrushKind> gpuBrushKindFromNativeValue(long long value) {
  if (value < 0 || value >= kGpuBrushKindCount) return std::nullopt;
  return static_cast<GpuBrushKind>(value);
}

// "GpuBrushKind." and the kind's name.
std::string toString(GpuBrushKind kind);

}  // namespace orv

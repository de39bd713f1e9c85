#pragma once

// The brush of one replayed stroke as the editor sends it to the engine, and its 23 floats
// in the stroke replay blob.

#include <cstdint>

#include "orv_metal_canvas/src/metal_canvas_types.h"

namespace orv::metal {

struct MetalReplayBrushConfig {
  MetalBrushKind kind = MetalBrushKind::technicalPen;
  // Native pixels.
  double baseRadius = 4;
  int r = 0;
  int g = 0;
  int b = 0;
  int a = 255;
  bool machineSimulation = false;
  int footprint = 0;
  double needleCount = 7;
  double clusterSpread = 0;
  double dotMicro = 0.24;
  double centerNeedle = 1;
  double edgeFade = 0;
  MetalStampParams stamp;
  double pelle = 0;

  // Writes the 23 brush floats (92 bytes, little-endian) at the offset and returns the
  // offset just past them; the grain is always written as anchored.
  std::size_t writeTo(std::uint8_t* bytes, std::size_t offset) const;

  friend bool operator==(const MetalReplayBrushConfig&, const MetalReplayBrushConfig&) = default;
};

// Little-endian stores at a byte offset; each returns the offset past what it wrote.
std::size_t scriviU32(std::uint8_t* bytes, std::size_t offset, std::uint32_t v);
std::size_t scriviF32(std::uint8_t* bytes, std::size_t offset, double v);

}  // namespace orv::metal

#pragma once

// A stroke of the tattoo-machine brush, as its individual needle hits.

#include <QPointF>
#include <QtGlobal>
#include <memory>
#include <vector>

#include "orv_design_core/src/seriale_unico.h"

namespace orv {

// One needle hit; an immutable value.
struct MachineDot {
  QPointF position{};
  // Dot radius in canvas pixels.
  double r = 2;
  // Opacity 0..1.
  double o = 0.9;
  // Blowout: ink spreading under the skin.
  bool b = false;
  // Stretch along the dot's direction; 1 is round. Renderers draw half-axes r·s and r/s
  // with s = ts clamped to 0.5..2.
  double ts = 1;
  // Pen speed at the hit, pixels per second.
  double sp = 0;
  // Direction of the long axis, radians.
  double da = 0;

  friend bool operator==(const MachineDot&, const MachineDot&) = default;
};

struct MachineStroke {
  MachineStroke(std::vector<MachineDot> dots, quint32 ink) : dots(std::move(dots)), ink(ink) {}

  std::vector<MachineDot> dots;
  quint32 ink;
  // Render hints, never stored (as on DrawStroke).
  bool escapesSheet = false;
  bool liftedBySelection = false;
  // This very stroke; a copy is another stroke.
  SerialeUnico identita{};
};

using MachineStrokePtr = std::shared_ptr<MachineStroke>;

}  // namespace orv

#pragma once

// What a drag on a mannequin view does: draw on the skin, turn the body, pose its joints,
// or place a tattoo design. The mannequin workspace derives it from its tool and zone.

#include <QString>

#include "orv_design_core/src/corpo/body_sex.h"

namespace orv {

enum class ManichinoInteractMode { draw, orbit3d, pose, tattoo };

// The body type stored under a name: female for exactly "female", neutral for any other.
inline BodySex corpoDaNome(const QString* nome) {
  return nome && *nome == QLatin1String("female") ? BodySex::female : BodySex::neutral;
}

}  // namespace orv

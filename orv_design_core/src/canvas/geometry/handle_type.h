#pragma once

// The grips of an object's transform box, shared by warps, hit tests and transform gestures,
// and the two grips of the symmetry guide.

namespace orv {

enum class HandleType {
  topLeft,
  topCenter,
  topRight,
  middleLeft,
  middleRight,
  bottomLeft,
  bottomCenter,
  bottomRight,
  rotate,
  body,
};

enum class SymmetryHandleType { center, rotate };

}  // namespace orv

#pragma once

// The grips of an object's transform box, shared by warps, hit tests and transform gestures.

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

}  // namespace orv

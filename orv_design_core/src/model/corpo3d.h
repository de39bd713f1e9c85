#pragma once

// Places an image on a 3D body: the mesh file the picture was rendered from, its camera and
// scales. Immutable; an image element and its copies share one, and a change replaces it.

#include <QString>

namespace orv {

struct Corpo3d {
  QString file{};
  // Camera yaw and pitch in radians, and zoom, of the picture.
  double imbardata = 0.35;
  double inclinazione = -0.15;
  double zoom = 1;
  // 0 = not measured / not set.
  double cmPerUnita = 0;
  double pxPerUnita = 0;
  bool bloccata = false;
};

}  // namespace orv

#pragma once

// Places an image on a 3D body: the mesh file the picture was rendered from, its camera and
// scales. Immutable; an image element and its copies share one, and a change replaces it.

#include <QSizeF>
#include <QString>
#include <cstddef>
#include <optional>

namespace orv {

struct Corpo3d;
std::size_t hashCorpo3d(const Corpo3d& corpo, std::size_t seed) noexcept;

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

  // The five numbers exactly equal (NaN never equal), the same file and lock.
  friend bool operator==(const Corpo3d&, const Corpo3d&) = default;
  // Combines all seven fields; found by argument lookup only.
  friend std::size_t qHash(const Corpo3d& corpo, std::size_t seed = 0) noexcept {
    return hashCorpo3d(corpo, seed);
  }
};

// The picture's size in cm (both scales above 0), else none.
std::optional<QSizeF> misuraCm(const Corpo3d& corpo, QSizeF foto);
// The size in sheet pixels the picture is placed at: its real size on a sheet of known
// pixels per cm; else, for a measured sheet and picture, fitted into 80% of the sheet;
// else the picture's own size.
QSizeF misuraSulFoglio(const Corpo3d& corpo, QSizeF foto, QSizeF foglio, double pxPerCm);

}  // namespace orv

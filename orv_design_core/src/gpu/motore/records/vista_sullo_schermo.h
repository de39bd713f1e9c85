#pragma once

// Where the document lies on the screen: a 2-D affine from engine pixels to physical
// screen pixels, and whether a picture made for one view may be shown in another.

#include <QRect>
#include <QRectF>
#include <QTransform>
#include <array>
#include <optional>

namespace orv {

struct VistaSulloSchermo {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // None unless the column-major matrix is a usable 2-D affine (m3 = m7 = 0, m15 = 1 and
  // a determinant of at least 1e-12 in magnitude).
  static std::optional<VistaSulloSchermo> daMatrice(const std::array<double, 16>& m);
  // Same linear part (within 5e-6 of its size) and the same sub-pixel phase: whole-pixel
  // pans keep the pose.
  bool stessaPosa(const VistaSulloSchermo& altra) const;
  static bool _vicine(double p, double q);
  // The whole-pixel box (left, top, width, height) of the rectangle in piece space.
  QRect copre(const QRectF& rettangolo) const;
  // Document to piece space: the view without the whole-pixel part of its translation.
  QTransform nelPezzo() const;
  QTransform dalPezzo() const;
  std::array<double, 16> _matrice(double x, double y) const;

  friend bool operator==(const VistaSulloSchermo&, const VistaSulloSchermo&) = default;
};

}  // namespace orv

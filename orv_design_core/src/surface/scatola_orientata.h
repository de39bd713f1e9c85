#pragma once

// A rectangle turned by an angle about its centre: its corners, axis-aligned bounds and a
// point-inside test. An immutable value.

#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <array>
#include <optional>

namespace orv {

class ScatolaOrientata {
 public:
  ScatolaOrientata(QRectF locale, QTransform posa) : locale_(locale), posa_(posa) {}

  // The rectangle turned by the angle (radians) about its centre.
  static ScatolaOrientata attornoAlCentro(const QRectF& rect, double angolo);

  // From (0, 0) to (width, height).
  const QRectF& locale() const { return locale_; }
  // Box coordinates to canvas coordinates.
  const QTransform& posa() const { return posa_; }

  // Local top-left, top-right, bottom-right, bottom-left, placed.
  std::array<QPointF, 4> angoli() const;
  QRectF aabb() const;
  // Half-open in box coordinates; false when the placement cannot be inverted.
  bool contiene(const QPointF& punto) const;

 private:
  const std::optional<QTransform>& inversa() const;

  QRectF locale_;
  QTransform posa_;
  // Computed on first use; empty inside when the placement has no inverse.
  mutable std::optional<std::optional<QTransform>> inversa_;
};

// The axis-aligned bounds of four points.
QRectF limitiDeiQuattroPunti(const std::array<QPointF, 4>& punti);

// The point turned about the centre; an angle of exactly 0 gives the point itself.
QPointF ruotaAttorno(const QPointF& punto, const QPointF& centro, double angolo);

}  // namespace orv

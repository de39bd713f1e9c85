#pragma once

// The pieces a pen stroke is laid in, and the laying of them as the engine's pen lays its
// own: each pixel takes the exact share of its square that the piece's edge leaves inside,
// measured from the nearest point of the piece's curve.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <cstdint>
#include <vector>

namespace orv {

// One piece of a pen stroke: the quadratic curve from `from` through the pull of `pull` to
// `to`, stroked at `width` with round ends. A pull midway between the ends is a straight
// piece; a piece whose three points coincide is a round dot of that width.
struct PenPiece {
  QPointF from;
  QPointF pull;
  QPointF to;
  double width = 1;
  double alpha = 1;  // of the ink
  // An opaque piece is laid over the pieces before it, so where pieces overlap the stroke
  // builds up; a lighter one adds only where it covers more than they do.
  bool overPieces = true;

  bool straight() const;
  bool dot() const;
};

// Whether a transform keeps shapes (turns, moves, one scale for both axes): the laying
// below measures distances in target pixels through it.
bool keepsShapes(const QTransform& m);

// The target rectangle the pieces can touch, their edges' pixel included.
QRectF penPiecesBounds(const std::vector<PenPiece>& pieces, const QTransform& toTarget);

// Lays the pieces, in order, into one coverage and lays that in the ink's colour over
// `target` (Format_ARGB32_Premultiplied); toTarget (which keepsShapes) maps the pieces'
// units to target pixels. Coverage is kept in 256ths, each piece rounded into it as a
// framebuffer of bytes takes a blend. Pixels outside clip (when given) are left alone; what
// a pixel inside takes never depends on where the clip cuts.
void layPenPieces(QImage& target, const QTransform& toTarget, const std::vector<PenPiece>& pieces,
                  std::uint32_t ink, const QRect& clip = QRect());

// Takes the pieces away from `target` (Format_ARGB32_Premultiplied) as one pass of an
// eraser at `strength` (0..1): each pixel loses that share of itself times its share of
// the pieces' shape, the shape's edge anti-aliased over a pixel by the distance from the
// nearest point of a piece's curve, as the engine's eraser stamps draw their edge. Where
// pieces overlap a pixel keeps the largest share. Pixels outside clip (when given) are left
// alone.
void erasePenPieces(QImage& target, const QTransform& toTarget, const std::vector<PenPiece>& pieces,
                    double strength, const QRect& clip = QRect());

}  // namespace orv

#pragma once

// The pieces a pen stroke is laid in, and the laying of them as the engine's pen lays its
// own: each pixel takes the exact share of its square that the piece's edge leaves inside,
// measured from the nearest point of the piece's curve.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <cstddef>
#include <cstdint>
#include <memory>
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

// The shares a growing eraser's pieces take, kept from one pass to the next in the pixels of
// one frame under one transform: a pass whose pieces begin with the kept ones measures only
// the pieces after them, so a long stroke's pass costs what its newest pieces cost. A piece
// is kept once a pass has seen it as the one before did, but for the newest few, which a
// stroke's next points still bend; other pieces, another transform or frame start afresh.
class KeptEraserShares {
 public:
  KeptEraserShares();
  ~KeptEraserShares();
  KeptEraserShares(const KeptEraserShares&) = delete;
  KeptEraserShares& operator=(const KeptEraserShares&) = delete;
  std::size_t piecesKept() const;

 private:
  friend std::vector<float> eraserShares(const QRect&, const QTransform&, const QRect&,
                                         const std::vector<PenPiece>&, KeptEraserShares*);
  struct Kept;
  std::unique_ptr<Kept> kept_;
};

// The share of each pixel of `area` (device pixels) that the pieces' shape takes, by the
// distance from them as erasePenPieces takes it, a row of the area after another; toDevice
// maps the pieces there. With `kept`, kept from one call to the next in `frame`'s pixels
// (when it holds the area): each pixel takes the same share as measured afresh.
std::vector<float> eraserShares(const QRect& area, const QTransform& toDevice, const QRect& frame,
                                const std::vector<PenPiece>& pieces, KeptEraserShares* kept);

// As erasePenPieces, the target's top-left lying at `origin` of `frame` (device pixels),
// toDevice mapping the pieces there, the pieces' shares kept in `kept`: each pixel takes
// the same share as measured afresh in the frame's pixels.
void erasePenPieces(QImage& target, QPoint origin, const QTransform& toDevice, const QRect& frame,
                    const std::vector<PenPiece>& pieces, double strength, const QRect& clip,
                    KeptEraserShares& kept);

}  // namespace orv
